// The new-game dialog's folders, patterns and sorted file list.
#include "new_game_files.h"
#include "game.h"
#include <algorithm>
#include <windows.h>

// Maps a use of the dialog to its ini key, start folder and file pattern, and lists the matching
// files in sorted order. The three mappings test resume, then network, then mail, so a resumed
// network game counts as such even with the mail form. ListGameFiles joins folder and pattern,
// collects the names and passes them to SortFileNames.
const char* NewGameFolderKey(const NewGameUse& use)
{
    if (!use.resume)
        return "NewGamePath";
    if (use.network)
        return "NetworkSaveGamePath";
    if (use.form == NGF_MAIL)
        return nullptr;
    return "SaveGamePath";
}

std::string NewGameDefaultFolder(const NewGameUse& use)
{
    std::string folder;
    if (!use.resume)
        return BuildDataPath(folder, "", DF_MAP);
    if (use.network)
        return BuildDataPath(folder, "", DF_NETSAVE);
    if (use.form == NGF_MAIL)
        return BuildDataPath(folder, "", DF_MAIL);
    return BuildDataPath(folder, "save\\", DF_ROOT);
}

int GameKindOfFileKind(int kind)
{
    return kind == GFK_CAMPAIGN ? GK_CAMPAIGN : kind == GFK_SCENARIO ? GK_SCENARIO : GK_MAP;
}

std::string NewGamePattern(const VRHCGame& game, const NewGameUse& use, int kind)
{
    if (use.resume) {
        if (use.network)
            return "*.xns";
        if (use.form == NGF_MAIL)
            return "*.mxs";
        return std::string("*.") + game.GetSaveExtension(GameKindOfFileKind(kind));
    }
    if (game.program.simpleMode)
        return "*.xsm";
    return kind == GFK_CAMPAIGN ? "*.dxc" : kind == GFK_SCENARIO ? "*.dxs" : "*.dxm";
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\')
        return folder + name;
    return folder + "\\" + name;
}

void SortFileNames(std::vector<std::string>& names)
{
    // lstrcmpA compares by the user's locale, not by byte value, and names it holds equal keep the
    // order in which they were found.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) < 0; });
}

std::vector<std::string> ListGameFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(JoinFolder(folder, pattern).c_str(), &found);
    // A missing folder and a pattern without matches both end here with an empty list.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    SortFileNames(names);
    return names;
}
