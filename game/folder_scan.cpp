// Listing the files of a data folder.
#include "folder_scan.h"
#include <windows.h>

void ForEachFileMatching(const std::string& pattern, const std::function<void(const char* name)>& visit)
{
    WIN32_FIND_DATAA found;
    HANDLE handle = FindFirstFileA(pattern.c_str(), &found);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileA has already filled in the first entry, so it is visited before asking for the
    // next.
    do {
        // The name lives in found, which the next step overwrites; visit must copy it to keep it.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            visit(found.cFileName);
    } while (FindNextFileA(handle, &found));
    FindClose(handle);
}
