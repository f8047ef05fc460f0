// Small ring searches the computer player fills itself or runs inside other searches: whether a troop
// of a kind, an enemy building or a capturer lies near, and the marks of scope and air danger.
#pragma once
#include "hex_search.h"
#include <vector>

class VRHCGame;

// Found and stop at the first troop of the country with the weapon type; a type-35 troop only when
// its transformation form is none or sees less far at high altitude than it.
class VRHCWeaponTypeTroopSearch : public VRHCHexSearch {
public:
    VRHCWeaponTypeTroopSearch(int country, int weaponType);
    VRHCWeaponTypeTroopSearch(VRHCGame& game, int country, int weaponType);
    int32_t country;
    int32_t weaponType;
    uint8_t found = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Sets bit col + row x 256 of a bit grid 256 hexes wide (8192 bytes) for every visited hex.
class VRHCScopeMarkSearch : public VRHCHexSearch {
public:
    explicit VRHCScopeMarkSearch(uint8_t* bits) : bits(bits) {}
    uint8_t* bits;

protected:
    void Visit(int col, int row) override;
};

// Found (the walk goes on) where an interception zone hostile to the country covers the layer.
class VRHCInterceptZoneHexSearch : public VRHCHexSearch {
public:
    VRHCInterceptZoneHexSearch(int country, int layer);
    VRHCInterceptZoneHexSearch(VRHCGame& game, int country, int layer);
    uint8_t found = 0;
    int32_t country;
    int32_t layer;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Found (the walk goes on) where the layer's occupant is allied with the country and has the weapon type.
class VRHCAlliedSameTypeSearch : public VRHCHexSearch {
public:
    VRHCAlliedSameTypeSearch(int country, int weaponType, int layer);
    VRHCAlliedSameTypeSearch(VRHCGame& game, int country, int weaponType, int layer);
    uint8_t found = 0;
    int32_t country;
    int32_t weaponType;
    int32_t layer;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Found and stop at a building owned by an enemy of the country.
class VRHCEnemyBuildingNearSearch : public VRHCHexSearch {
public:
    explicit VRHCEnemyBuildingNearSearch(int country);
    VRHCEnemyBuildingNearSearch(VRHCGame& game, int country);
    uint8_t found = 0;
    int32_t country;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Sets the byte of every visited hex (col + row x map width) to 1.
class VRHCDangerMarkSearch : public VRHCHexSearch {
public:
    explicit VRHCDangerMarkSearch(std::vector<uint8_t>& map);
    VRHCDangerMarkSearch(VRHCGame& game, std::vector<uint8_t>& map);
    std::vector<uint8_t>& map;

protected:
    void Visit(int col, int row) override;
    int32_t width;
};

// The first troop, not the country's, of an enemy that is armed against the target class: one hit
// (value -1, extra = the packed troop) and stop.
class VRHCArmedEnemySearch : public VRHCHexSearch {
public:
    VRHCArmedEnemySearch(int country, int targetClass);
    int32_t country;
    int32_t targetClass;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// An allied ground troop with the weapon id and, when wanted, a deep-water hex (terrain 29 or 30)
// within the radius; stops once all that is wanted is found.
class VRHCAlliedWeaponTroopSearch : public VRHCHexSearch {
public:
    VRHCAlliedWeaponTroopSearch(int country, int weaponId, bool wantTerrain);
    int32_t country;
    int32_t weaponId;
    uint8_t troopFound = 0;
    uint8_t wantTerrain;
    uint8_t terrainFound = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// A ground troop able to capture: the country's own, an ally's or a visible other country's, as
// accepted; found and stop.
class VRHCCapturerNearSearch : public VRHCHexSearch {
public:
    explicit VRHCCapturerNearSearch(int country);
    int32_t country;
    uint8_t acceptEnemies = 0;
    uint8_t acceptOwn = 0;
    uint8_t acceptAllies = 0;
    uint8_t found = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Marks (1) in the byte map, sized to the map, every hex within reach of an armed, visible troop of a
// country in play that is not allied with the country and can fire at high or low altitude.
void BuildAirDangerMap(VRHCGame& game, int country, std::vector<uint8_t>& map);
