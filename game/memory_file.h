// The file operations over a byte image held in memory; a read past its end fails like a file read.
#pragma once
#include "file.h"
#include <cstdint>

class VRHCMemoryFile : public qfCFile {
public:
    VRHCMemoryFile(const void* image, uint32_t size);

    unsigned Read(void* buffer, unsigned count) override;
    unsigned Write(const void* buffer, unsigned count) override;   // writes nothing
    long Seek(long offset, int origin) override;                   // returns the offset argument
    unsigned GetSize() override { return size; }
    uint32_t GetPosition() const { return position; }

private:
    const unsigned char* image;
    uint32_t size;
    uint32_t position = 0;
};
