// File object over a Win32 handle; every failure throws a qfCFileError pointer.
#pragma once
#include <windows.h>

// Open modes of qfCFile.
enum FileMode {
    FM_READ = 0,         // read, shared for reading, must exist
    FM_CREATE = 1,       // write, always a new empty file
    FM_WRITE = 2,        // write, opened or created, starts at the beginning
    FM_READ_WRITE = 3,   // read and write, opened or created
};

class qfCFile {
public:
    qfCFile() = default;
    qfCFile(const char* fileName, int mode);
    // Closes quietly: a destructor that threw would end the program.
    virtual ~qfCFile();
    qfCFile(const qfCFile&) = delete;
    qfCFile& operator=(const qfCFile&) = delete;

    void InitEmpty() { handle = nullptr; }
    void Open(const char* fileName, int mode);
    virtual unsigned Read(void* buffer, unsigned count);
    virtual unsigned Write(const void* buffer, unsigned count);
    virtual long Seek(long offset, int origin);
    virtual unsigned GetSize();
    int Close();
    bool IsOpen() const { return handle != nullptr; }

protected:
    HANDLE handle = nullptr;
};

// True when the path names an existing entry that is not a directory.
bool FileExists(const char* path);

// Reads exactly count bytes or throws qfCFileError FE_READ; for readers that cannot use a short record.
void ReadExactly(qfCFile& file, void* buffer, unsigned count);
// Writes exactly count bytes or throws qfCFileError FE_WRITE.
void WriteExactly(qfCFile& file, const void* buffer, unsigned count);
