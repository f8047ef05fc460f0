// Game object: data paths.
#include "game.h"

namespace {

// Builds data file paths from the program folder; a non-empty folder given to
// OverrideProgramFolder takes the place of the module's directory in later calls.
std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

} // namespace

void VRHCGame::OverrideProgramFolder(const std::string& folder)
{
    ProgramFolderOverride() = folder;
}

std::string& VRHCGame::BuildDataPath(std::string& out, const char* fileName, int kind)
{
    std::string folder = ProgramFolderOverride();
    if (folder.empty())
        theApp.GetModuleDirectory(folder);
    return BuildDataPathIn(folder, out, fileName, kind);
}
