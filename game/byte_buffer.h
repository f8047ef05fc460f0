// A whole file in memory, handed out line by line (Shift-JIS aware).
#pragma once
#include <cstdint>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer() { Free(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    void LoadFile(const char* path);                 // throws qfCFileError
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
