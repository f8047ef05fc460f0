// Seeing: scouts that fly or drive to poorly seen blocks and watch unowned buildings, and radars that set
// up near own buildings and stay while they see aircraft.
#include "think_scouting.h"
#include "think_orders.h"
#include "think_shared_actions.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_nested.h"
#include "ai_search_stops.h"
#include "block_visitors.h"
#include "game.h"
#include "move_range.h"
#include "searches.h"
#include <algorithm>
#include <vector>

namespace {

// Gives scouts and radars standing orders and carries them out. PlanA decides whether the order
// kept on the troop still holds, PlanB searches for a new one and writes it, and Execute reads it
// back and moves or transforms the troop. The order record carries the state from turn to turn:
// its hex is the goal, and for watches and radar sites a is the building index plus one and b the
// turn that the waiting time counts from, with 0 until that wait begins.
constexpr int POORLY_SEEN_HIGH = 7;
constexpr int LAST_BLOCK_RING = 100;
constexpr int WATCH_SPOT_RADIUS = 8;
constexpr int WATCH_SPOT_FIRST_RING = 2;
constexpr int SUBMARINE_BASE_A = 39;   // the only buildings submarine hunters watch
constexpr int SUBMARINE_BASE_B = 40;

// Reconnaissance types scout over land (terrain class B); submarine hunters over water (class A).
bool IsLandScoutType(int type)
{
    return type == 8 || type == 16;
}

bool IsSubmarineHunterType(int type)
{
    return type == 9 || type == 17 || type == 18;
}

// Sighted: a visible troop of a country not allied with the side, on the layer, within the radius.
bool SeesHostileOnLayer(int country, HexPoint from, int layer, int radius)
{
    VRHCEnemyTroopNearSearch search(country);
    search.layerMask = static_cast<uint8_t>(1 << layer);
    search.visibleOnly = 1;
    search.includePactPartners = 1;
    search.Run(from.col, from.row, radius);
    return search.found != 0;
}

// Another own troop that sees best on the layer holds the watch order for the building.
bool IsWatchedByOther(VRHCGame& game, int country, int self, int layer, int buildingPlusOne)
{
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* watcher = game.GetTroop(country, other);
        const WeaponRecord* weapon = watcher ? game.GetWeapon(watcher->weaponId) : nullptr;
        // A missing watcher also leaves weapon null, so testing weapon first keeps the dereference
        // of watcher behind a valid pointer.
        if (other == self || !weapon || !IsTroopActive(*watcher) || weapon->GetBestSearchLayer() != layer)
            continue;
        const ThinkOrder order = ReadThinkOrder(*watcher);
        if (order.kind == TOK_WATCH_BUILDING && order.a == buildingPlusOne)
            return true;
    }
    return false;
}

bool IsOn(const TroopRecord& troop, int col, int row)
{
    return troop.col == col && troop.row == row;
}

} // namespace

// ---- 1: scout and watch ----

bool VRHCThinkScoutAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    if (order.kind == TOK_SCOUT_HEX) {
        // Arrival ends a scouting order, so the troop needs a new plan from its next hex on.
        if (IsOn(*troop, order.col, order.row))
            return false;
        // Without the analysis no density can be read, so the order stands until the troop
        // arrives.
        if (!game.aiMapAnalysis)
            return true;
        const HexPoint block = VRHCAiMapAnalysis::GetBlockOf(order.col, order.row);
        // The trip goes on while the goal's block is still poorly seen: a density of 7 keeps the
        // order, 8 drops it.
        return game.aiMapAnalysis->GetSightDensity(block.col, block.row, weapon->GetBestSearchLayer()) < WELL_SEEN_DENSITY;
    }
    return order.kind == TOK_WATCH_BUILDING && KeepsWatch(*troop, *weapon);
}

// Decides whether a watch goes on. The building must still exist and be unowned; on the way
// nothing else is checked, and crowding and waiting time count once the troop stands on its spot.
bool VRHCThinkScoutAction::KeepsWatch(TroopRecord& troop, const WeaponRecord& weapon)
{
    ThinkOrder order = ReadThinkOrder(troop);
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    if (!building || building->owner != 0)
        return false;
    if (!IsOn(troop, order.col, order.row))
        return true;
    const int layer = weapon.GetBestSearchLayer();
    // Another own troop of the type close by watches the building already.
    VRHCWeaponTypeTroopSearch crowd(country, weapon.weaponType);
    // Starting at ring 1 leaves out the troop's own hex, so the watcher does not find itself as
    // the crowd.
    crowd.minimumRing = 1;
    // The smaller value wins: a search range of 6 looks 4 hexes around, a range of 2 looks 2.
    crowd.Run(troop.col, troop.row, std::min<int>(weapon.search[layer], WATCH_CROWD_RADIUS));
    if (crowd.found)
        return false;
    const int turn = game.turn.state.turn;
    // Zero means the wait has not begun, so the first check on the spot starts it even with
    // nothing in sight.
    if (order.b == 0)
        order.b = static_cast<uint16_t>(turn);
    const bool sighted = SeesHostileOnLayer(country, {troop.col, troop.row}, layer, troop.GetSearchRange(layer));
    if (sighted)
        order.b = static_cast<uint16_t>(turn);
    WriteThinkOrder(troop, order);
    // With a last sighting on turn 10 the troop stays on turns 11 and 12 and gives up on turn 13,
    // unless a new sighting moves the stamp forward.
    return sighted || turn < order.b + WATCH_TURNS;
}

