// A missile's flight in the missile phase: as far as its move points carry it towards its impact hex,
// to the nearest hex where its layer is free, through the same interception as a walking troop.
#include "game.h"
#include "command_availability.h"
#include "move_range.h"
#include "rule_option.h"
#include "searches.h"
#include "walk_steps.h"

namespace {

constexpr int UNLIMITED_FLIGHT = 1 << 20;   // a travel budget beyond any map's costs

} // namespace

bool VRHCGame::MoveMissileTowards(int col, int row)
{
    const int code = MISSILE_CODE_BASE + command.actingCountry;
    TroopRecord* missile = GetTroop(code, command.actingSlot);
    const WeaponRecord* weapon = missile ? GetWeapon(missile->weaponId) : nullptr;
    if (!weapon)
        return false;
    const HexPoint start{missile->col, missile->row};
    const HexPoint target{col, row};
    if (start == target)
        return true;
    int budget = missile->GetMovePoints();
    std::unique_ptr<VRHCMoveRange> own;
    const VRHCMoveRange* range = command.activeMoveRange;
    std::vector<HexPoint> path;
    if (!range || !range->BuildPath(col, row, path, -1)) {
        // A range as far as the fuel reaches has no path to a target beyond it; the flight still heads
        // there and comes down where the fuel ends.
        own = VRHCMoveRange::ComputeTravel(*this, code, start.col, start.row, weapon->moveType, weapon->layer,
                                           UNLIMITED_FLIGHT, false);
        range = own.get();
        if (!range->BuildPath(col, row, path, -1))
            return false;
    }
    if (path.empty())
        return false;
    HexPoint farthest = start;
    for (HexPoint hex : path) {
        int cost = range->GetReachCost(hex.col, hex.row, -1);
        if (cost >= 0 && cost <= budget)
            farthest = hex;
    }
    VRHCNearestFreeHexSearch search(*range, budget);
    search.Run(farthest.col, farthest.row, budget);
    int freeCol = -1, freeRow = -1;
    std::vector<HexPoint> flight;
    if (search.GetHits().GetCount() == 0 || !search.GetHitPos(0, freeCol, freeRow) ||
        !range->BuildPath(freeCol, freeRow, flight, -1))
        return false;

    int layer = weapon->layer;
    if (IsOccupantOnLayer(start.col, start.row, layer, code, command.actingSlot))
        SetOccupant(start.col, start.row, layer, 0, 0);
    missile->flags &= static_cast<uint16_t>(~(TF_ACTED | TF_BIT14));
    HexPoint lastFree = start;
    int lastFreeCost = 0;
    std::vector<HexPoint> walked{start};
    std::vector<HexPoint> passed;
    for (HexPoint hex : flight) {
        int cost = range->GetReachCost(hex.col, hex.row, -1);
        if (cost < 0 || cost > budget)
            break;
        walked.push_back(hex);
        passed.push_back(hex);
        if (!HasOccupant(hex.col, hex.row, layer)) {
            lastFree = hex;
            lastFreeCost = cost;
        }
        if (GetRuleOption(RO_INTERCEPTION) && IsInterceptedAt(hex.col, hex.row, code, command.actingSlot)) {
            bool survived = WalkThroughInterception(*this, hex, start, hex, CMD_MOVE, walked);
            // The interception puts a standing troop back on its start hex; the missile has left it.
            if (IsOccupantOnLayer(start.col, start.row, layer, code, command.actingSlot))
                SetOccupant(start.col, start.row, layer, 0, 0);
            if (!survived)
                return false;   // destroyed on the way: the destroyed-during-move flag holds the hex
        }
    }

    if (walked.size() > 1)
        AnimateVisiblePath(walked, weapon->moveSound, CMD_MOVE);
    for (HexPoint hex : passed)
        MarkTroopSight(hex.col, hex.row, code, command.actingSlot);
    missile->col = static_cast<uint8_t>(lastFree.col);
    missile->row = static_cast<uint8_t>(lastFree.row);
    missile->fuel = static_cast<uint16_t>(std::max(0, missile->fuel - lastFreeCost));
    bool onTarget = lastFree == target;
    if (missile->fuel > 0 || onTarget) {
        if (!HasOccupant(lastFree.col, lastFree.row, layer))
            SetOccupant(lastFree.col, lastFree.row, layer, PackOccupantCode(code), command.actingSlot);
        return onTarget || HexDistance(lastFree, target) == 1;
    }
    // Out of fuel short of its target: it falls out of play.
    missile->SetStatus(0);
    return false;
}
