// Think actions that place troops where they see, hold or threaten: scouts and watchers, block and sea
// patrols, guards of own buildings, radar sites and naval stations; and the building guard step that
// scouts, patrols and infantry escorts take first.
#pragma once
#include "think_action.h"

// Moves a ground troop into an own building that it can reach this turn and that a visible capture troop
// of a non-allied country threatens.
class VRHCBuildingGuard {
public:
    VRHCBuildingGuard(VRHCGame& game, int country, int slot, const ThinkReachMaps& reach)
        : game(game), country(country), slot(slot), reach(reach)
    {
    }
    // True when the troop went for a building and is gone or has acted.
    bool Run();

private:
    VRHCGame& game;
    int32_t country;
    int32_t slot;
    ThinkReachMaps reach;
};

// Code 1: scouts poorly seen blocks (order 1) and watches unowned buildings (order 2).
class VRHCThinkScoutAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    static constexpr int WELL_SEEN_DENSITY = 8;
    static constexpr int WATCH_TURNS = 3;          // turns a watcher stays after its last sighting
    static constexpr int WATCH_CROWD_RADIUS = 4;   // most a watcher looks for own troops of its type

private:
    bool KeepsWatch(TroopRecord& troop, const WeaponRecord& weapon);
    bool PlanBuildingWatch(TroopRecord& troop, const WeaponRecord& weapon, HexPoint block);
    bool PlanScoutHex(TroopRecord& troop, const WeaponRecord& weapon, HexPoint block);
};

// Code 7: patrols a block where the others are present and not outweighed twice.
class VRHCThinkBlockPatrolAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;
};

// Code 10: guards a weakly held own building, moving between random posts around it.
class VRHCThinkGuardBuildingAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    // Most own troops of one type group guarding one building, by stance.
    int GetGuardLimit() const;
};

// Code 15: warships and submarines sail toward enemy ports and reachable shallows.
class VRHCThinkSeaPatrolAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

private:
    HexPoint FindTarget(int targetCountry);
};

// Code 23: a radar sets up (transforms) on a site near an own building and stays while it sees aircraft.
class VRHCThinkRadarSiteAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    static constexpr int QUIET_TURNS = 6;   // turns set up after the last contact

    uint8_t transform = 0;

private:
    bool SeesAircraft(const TroopRecord& troop);
    bool HasRadarNear(HexPoint site, int radius, int weaponType);
};

// Code 46: carriers, warships and submarines keep station near an enemy building.
class VRHCThinkNavalStationAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    static constexpr int STATION_CALLS = 4;   // PlanA calls on the station hex before the order drops

    bool IsStationTarget(int building);
};
