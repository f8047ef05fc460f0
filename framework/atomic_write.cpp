// WriteFileReplacing: temporary file, then MoveFileEx over the target.
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include <string>

namespace {

// A file whose short writes fail like any other write error.
class CheckedFile : public qfCFile {
public:
    using qfCFile::qfCFile;
    unsigned Write(const void* buffer, unsigned count) override
    {
        // The base call may return fewer bytes than asked for; turning that into an exception lets
        // WriteFileReplacing give up before the target is touched.
        unsigned done = qfCFile::Write(buffer, count);
        if (done != count)
            throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
        return done;
    }
};

// The folder part of path (code page 932 aware), "." when it has none.
std::string FolderOf(const char* path)
{
    size_t last = std::string::npos;
    for (size_t i = 0; path[i]; ++i) {
        // A trail byte in code page 932 can equal the backslash (0x5C), so both bytes of a pair
        // are skipped together.
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(path[i])) && path[i + 1]) {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/') {
            last = i;
        }
    }
    if (last == std::string::npos)
        return ".";
    // For "\a.dat" the separator is at 0 and is kept, since an empty folder name would not mean
    // the root.
    return std::string(path, last == 0 ? 1 : last);
}

} // namespace

bool WriteFileReplacing(const char* path, const std::function<void(qfCFile&)>& writer)
{
    char temporary[MAX_PATH];
    // Passing 0 makes Windows choose a unique name and create the file, so each later failure has
    // to delete it.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "tmp", 0, temporary))
        return false;
    try {
        CheckedFile file(temporary, FM_CREATE);
        writer(file);
        file.Close();
    } catch (qfCError* error) {
        // Errors are thrown as pointers, so the catcher owns and deletes them.
        delete error;
        DeleteFileA(temporary);
        return false;
    }
    if (!MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return false;
    }
    return true;
}

bool WriteFileReplacing(const char* path, const void* bytes, size_t size)
{
    return WriteFileReplacing(path, [bytes, size](qfCFile& file) {
        // Zero bytes skip the write and leave an empty file as the result.
        if (size)
            file.Write(bytes, static_cast<unsigned>(size));
    });
}
