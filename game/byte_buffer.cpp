// ByteBuffer: file loading and line reading.
#include "byte_buffer.h"
#include "error.h"
#include "file.h"
#include "text.h"
#include <cstring>

// Holds one whole file or byte block and hands it out line by line from a read position. Both
// loaders free the previous content first, which also rewinds the position, so the old text is
// gone even when loading a file throws.
void ByteBuffer::LoadFile(const char* path)
{
    Free();
    qfCFile file(path, FM_READ);
    unsigned length = file.GetSize();
    if (length > MAX_FILE_BYTES)
        throw new qfCFileError(FE_SIZE, path);
    // Allocates at least one byte for an empty file; size takes the count actually read.
    data = new unsigned char[length ? length : 1];
    size = static_cast<int32_t>(file.Read(data, length));
    file.Close();
}

void ByteBuffer::LoadBytes(const void* bytes, int32_t length)
{
    Free();
    if (length < 0)
        length = 0;
    data = new unsigned char[length ? length : 1];
    memcpy(data, bytes, static_cast<size_t>(length));
    size = length;
}

int ByteBuffer::ReadLine(char* out, int capacity)
{
    int stored = 0;
    bool full = false;   // once a character did not fit, the rest of the line is skipped
    while (position < size) {
        unsigned char byte = data[position];
        // A pair is consumed whole, so its second byte is never tested as a line end. A lead byte
        // that ends the data is handled as a single byte.
        if (IsShiftJisLeadByte(byte) && position + 1 < size) {
            // Leaves room for the terminator: with capacity 4 a pair fits only while stored is 0
            // or 1.
            if (!full && stored + 2 < capacity) {
                out[stored++] = static_cast<char>(byte);
                out[stored++] = static_cast<char>(data[position + 1]);
            } else {
                full = true;
            }
            position += 2;
            continue;
        }
        if (byte == '\r' && position + 1 < size && data[position + 1] == '\n') {
            position += 2;
            break;
        }
        if (byte == '\n' || byte == '\0') {
            position += 1;
            break;
        }
        if (!full && stored + 1 < capacity)
            out[stored++] = static_cast<char>(byte);
        else
            full = true;
        position += 1;
    }
    if (capacity > 0)
        out[stored] = '\0';
    return stored + 1;
}

void ByteBuffer::Free()
{
    delete[] data;
    data = nullptr;
    size = 0;
    position = 0;
}
