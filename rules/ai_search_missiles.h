// The missile-target search: the hexes a missile of a weapon reaches from a launch hex, marked for a
// person's choice, or, for the computer, the hostile buildings among them.
#pragma once
#include "hex_search.h"
#include <memory>

class VRHCGame;

enum EngineerSiteMode {
    ESM_MARK = 0,              // mark every hex the missile reaches and count them
    ESM_ENEMY_BUILDINGS = 1,   // hits: the buildings of countries hostile to the launching one
};

class VRHCEngineerSiteSearch : public VRHCHexSearch {
public:
    VRHCEngineerSiteSearch(int country, int missileWeaponId, int col, int row, int mode);
    ~VRHCEngineerSiteSearch() override;
    // Runs at the launch hex with the missile's fuel as radius; the hit count (ESM_MARK: hexes marked).
    int Run();

    int32_t country;
    int32_t missileWeaponId;
    int32_t mode;
    HexPoint start;
    int32_t budget = 0;
    int32_t marked = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;

private:
    std::unique_ptr<class VRHCMoveRange> missileRange;
};
