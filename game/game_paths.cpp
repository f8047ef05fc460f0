// Game object: data paths.
#include "game.h"

std::string& VRHCGame::BuildDataPath(std::string& out, const char* fileName, int kind)
{
    std::string folder;
    theApp.GetModuleDirectory(folder);
    return BuildDataPathIn(folder, out, fileName, kind);
}
