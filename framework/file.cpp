// qfCFile and FileExists.
#include "file.h"
#include "error.h"

// Wraps one Win32 file handle and turns failing calls into thrown qfCFileError pointers. Open
// picks access, sharing and creation from the mode, and Read, Write, Seek and GetSize then work on
// that handle until Close or the destructor releases it. Read and Write may report fewer bytes
// than asked; ReadExactly and WriteExactly build on them and treat a short count as an error.
qfCFile::qfCFile(const char* fileName, int mode)
{
    Open(fileName, mode);
}

qfCFile::~qfCFile()
{
    if (handle) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

void qfCFile::Open(const char* fileName, int mode)
{
    DWORD access = GENERIC_READ;
    DWORD sharing = FILE_SHARE_READ;
    DWORD creation = OPEN_EXISTING;
    switch (mode) {
    case FM_CREATE:
        access = GENERIC_WRITE;
        sharing = 0;
        creation = CREATE_ALWAYS;
        break;
    case FM_WRITE:
        access = GENERIC_WRITE;
        sharing = 0;
        // OPEN_ALWAYS keeps the old contents, so writing 10 bytes over a 100-byte file leaves the
        // last 90 in place; FM_CREATE is the mode that empties the file.
        creation = OPEN_ALWAYS;
        break;
    case FM_READ_WRITE:
        access = GENERIC_READ | GENERIC_WRITE;
        sharing = 0;
        creation = OPEN_ALWAYS;
        break;
    default:
        break;
    }
    HANDLE opened = CreateFileA(fileName, access, sharing, nullptr, creation,
                                FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        handle = nullptr;
        throw new qfCFileError(FE_OPEN, fileName);
    }
    handle = opened;
}

unsigned qfCFile::Read(void* buffer, unsigned count)
{
    DWORD done = 0;
    // Reaching the end of the file is no failure here: the call succeeds with a smaller count, or
    // 0.
    if (!ReadFile(handle, buffer, count, &done, nullptr))
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    return done;
}

unsigned qfCFile::Write(const void* buffer, unsigned count)
{
    DWORD done = 0;
    if (!WriteFile(handle, buffer, count, &done, nullptr))
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
    return done;
}

long qfCFile::Seek(long offset, int origin)
{
    DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
    // INVALID_SET_FILE_POINTER can also be a genuine low half of a position, so the last error
    // decides; clearing it first keeps an older error from being taken for this one.
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(handle, offset, nullptr, method);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        // A failed seek also closes the file, so IsOpen is false once the error is caught.
        if (handle) {
            CloseHandle(handle);
            handle = nullptr;
        }
        throw new qfCFileError(FE_SEEK, static_cast<const char*>(nullptr));
    }
    return static_cast<long>(position);
}

unsigned qfCFile::GetSize()
{
    SetLastError(NO_ERROR);
    DWORD size = GetFileSize(handle, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        throw new qfCFileError(FE_SIZE, static_cast<const char*>(nullptr));
    return size;
}

int qfCFile::Close()
{
    // Closing a file that is not open is allowed and returns 0; a real close returns 1.
    if (!handle)
        return 0;
    if (!CloseHandle(handle))
        throw new qfCFileError(FE_CLOSE, static_cast<const char*>(nullptr));
    handle = nullptr;
    return 1;
}

bool FileExists(const char* path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void ReadExactly(qfCFile& file, void* buffer, unsigned count)
{
    if (file.Read(buffer, count) != count)
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
}

void WriteExactly(qfCFile& file, const void* buffer, unsigned count)
{
    if (file.Write(buffer, count) != count)
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}
