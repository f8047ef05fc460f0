// Reads fixed-size pieces out of a file image in memory; every read is checked against the image,
// so that a damaged stored size or offset can never reach outside it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ImageReader {
public:
    ImageReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t GetSize() const { return size; }
    const uint8_t* GetData() const { return data; }
    size_t GetPosition() const { return position; }

    // Whether [offset, offset + count) lies inside the image (no overflow for any argument).
    bool Contains(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }
    bool ReadAt(uint64_t offset, void* out, size_t count) const
    {
        if (!Contains(offset, count))
            return false;
        if (count)
            memcpy(out, data + offset, count);
        return true;
    }

    // The sequential reads move the position only when they succeed.
    bool Seek(uint64_t offset)
    {
        if (offset > size)
            return false;
        position = static_cast<size_t>(offset);
        return true;
    }
    bool Read(void* out, size_t count)
    {
        if (!ReadAt(position, out, count))
            return false;
        position += count;
        return true;
    }
    bool ReadInt32(int32_t& value) { return Read(&value, sizeof value); }
    // A record of at most capacity bytes stored with its int32 size before it; the rest of it stays as it was.
    bool ReadSizedRecord(void* record, size_t capacity)
    {
        int32_t stored = 0;
        size_t start = position;
        if (ReadInt32(stored) && stored >= 0 && static_cast<size_t>(stored) <= capacity &&
            Read(record, static_cast<size_t>(stored)))
            return true;
        position = start;
        return false;
    }
    // An embedded file: int32 length, then the bytes; a length of 0 is no file.
    bool ReadEmbeddedFile(std::vector<uint8_t>& out)
    {
        int32_t length = 0;
        size_t start = position;
        if (!ReadInt32(length) || length < 0 || !Contains(position, static_cast<uint64_t>(length))) {
            position = start;
            return false;
        }
        out.assign(data + position, data + position + length);
        position += static_cast<size_t>(length);
        return true;
    }
    bool Skip(uint64_t count)
    {
        if (!Contains(position, count))
            return false;
        position += static_cast<size_t>(count);
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// The largest file the readers of maps, scenarios and campaigns take into memory.
inline constexpr size_t MAX_MAP_FILE_BYTES = 256u << 20;

// Reads a whole file; false with the reason when it cannot be opened or read or is too large.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& error);
