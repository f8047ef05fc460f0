// Data paths.
#include "datapath.h"

const char* GetDataFolderName(int kind)
{
    static const char* const folders[14] = {"",       "",        "bmp\\",     "unit\\", "wave\\",
                                            "mslot\\", "mail\\",  "map\\",     "cv\\",   "NetSave\\",
                                            "munit\\", "bgm\\",   "rule\\",    "product\\"};
    // The range test comes before the indexing: kind -1 or 14 gives "", which puts the file
    // directly in the program folder.
    return kind >= 0 && kind < 14 ? folders[kind] : "";
}

std::string& BuildDataPathIn(const std::string& programFolder, std::string& out, const char* fileName, int kind)
{
    // Overwrites out before fileName is read, so fileName must not point into out.
    out = programFolder;
    if (out.empty() || out.back() != '\\')
        out += '\\';
    out += GetDataFolderName(kind);
    out += fileName;
    return out;
}
