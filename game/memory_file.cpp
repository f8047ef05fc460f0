// VRHCMemoryFile.
#include "memory_file.h"
#include "error.h"
#include <cstring>

// Serves reads from a caller's byte image, keeping only the pointer, so the image must outlive
// this object. Seek moves the position unchecked; the next Read judges it.
VRHCMemoryFile::VRHCMemoryFile(const void* imageBytes, uint32_t imageSize)
    : image(static_cast<const unsigned char*>(imageBytes)), size(imageSize)
{
    InitEmpty();
}

unsigned VRHCMemoryFile::Read(void* buffer, unsigned count)
{
    // Testing position first keeps the unsigned subtraction from wrapping.
    if (position > size || count > size - position)
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    memcpy(buffer, image + position, count);
    position += count;
    return count;
}

unsigned VRHCMemoryFile::Write(const void*, unsigned)
{
    return 0;
}

long VRHCMemoryFile::Seek(long offset, int origin)
{
    if (origin == 0)
        position = static_cast<uint32_t>(offset);
    else if (origin == 1)
        position += static_cast<uint32_t>(offset);
    return offset;
}
