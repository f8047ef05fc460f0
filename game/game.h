// The one game object: catalogues, map, countries, troops, rules, turn state and settings.
//
// Several areas of the object are written side by side; each keeps its members in its own section
// below, and its operations in its own source files (game_<area>.cpp).
#pragma once
#include "app.h"
#include "datapath.h"
#include <string>

class VRHCGame : public VRHCGameBase {
public:
    VRHCGame();
    ~VRHCGame() override;
    VRHCGame(const VRHCGame&) = delete;
    VRHCGame& operator=(const VRHCGame&) = delete;

    // out = the program folder, the sub-folder of kind, then fileName.
    static std::string& BuildDataPath(std::string& out, const char* fileName, int kind);
    // Tests point the program folder at a fixture folder (ending in a backslash); empty restores it.
    static void OverrideProgramFolder(const std::string& folder);

    // ---- catalogues and master data ----

    // ---- game object: construction, set-up, settings ----

    // ---- random pool and grids ----
};

// The game object of the application, or null before it exists.
inline VRHCGame* GetGame()
{
    return static_cast<VRHCGame*>(theApp.game);
}
