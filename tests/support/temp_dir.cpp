// TempDir: a per-test folder.
#include "temp_dir.h"
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Gives each TempDir its own folder under the system's temporary path and deletes it with its
// contents on destruction. Paths of folders end in a backslash throughout, so names are simply
// appended; RemoveTree keeps to that as it recurses and empties a folder before removing it.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // The search also lists the folder itself and its parent; following those would
            // recurse endlessly or leave the tree.
            if (name == "." || name == "..")
                continue;
            std::string full = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full + "\\");
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

} // namespace

TempDir::TempDir()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    char name[64];
    // The process id separates test programs running at once, the counter the objects within one.
    snprintf(name, sizeof name, "hexwar-%lu-%d\\", GetCurrentProcessId(), ++counter);
    path = std::string(base) + name;
    CreateDirectoryA(path.c_str(), nullptr);
}

TempDir::~TempDir()
{
    RemoveTree(path);
}

void TempDir::Write(const char* name, const std::string& bytes) const
{
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::Read(const char* name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
