// The planning stages: the home reserve before the script, the capture group stage of its row, and
// the escort follow-up that moves a troop's escorts next to where it will stop.
#include "plan_stages.h"
#include "capture_groups.h"
#include "think_orders.h"
#include "think_reach.h"
#include "think_shared_actions.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include <memory>

namespace {

constexpr int CLOSE_ESCORT_TYPES[] = {19, 23};   // 主力戦車, 戦車駆逐車: they keep the two-hex ring

bool EscortsTroop(const TroopRecord& escort, int slot)
{
    const ThinkOrder order = ReadThinkOrder(escort);
    return (order.kind == TOK_ESCORT_INFANTRY || order.kind == TOK_ESCORT_CAPITAL_SHIP ||
            order.kind == TOK_ESCORT_AIR_CARRIER) &&
           order.a == slot;
}

// Ring 1 first for a troop that keeps close (not a fixed-wing aircraft, not a main tank or tank
// destroyer), ring 2 when ring 1 has no hex; the others take rings 1 and 2 at once.
HexPoint FindEscortHex(int country, const WeaponRecord& weapon, const VRHCMoveRange& moving,
                       const VRHCMoveRange& escort, HexPoint stop)
{
    const bool keepsClose = GetWeaponDomainClass(weapon) != 0 && weapon.weaponType != CLOSE_ESCORT_TYPES[0] &&
                            weapon.weaponType != CLOSE_ESCORT_TYPES[1];
    VRHCSecondRangeStopHexSearch first(country, moving, escort);
    first.minimumRing = 1;
    first.Run(stop.col, stop.row, keepsClose ? 1 : 2);
    if (!keepsClose || !first.best.IsNone())
        return first.best;
    VRHCSecondRangeStopHexSearch second(country, moving, escort);
    second.minimumRing = 2;
    second.Run(stop.col, stop.row, 2);
    return second.best;
}

} // namespace

void RunPlanPrePass(VRHCGame& game, int country, int)
{
    VRHCHomeReservePass().Run(game, country);
}

void RunCaptureGroupStage(VRHCGame& game, int country, int stance)
{
    VRHCCaptureGroupStage(game, country, stance).Run();
}

void RunEscortFollowUp(VRHCGame& game, int country, int slot, HexPoint requested, HexPoint stop)
{
    const TroopRecord* moving = game.GetTroop(country, slot);
    if (!moving || country < 0 || country >= COUNTRY_COUNT)
        return;
    std::unique_ptr<VRHCMoveRange> movingRange;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* escort = game.GetTroop(country, other);
        const WeaponRecord* weapon = escort ? game.GetWeapon(escort->weaponId) : nullptr;
        if (other == slot || !weapon || !escort->IsUsed() || !game.CanTroopAct(country, other, false) ||
            !EscortsTroop(*escort, slot))
            continue;
        if (!movingRange) {
            movingRange = std::make_unique<VRHCMoveRange>(country, slot);
            movingRange->start = requested;
            movingRange->budget = moving->fuel;
            movingRange->Compute();
        }
        ThinkReachSet reach;
        reach.Build(country, other);
        ThinkReachMaps maps = reach.Maps();
        maps.scoped->ClearStopHex(stop.col, stop.row);
        const HexPoint hex = FindEscortHex(country, *weapon, *movingRange, *maps.scoped, stop);
        if (hex.IsNone())
            continue;
        VRHCThinkMoveAction follow(game, country, other, game.countryTables.countries[country].aiStance);
        follow.SetReachMaps(maps);
        follow.noTransport = 1;
        follow.target = hex;
        follow.Run();
    }
}
