// Ring searches for targets and interceptors: the troops a troop may attack from a hex, the hexes a
// missile may be fired at, and the enemy troops able to intercept a moving troop.
#pragma once
#include "hex_search.h"
#include <memory>
#include <vector>

class VRHCMoveRange;

// Every troop on the hexes within the troop's longest armament range that it may attack from the
// firing hex. afterMove asks for armaments usable after a move. Targets are packed code + slot * 65536.
class VRHCAttackTargetSearch : public VRHCHexSearch {
public:
    VRHCAttackTargetSearch(int country, int slot, int col, int row, bool afterMove);
    VRHCAttackTargetSearch(VRHCGame& game, int country, int slot, int col, int row, bool afterMove);
    ~VRHCAttackTargetSearch() override;
    int Run();

    uint8_t afterMove;
    std::vector<int32_t> targets;
    int32_t country;
    int32_t slot;
    HexPoint firingHex;
    std::unique_ptr<VRHCMoveRange> torpedoRange;   // where the troop's torpedoes reach by sea

protected:
    void Visit(int col, int row) override;
};

// The hexes a missile of the given weapon may be fired at from the centre: mode 0 any ground point
// (stops at the first), other modes building and camp targets (mode 1 nearest first). In mark mode
// the hexes get the target mark instead of becoming hits.
class VRHCMissileTargetSearch : public VRHCHexSearch {
public:
    VRHCMissileTargetSearch(int country, int missileWeaponId, int col, int row, int mode);
    VRHCMissileTargetSearch(VRHCGame& game, int country, int missileWeaponId, int col, int row, int mode);
    ~VRHCMissileTargetSearch() override;
    int Run();

    int32_t country;
    int32_t missileWeaponId;
    uint8_t mode;
    int32_t centreCol;
    int32_t centreRow;
    int32_t budget = 0;
    std::unique_ptr<VRHCMoveRange> range;   // where the missile flies on its fuel
    uint8_t markMode = 0;
    int32_t visitCount = 0;

protected:
    void Visit(int col, int row) override;
    int End() override;

private:
    bool IsBuildingTarget(int col, int row) const;
};

// The enemy troops that could intercept a troop of the country moving at the centre: value the
// distance, extra the packed troop (PackTroopId); nearest first.
class VRHCInterceptorSearch : public VRHCHexSearch {
public:
    VRHCInterceptorSearch(int movingCountry, int targetClass, int layer)
        : movingCountry(movingCountry), targetClass(static_cast<uint8_t>(targetClass)), layer(static_cast<uint8_t>(layer))
    {
    }
    VRHCInterceptorSearch(VRHCGame& game, int movingCountry, int targetClass, int layer)
        : VRHCHexSearch(&game), movingCountry(movingCountry), targetClass(static_cast<uint8_t>(targetClass)),
          layer(static_cast<uint8_t>(layer))
    {
    }
    int32_t movingCountry;
    uint8_t targetClass;
    uint8_t layer;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
};
