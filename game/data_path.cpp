// Data paths.
#include "data_path.h"
#include "app.h"

namespace {

// An empty string means no override. Being a function-local static, it is constructed on first
// use, whatever the initialisation order.
std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

} // namespace

const char* GetDataFolderName(int kind)
{
    // Indexed by DataFolder, so the entries must keep the order of that enum.
    static const char* const folders[14] = {"",       "",        "bmp\\",     "unit\\", "wave\\",
                                            "mslot\\", "mail\\",  "map\\",     "cv\\",   "NetSave\\",
                                            "munit\\", "bgm\\",   "rule\\",    "product\\"};
    return kind >= 0 && kind < 14 ? folders[kind] : "";
}

std::string& BuildDataPathIn(const std::string& programFolder, std::string& out, const char* fileName, int kind)
{
    out = programFolder;
    // "C:\Game" and "C:\Game\" with kind 2 and "a.bmp" both give "C:\Game\bmp\a.bmp".
    if (out.empty() || out.back() != '\\')
        out += '\\';
    out += GetDataFolderName(kind);
    out += fileName;
    return out;
}

void OverrideProgramFolder(const std::string& folder)
{
    ProgramFolderOverride() = folder;
}

std::string& BuildDataPath(std::string& out, const char* fileName, int kind)
{
    // A copy, so the module directory filled in below never becomes the override.
    std::string folder = ProgramFolderOverride();
    if (folder.empty())
        theApp.GetModuleDirectory(folder);
    return BuildDataPathIn(folder, out, fileName, kind);
}
