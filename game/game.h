// The one game object: catalogues, map, countries, troops, rules, turn state and settings.
#pragma once
#include "app.h"
#include "datapath.h"
#include <string>

class VRHCGame : public VRHCGameBase {
public:
    // out = the program folder, the sub-folder of kind, then fileName.
    static std::string& BuildDataPath(std::string& out, const char* fileName, int kind);
};

// The game object of the application, or null before it exists.
inline VRHCGame* GetGame()
{
    return static_cast<VRHCGame*>(theApp.game);
}
