// A whole file in memory, handed out line by line (Shift-JIS aware).
#pragma once
#include <cstdint>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer() { Free(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // The master data and list files are text of a few megabytes; a larger file is refused.
    static constexpr unsigned MAX_FILE_BYTES = 16u << 20;

    void LoadFile(const char* path);                 // throws qfCFileError (FE_SIZE past MAX_FILE_BYTES)
    void LoadBytes(const void* bytes, int32_t length);
    // Copies the next line without its end into out (always terminated); a line longer than the
    // buffer is cut on a character boundary and its rest skipped. Returns the bytes stored plus one.
    int ReadLine(char* out, int capacity);
    bool AtEnd() const { return position >= size; }
    void Free();

    unsigned char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};