// Goes through the poorly seen blocks in the order the visitor lists them and stops at the first
// one that yields an order.
bool VRHCThinkScoutAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !game.aiMapAnalysis || !reach.fuel)
        return false;
    const int type = weapon->weaponType;
    VRHCSightDensityRingVisitor blocks(game, *game.aiMapAnalysis, 0, POORLY_SEEN_HIGH, weapon->GetBestSearchLayer());
    blocks.needLand = IsLandScoutType(type) ? 1 : 0;
    blocks.needWater = IsSubmarineHunterType(type) ? 1 : 0;
    // A plane aboard a carrier looks only around the carrier.
    const bool aboard = troop->HasFlag(TF_BOARDED) && weapon->layer <= AL_LOW;
    const HexPoint home = VRHCAiMapAnalysis::GetBlockOf(troop->col, troop->row);
    // Aboard, the search covers rings 0 and 1 around the home block. Otherwise it starts at ring
    // 1, which skips the block the troop is already in.
    blocks.Run(home.col, home.row, aboard ? 0 : 1, aboard ? 1 : LAST_BLOCK_RING);
    for (const BlockVisitHit& hit : blocks.hits) {
        const HexPoint block = UnpackBlockHit(hit.packed);
        // A building watch is tried before a plain scouting hex in the same block; whichever
        // succeeds has already written the order.
        if (PlanBuildingWatch(*troop, *weapon, block) || PlanScoutHex(*troop, *weapon, block))
            return true;
    }
    return false;
}

bool VRHCThinkScoutAction::PlanBuildingWatch(TroopRecord& troop, const WeaponRecord& weapon, HexPoint block)
{
    const int type = weapon.weaponType;
    const int layer = weapon.GetBestSearchLayer();
    VRHCBuildingsByOwnerVisitor buildings(game, *game.aiMapAnalysis, country);
    buildings.acceptUnowned = 1;
    buildings.Run(block.col, block.row);
    for (const BlockVisitHit& hit : buildings.hits) {
        const BuildingRecord* building = game.GetBuilding(hit.extra - 1);
        if (!building)
            continue;
        if (IsSubmarineHunterType(type) && building->terrainId != SUBMARINE_BASE_A && building->terrainId != SUBMARINE_BASE_B)
            continue;
        // Watchers are compared by their best search layer, so a troop that sees best on another
        // layer does not keep this one away.
        if (IsWatchedByOther(game, country, slot, layer, hit.extra))
            continue;
        // The spot is picked from the fuel range, which is built from terrain without marked
        // troops or mines, so it can lie beyond what is open to the troop now.
        VRHCUncontestedHexSearch spot(country, *reach.fuel);
        spot.avoidWeaponType = type;
        spot.checkRadius = troop.GetSearchRange(layer);
        spot.needClassA = IsSubmarineHunterType(type) ? 1 : 0;
        spot.needClassB = IsLandScoutType(type) ? 1 : 0;
        spot.minimumRing = WATCH_SPOT_FIRST_RING;
        spot.Run(building->col, building->row, WATCH_SPOT_RADIUS);
        // A negative column means no hex from ring 2 to ring 8 qualified, and the next building
        // gets its turn.
        if (spot.best.col < 0)
            continue;
        // hit.extra is already the index plus one, the form KeepsWatch expects in a. The zero in b
        // marks a wait that has not begun.
        WriteThinkOrder(troop, {TOK_WATCH_BUILDING, static_cast<uint16_t>(spot.best.col), static_cast<uint16_t>(spot.best.row),
                                static_cast<uint16_t>(hit.extra), 0, 0});
        return true;
    }
    return false;
}

bool VRHCThinkScoutAction::PlanScoutHex(TroopRecord& troop, const WeaponRecord& weapon, HexPoint block)
{
    const int type = weapon.weaponType;
    VRHCReachableBlockHexVisitor hexes(game, *game.aiMapAnalysis, *reach.fuel, country);
    hexes.weaponType = type;
    hexes.radius = troop.GetSearchRange(weapon.GetBestSearchLayer());
    hexes.needClassA = IsSubmarineHunterType(type) ? 1 : 0;
    hexes.needClassB = IsLandScoutType(type) ? 1 : 0;
    hexes.Run(block.col, block.row);
    // An empty list fails the block before front() is read, and PlanB goes on to the next one.
    if (hexes.hits.empty())
        return false;
    const HexPoint hex = UnpackBlockHit(hexes.hits.front().packed);
    WriteThinkOrder(troop, {TOK_SCOUT_HEX, static_cast<uint16_t>(hex.col), static_cast<uint16_t>(hex.row), 0, 0, 0});
    return true;
}

int VRHCThinkScoutAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    VRHCBuildingGuard guard(game, country, slot, reach);
    int result = 0;
    // The guard step comes first, and when it reports true the troop is gone or has acted, so
    // nothing more is ordered. Submarine hunters then get a chance to attack; the move toward the
    // order's hex is left for when neither happened.
    if (!guard.Run() && !(IsSubmarineHunterType(weapon->weaponType) && AttackIfWorthIt()))
        result = MoveAndAct(order.col, order.row, AP_MOVE_OUT_OF_ZONES, 0, 0);
    // Refreshed after the guard, the attack or the move alike, since each can change what the
    // country sees and later plans read these densities.
    if (game.aiMapAnalysis)
        game.aiMapAnalysis->UpdateSightDensity(game, country);
    return result;
}

// ---- 23: radar site ----

bool VRHCThinkRadarSiteAction::SeesAircraft(const TroopRecord& troop)
{
    // Steps through the layer values from AL_VERY_HIGH up to AL_LOW, so it relies on their order
    // in the enum. Each layer is searched with the troop's own range for it.
    for (int layer = AL_VERY_HIGH; layer <= AL_LOW; ++layer)
        if (SeesHostileOnLayer(country, {troop.col, troop.row}, layer, troop.GetSearchRange(layer)))
            return true;
    return false;
}

bool VRHCThinkRadarSiteAction::HasRadarNear(HexPoint site, int radius, int weaponType)
{
    VRHCWeaponTypeTroopSearch radars(country, weaponType);
    radars.Run(site.col, site.row, radius);
    return radars.found != 0;
}

// Follows a site order through its stages: on the way while b is 0, newly set up once the weapon
// matches c, then waiting for contacts with b as the clock.
bool VRHCThinkRadarSiteAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    // Owners are stored as country plus one, with 0 for unowned: country 2 holds buildings whose
    // owner is 3. Losing the building ends the order.
    if (order.kind != TOK_RADAR_SITE || !building || building->owner != country + 1)
        return false;
    const int turn = game.turn.state.turn;
    if (order.b != 0) {
        if (SeesAircraft(*troop)) {
            order.b = static_cast<uint16_t>(turn);
            WriteThinkOrder(*troop, order);
            return true;
        }
        // After a last contact on turn 10 the radar stays through turn 16 and gives up on turn 17.
        return turn <= order.b + QUIET_TURNS;
    }
    // The troop now carries the weapon id of the form noted in c, so the transform has happened.
    // The quiet time starts here, without any contact.
    if (troop->weaponId == order.c) {
        order.b = static_cast<uint16_t>(turn);
        WriteThinkOrder(*troop, order);
        return true;
    }
    const WeaponRecord* form = game.GetWeapon(order.c);
    // Still on the way: the site is dropped when a troop of this weapon type is found within the
    // high-layer range the set-up form would have.
    return form && !HasRadarNear({order.col, order.row}, form->search[AL_HIGH], weapon->weaponType);
}

bool VRHCThinkRadarSiteAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const WeaponRecord* form = weapon ? weapon->GetTransformForm() : nullptr;
    if (!troop || !form || !reach.scoped)
        return false;
    // Comparing ranges tells the two forms apart: a troop that sees at least as far as the form it
    // would turn into has nothing to gain by setting up.
    if (weapon->search[AL_HIGH] >= form->search[AL_HIGH]) {
        transform = 1;   // set up without a site: pack up
        return true;
    }
    std::vector<int> own;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index)
        if (game.map.buildings[static_cast<size_t>(index)].owner == country + 1)
            own.push_back(index);
    int pick = -1;
    HexPoint site;
    // The site is read by the second test only after the draw has succeeded.
    if (!DrawSiteNearBuilding(*this, own, pick, site) || HasRadarNear(site, form->search[AL_HIGH], weapon->weaponType))
        return false;
    // Keeps the target form's id in c, which PlanA later compares with the troop's weapon to
    // notice the transform, and leaves b at 0 until then.
    WriteThinkOrder(*troop, {TOK_RADAR_SITE, static_cast<uint16_t>(site.col), static_cast<uint16_t>(site.row),
                             static_cast<uint16_t>(pick + 1), 0, form->id});
    return true;
}

int VRHCThinkRadarSiteAction::Execute()
{
    TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    if (transform) {
        // Transforms on the spot by naming the troop's own hex. The troop is looked up again
        // afterwards because the action may leave none in the slot.
        const int result = MoveAndAct(troop->col, troop->row, AP_TRANSFORM, 0, 0);
        // Packed up, the site's contact turn no longer describes the troop.
        if ((troop = Troop()) != nullptr && troop->order.kind == TOK_RADAR_SITE)
            ClearThinkOrder(*troop);
        return result;
    }
    // A running clock means the radar is set up, and moving or transforming would give up the
    // site.
    if (order.b != 0) {
        HoldPosition(*this);
        return 0;
    }
    // Travels with a plain move first; the transform is ordered on a call that finds the troop
    // already on the site.
    return MoveAndAct(order.col, order.row, IsOn(*troop, order.col, order.row) ? AP_TRANSFORM : AP_MOVE, 0, 0);
}
