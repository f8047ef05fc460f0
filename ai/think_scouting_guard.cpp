// Guarding own buildings: the building guard step that answers a capture troop next to an own building,
// and the guard action that keeps troops moving between random posts around a weakly held building.
#include "think_scouting.h"
#include "think_orders.h"
#include "think_shared_actions.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_buildings.h"
#include "ai_search_nested.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Covers own buildings in two ways. The guard step runs through the own buildings a ground troop
// can stop at, moves it to one with a capturer near, and reports whether that used the troop up.
// The guard action works through the troop's order: PlanA keeps an order while its building is
// still own, PlanB picks a weak building and writes an order without a post, and Execute draws the
// post and moves there. The order's a word holds the building index plus one, its col and row the
// present post.
constexpr int CAPTURER_RADIUS = 4;
constexpr int GUARD_LIMIT[3] = {1, 3, 2};   // by stance: attack, defence, balanced
constexpr int WEAK_OWN_STRENGTH = 10;
constexpr uint16_t NO_POST = 0xFFFF;
constexpr int GUARD_MOVE_STANCE = 2;

} // namespace

// True means the troop has acted or is out of play, so the caller must give it nothing more. False
// leaves it free, as block patrol relies on before it makes its own move.
bool VRHCBuildingGuard::Run()
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || weapon->layer != AL_GROUND || !reach.scoped)
        return false;
    const int move = troop->GetMovePoints();
    VRHCOwnBuildingStopHexSearch buildings(country, move, *reach.scoped);
    buildings.Run(troop->col, troop->row, move);
    const HexHitArray& hits = buildings.GetHits();
    for (int i = 0; i < hits.GetCount(); ++i) {
        const HexPoint hex{hits[i].col, hits[i].row};
        VRHCCapturerNearSearch capturers(country);
        capturers.acceptEnemies = 1;
        capturers.Run(hex.col, hex.row, CAPTURER_RADIUS);
        if (!capturers.found)
            continue;
        // This move hides the move points of the same name for the rest of the loop body.
        VRHCThinkMoveAction move(game, country, slot, GUARD_MOVE_STANCE);
        move.SetReachMaps(reach);
        move.target = hex;
        move.Run();
        // Looked up again because the move can change or end the troop. If it has still not acted,
        // the next building is tried.
        const TroopRecord* after = game.GetTroop(country, slot);
        if (!after || !IsTroopInPlay(*after) || after->HasFlag(TF_ACTED))
            return true;
    }
    return false;
}

// ---- 10: guard an own building ----

int VRHCThinkGuardBuildingAction::GetGuardLimit() const
{
    // The clamp keeps the index inside the three entries: a stance of 5 reads the last one and
    // gives 2.
    return GUARD_LIMIT[std::clamp<int>(stance, 0, 2)];
}

bool VRHCThinkGuardBuildingAction::PlanA()
{
    const ThinkOrder order = ReadThinkOrder(*Troop());
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    // Owners are stored plus one, so country 3 matches owner 4. A building that changed hands ends
    // the order.
    return order.kind == TOK_GUARD_BUILDING && building && building->owner == country + 1;
}

// The first own building in hit order that is both weak and short of guards wins.
bool VRHCThinkGuardBuildingAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped)
        return false;
    const int group = weapon->GetTypeGroup();
    VRHCRearmBuildingSearch search(country, slot, troop->fuel, reach.scoped);
    search.RunFromTroop();
    const HexHitArray& hits = search.GetHits();
    for (int i = 0; i < hits.GetCount(); ++i) {
        const int buildingPlusOne = hits[i].extra;
        const BuildingRecord* building = game.GetBuilding(buildingPlusOne - 1);
        // The search also takes army bases of any owner; only own buildings are guarded.
        if (!building || building->owner != country + 1)
            continue;
        // Without a map analysis the strength test is skipped and only the guard limit decides.
        if (game.aiMapAnalysis) {
            const HexPoint block = VRHCAiMapAnalysis::GetBlockOf(hits[i].col, hits[i].row);
            const int own = game.aiMapAnalysis->GetGroupStrength(SK_OWN, block.col, block.row, group);
            const int others = game.aiMapAnalysis->GetLayerStrength(SK_OTHERS, block.col, block.row, group);
            // Strong enough to skip means at least 10 and twice the others. Own 12 against 5 is
            // skipped; 12 against 7 is guarded, as 12 < 14, and so is 8 against 0.
            if (own >= WEAK_OWN_STRENGTH && own >= 2 * others)
                continue;
        }
        if (CountGuardsOfGroup(buildingPlusOne, group) >= GetGuardLimit())
            continue;
        WriteThinkOrder(*troop, {TOK_GUARD_BUILDING, NO_POST, NO_POST, static_cast<uint16_t>(buildingPlusOne), 0, 0});
        return true;
    }
    return false;
}

int VRHCThinkGuardBuildingAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || AttackIfWorthIt())
        return 0;
    troop = Troop();
    if (!troop)
        return 0;
    ThinkOrder order = ReadThinkOrder(*troop);
    if (order.col == troop->col && order.row == troop->row)
        order.col = NO_POST;   // on the post: choose the next one
    if (order.col == NO_POST) {
        // Swapping keeps the list a permutation of 0 to 3, so no radius is tried twice.
        std::array<int, 4> radii{0, 1, 2, 3};
        for (size_t i = 0; i < radii.size(); ++i)
            std::swap(radii[i], radii[static_cast<size_t>(game.GetRandom(0, 3))]);
        std::vector<int> targets;
        ListTargetCountries(targets);
        const BuildingRecord* building = game.GetBuilding(order.a - 1);
        if (!targets.empty() && building) {
            const int enemy = targets[static_cast<size_t>(game.GetRandom(0, static_cast<int>(targets.size()) - 1))];
            for (int radius : radii) {
                VRHCRandomNearHomeHexSearch search(enemy, weapon->moveType, radius, *reach.scoped);
                search.Run(building->col, building->row, radius);
                if (search.result.col >= 0) {
                    order.col = static_cast<uint16_t>(search.result.col);
                    order.row = static_cast<uint16_t>(search.result.row);
                    break;
                }
            }
        }
        // Written back even when no post was found: NO_POST then stays in the order and the next
        // call draws again.
        WriteThinkOrder(*troop, order);
    }
    if (order.col == NO_POST)
        return 0;
    return MoveAndAct(order.col, order.row, AP_MOVE, 0, 0);
}
