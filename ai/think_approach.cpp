// Closing in on buildings: the order names the building and the turn it was given; it lapses after the
// stance's lifetime, when the building turns allied or when too many own troops close in on it.
#include "think_approach.h"
#include "think_orders.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_buildings.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>

namespace {

// Indexed by stance. In PlanA an order given on turn 10 under stance 0 holds through turn 13,
// because turn 14 is no longer below 10 + 4.
constexpr int ORDER_LIFETIME[3] = {4, 6, 8};
constexpr int CROWD_LIMIT[3] = {2, 4, 6};

bool IsReconnaissanceType(int type)
{
    return (type >= 7 && type <= 9) || (type >= 16 && type <= 18) || type == 22;
}

} // namespace

int VRHCThinkApproachBuildingAction::GetOrderLifetime() const
{
    // The clamp keeps a stance outside 0 to 2 from indexing past the table: -1 reads the first
    // entry, 5 the last.
    return ORDER_LIFETIME[std::clamp<int>(stance, 0, 2)];
}

int VRHCThinkApproachBuildingAction::GetCrowdLimit() const
{
    return CROWD_LIMIT[std::clamp<int>(stance, 0, 2)];
}

// Decides whether the standing order is kept. It fails for another kind of order, a building gone
// or turned allied, an expired lifetime or too many approachers.
bool VRHCThinkApproachBuildingAction::PlanA()
{
    ThinkOrder order = ReadThinkOrder(*Troop());
    if (order.kind != TOK_APPROACH_BUILDING)
        return false;
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    if (!building || (building->owner != 0 && game.IsAllied(country, building->owner - 1)))
        return false;
    // Exactly the limit is still accepted here, while PlanB refuses at the limit. A newcomer thus
    // needs a free place, whereas troops already counted up to the limit keep theirs.
    return game.turn.state.turn < order.b + GetOrderLifetime() && CountApproachers(order.a) <= GetCrowdLimit();
}

// Picks a new building and writes it into the troop's order, which is where Execute reads it from;
// no target is kept in this object.
bool VRHCThinkApproachBuildingAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !MayLeaveCarrier())
        return false;
    const int move = troop->GetMovePoints();
    VRHCBuildingByOwnerSearch search(country, slot, move, reach.scoped);
    search.SelectUnownedAndOther();
    // The search radius is two moves, so the chosen building may lie beyond this turn's reach.
    search.Run(troop->col, troop->row, 2 * move);
    HexHitArray& hits = search.GetHits();
    const int n = hits.GetCount();
    if (n > 1) {
        // Swapping random pairs loosens the search order without discarding it: 12 hits get 3
        // swaps, 2 or 3 hits get one. A pair may be the same hit twice, which changes nothing.
        for (int swaps = std::max(1, n / 4); swaps > 0; --swaps) {
            int a = game.GetRandom(0, n - 1);
            int b = game.GetRandom(0, n - 1);
            hits.Swap(a, b);
        }
    }
    const ThinkOrder current = ReadThinkOrder(*troop);
    const int currentBuilding = current.kind == TOK_APPROACH_BUILDING ? current.a : 0;
    const int group = weapon->GetTypeGroup();
    for (int i = 0; i < n; ++i) {
        const int building = hits[i].extra;
        // The building of the present order is skipped, so success here means a change of
        // building.
        if (building == currentBuilding)
            continue;
        if (game.aiMapAnalysis) {
            HexPoint block = VRHCAiMapAnalysis::GetBlockOf(hits[i].col, hits[i].row);
            int own = game.aiMapAnalysis->GetGroupStrength(SK_OWN, block.col, block.row, group);
            int others = game.aiMapAnalysis->GetLayerStrength(SK_OTHERS, block.col, block.row, group);
            // Both conditions must hold: 12 against 6 rules the building out, 12 against 7 does
            // not, and 9 against 0 does not either.
            if (own >= 10 && own >= 2 * others)
                continue;   // the side is strong enough there already
        }
        if (CountApproachers(building) >= GetCrowdLimit())
            continue;
        ThinkOrder order;
        order.kind = TOK_APPROACH_BUILDING;
        order.a = static_cast<uint16_t>(building);
        order.b = static_cast<uint16_t>(game.turn.state.turn);
        // The order is written as soon as a building passes, so that CountApproachers can include
        // this troop when others choose.
        WriteThinkOrder(*troop, order);
        return true;
    }
    return false;
}

int VRHCThinkApproachBuildingAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return 0;
    const int building = troop->order.values[2];
    const BuildingRecord* record = game.GetBuilding(building - 1);
    if (!record)
        return 0;
    VRHCApproachHexSearch search(country, slot, troop->fuel, building - 1, record->col, record->row, reach.scoped);
    search.RunAtTargetBuilding();
    int col = -1;
    int row = -1;
    if (!search.GetHitPos(0, col, row))
        return 0;
    // For these weapon types a spaced hex within one move is tried in place of the approach hex,
    // but only after an approach hex was found.
    if (IsReconnaissanceType(weapon->weaponType)) {
        VRHCSpacedHexSearch spaced(*reach.scoped, country, slot);
        spaced.Run(troop->col, troop->row, troop->GetMovePoints());
        spaced.GetHitPos(0, col, row);
    }
    return MoveAndAct(col, row, AP_MOVE_OUT_OF_ZONES, 0, 0);
}
