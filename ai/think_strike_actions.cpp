// The strike think actions: bombing buildings and bridges, jamming, shelling minefields, point fire.
#include "think_strike_actions.h"
#include "ai_search_buildings.h"
#include "ai_search_engineering.h"
#include "ai_search_stops.h"
#include "combat_values.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include "rule_option.h"
#include "searches.h"
#include "think_engine.h"
#include "think_orders.h"
#include "think_terms.h"

namespace {

// Plans and carries out strikes on buildings, bridges, troops and bare hexes. Bombing a building
// and jamming keep their target in the troop's order, so PlanA can test it again and Execute reads
// it back. Shelling, point fire and bridge bombing write no order: PlanB leaves target and firing
// data in members, and Execute must run on the same object after a PlanB that succeeded. Searches
// for a place to fire from are centred on the target, so that their radius is the armament's
// range.
constexpr int POINT_TARGET = BUILDING_TARGET_CODE;   // a hex, in its hex-word form
constexpr int FLAG_POINT_TARGET = 0x04;
// An armament with this flag may add the troop's move points to its strike; without it the
// planners here count on no movement.
constexpr int FLAG_AFTER_MOVE = 0x80;
constexpr int GROUND_CLASS = 3;
constexpr int STRUCTURE_CLASS = 6;
constexpr int DEAR_SUPPLY = 10;   // under paid supply a dearer slot is not spent on a bridge

// The cheapest stop within the move from which the hex is in range; (-1, -1) when none.
HexPoint FindFiringHex(VRHCGame& game, const VRHCMoveRange& range, HexPoint at, int radius, int movePoints,
                       bool zonesAllowed, int minimumRing)
{
    VRHCCheapestStopHexSearch search(range, 0);
    search.zonesAllowed = zonesAllowed ? 1 : 0;
    search.secondGridMode = game.GetRuleOption(RO_INTERCEPTION) ? 1 : 0;
    // Two limits work together: the radius keeps the target in range, and the cost limit keeps the
    // stop within this move.
    search.costLimit = movePoints;
    search.minimumRing = minimumRing;
    search.Run(at.col, at.row, radius);
    return search.best;
}

} // namespace

// ---- 12: bomb a building ----

bool VRHCThinkBombBuildingAction::PlanA()
{
    const TroopRecord* troop = Troop();
    // The order is dropped when no armament is usable any more, even if the building still stands.
    if (!troop || troop->order.kind != TOK_BOMB_BUILDING || FindFirstUsableArmament(game, country, slot, 0, 0) < 0)
        return false;
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    if (!building || !building->IsIntact())
        return false;
    // Owners are stored plus one, so -1 here is a building of nobody, which remains a target. Only
    // own and allied buildings end the order.
    int owner = building->owner - 1;
    return !(owner >= 0 && (owner == country || game.IsAllied(country, owner)));
}

// Goes through the hits in search order and takes the first that is not already taken and is
// acceptable as a target.
bool VRHCThinkBombBuildingAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    int armament = FindFirstUsableArmament(game, country, slot, 0, 0);
    if (!troop || !weapon || !game.GetRuleOption(RO_BOMBING) || armament < 0 || !reach.scoped)
        return false;
    const int ownerMask = EnemyOwnerMask(game, country);
    const int reachOfArmament = weapon->GetSlotRange(armament);
    // A negative rangeFactor lets the whole fuel count; otherwise it is that many moves, capped by
    // fuel. Fuel 30, move 8, factor 2 and range 3 give min(30, 16) + 3 = 19; factor -1 gives 33.
    const int radius = (rangeFactor < 0 ? troop->fuel : std::min<int>(troop->fuel, troop->GetMovePoints() * rangeFactor)) +
                       reachOfArmament;
    VRHCCaptureTargetSearch search(country, slot, radius, ownerMask, reachOfArmament, reach.scoped);
    search.Run(troop->col, troop->row, radius);
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        const BuildingRecord* building = game.GetBuildingAt(hit.col, hit.row);
        if (!building)
            continue;
        // The subtraction gives an index only because the record lies in map.buildings itself.
        // Orders and the checks below use that index plus one.
        int index = static_cast<int>(building - game.map.buildings.data());
        if (IsCaptureTargetTaken(index + 1) || !IsAcceptableMissileTarget(game, index + 1, country, delegated != 0))
            continue;
        // No firing hex is stored; Execute looks for one anew from wherever the troop then stands.
        WriteThinkOrder(*troop, {TOK_BOMB_BUILDING, 0, 0, static_cast<uint16_t>(index + 1), 0, 0});
        return true;
    }
    return false;
}

int VRHCThinkBombBuildingAction::Execute()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const BuildingRecord* building = troop ? game.GetBuilding(ReadThinkOrder(*troop).a - 1) : nullptr;
    int armament = FindFirstUsableArmament(game, country, slot, 0, 0);
    if (!building || !weapon || armament < 0 || !reach.scoped)
        return 0;
    const int range = weapon->GetSlotRange(armament);
    HexPoint at{building->col, building->row};
    // With a range of 2 or more the troop does not fire from next to the building: range 3 allows
    // rings 2 to 3, range 1 allows rings 0 to 1.
    HexPoint firing = FindFiringHex(game, *reach.scoped, at, range, troop->GetMovePoints(), true, range >= 2 ? 2 : 0);
    // No firing hex within this move: the troop only heads for the building, and the order stays
    // on it for a later call.
    if (firing.IsNone())
        return MoveAndAct(at.col, at.row, AP_MOVE, 0, 0);
    return MoveAndAct(firing.col, firing.row, AP_DESTROY, PackHexLong(at), armament);
}

// ---- 31: jam ----

bool VRHCThinkJamAction::PlanA()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    int ecm = troop ? troop->FindEcmSlot() : -1;
    if (!troop || !weapon || ecm < 0 || troop->order.kind != TOK_JAM)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    const TroopRecord* target = game.GetTroop(order.a, order.b);
    // The order holds while the target is active, not yet jammed by this country and within range
    // of the troop's present hex. Each country has one bit in the mask: for country 3 a mask of
    // 0x08 means already jammed.
    return target && IsTroopActive(*target) && !(target->jammedByMask >> country & 1) &&
           HexDistance({troop->col, troop->row}, {target->col, target->row}) <= weapon->GetSlotRange(ecm);
}

// Picks the troop with the widest search range on any of six layers. The outputs are written only
// when one is found, so the caller can search again with a larger radius.
bool VRHCThinkJamAction::FindTarget(int radius, int& targetCountry, int& targetSlot)
{
    const TroopRecord* troop = Troop();
    VRHCEnemyTroopNearSearch search(country);
    search.layerMask = 1 << AL_HIGH;
    search.collectAll = 1;
    search.visibleOnly = 1;
    search.includePactPartners = 1;
    search.Run(troop->col, troop->row, radius);
    int widest = 0;
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        const TroopId seen = UnpackTroopId(hit.extra);
        const TroopRecord* target = seen.IsCountryTroop() ? game.GetTroop(seen.code, seen.slot) : nullptr;
        if (!target || !IsTroopActive(*target) || (target->jammedByMask >> country & 1))
            continue;
        int sight = 0;
        for (int layer = 0; layer < 6; ++layer)
            sight = std::max(sight, target->GetSearchRange(layer));
        // Ties keep the earlier hit, and a troop with no search range is never chosen. A taken
        // target does not raise the mark: if the one with 6 is taken, a free one with 4 can still
        // win.
        if (sight > widest && !IsJamTargetTaken(seen.code, seen.slot)) {
            widest = sight;
            targetCountry = seen.code;
            targetSlot = seen.slot;
        }
    }
    return widest > 0;
}

bool VRHCThinkJamAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    int ecm = troop ? troop->FindEcmSlot() : -1;
    if (!troop || !weapon || ecm < 0 || !reach.scoped)
        return false;
    const int range = weapon->GetSlotRange(ecm);
    int targetCountry = -1;
    int targetSlot = -1;
    // Targets within range come first, even if one farther off sees more; only then is the radius
    // tripled. Range 5 searches 5, then 15.
    if (!FindTarget(range, targetCountry, targetSlot) && !FindTarget(3 * range, targetCountry, targetSlot))
        return false;
    const TroopRecord* target = game.GetTroop(targetCountry, targetSlot);
    VRHCCheapestStopHexSearch search(*reach.scoped, 0);
    search.secondGridMode = game.GetRuleOption(RO_INTERCEPTION) ? 1 : 0;
    search.Run(target->col, target->row, range);
    // If the chosen target has no stop within jamming range, the plan fails; no second target is
    // tried.
    if (search.best.IsNone())
        return false;
    // The stop goes into col and row, the target's country and slot into a and b, as PlanA and
    // Execute read them.
    WriteThinkOrder(*troop, {TOK_JAM, static_cast<uint16_t>(search.best.col), static_cast<uint16_t>(search.best.row),
                             static_cast<uint16_t>(targetCountry), static_cast<uint16_t>(targetSlot), 0});
    return true;
}

int VRHCThinkJamAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    ThinkOrder order = ReadThinkOrder(*troop);
    return MoveAndAct(order.col, order.row, AP_JAM, order.a, order.b);
}

// ---- 42: shell a minefield ----

bool VRHCThinkShellMinefieldAction::PlanB()
{
    const TroopRecord* troop = Troop();
    if (!troop || !game.GetRuleOption(RO_INDIRECT_HEX_TARGET))
        return false;
    const HexPoint own{troop->col, troop->row};
    // Armaments with the flag are looked at first. The others get a turn only when those have no
    // reach; a kind that has reach but finds no minefield ends the plan.
    for (bool pointArmament : {true, false}) {
        int reachOfShot = pointArmament ? troop->GetMaxRangeWithFlag4(GROUND_CLASS, false)
                                        : troop->GetMaxRangeWithoutFlag4(GROUND_CLASS, false);
        if (reachOfShot <= 0)
            continue;
        VRHCMinefieldTargetSearch search(country, pointArmament);
        if (!pointArmament)
            search.includePactTerritory = 0;
        // Starts at ring 2, so minefields next to the troop are not shelled.
        search.minimumRing = 2;
        search.Run(own.col, own.row, reachOfShot);
        if (search.GetHits().GetCount() == 0)
            return false;
        const HexSearchHit& hit = search.GetHits()[0];
        target = {hit.col, hit.row};
        int distance = HexDistance(own, target);
        // The reach above was the greatest of any slot of that kind. This picks a slot that covers
        // the actual distance, and a negative result fails the plan.
        armament = pointArmament ? troop->FindSlotInRangeWithFlag4(GROUND_CLASS, distance, false)
                                 : troop->FindSlotInRangeWithoutFlag4(GROUND_CLASS, distance, false);
        return armament >= 0;
    }
    return false;
}

int VRHCThinkShellMinefieldAction::Execute()
{
    const TroopRecord* troop = Troop();
    // The shot is fired from the troop's own hex, the one PlanB measured the distance from.
    if (troop && armament >= 0 && !target.IsNone())
        ExecuteAttack(POINT_TARGET, PackHexWord(target), troop->col, troop->row, armament);
    return 0;
}

// ---- 43: point fire ----

bool VRHCThinkPointFireAction::PlanB()
{
    // Aims at an open hex beside an enemy troop, from a stop just too far away to reach the troop
    // itself. The first combination that fits is taken, in order of country, troop, stop and
    // direction.
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !game.GetRuleOption(RO_INDIRECT_HEX_TARGET) || !reach.scoped)
        return false;
    int chosen = -1;
    for (int k = 0; k < WEAPON_SLOTS; ++k) {
        if (!weapon->HasArmament(k) || troop->ammunition[k] == 0 ||
            !(weapon->GetSlotArmamentFlags(k) & FLAG_POINT_TARGET) ||
            (weapon->GetSlotHitRate(k, GROUND_CLASS) <= 0 && weapon->GetSlotHitRate(k, STRUCTURE_CLASS) <= 0))
            continue;
        // The longest range wins among loaded slots that may aim at a hex and can hit ground or
        // structures; on a tie the lower slot stays.
        if (chosen < 0 || weapon->GetSlotRange(k) > weapon->GetSlotRange(chosen))
            chosen = k;
    }
    if (chosen < 0)
        return false;
    const int reachOfShot = weapon->GetSlotRange(chosen);
    // A limit of 0 leaves only stops that cost no movement.
    const int costLimit = weapon->GetSlotArmamentFlags(chosen) & FLAG_AFTER_MOVE ? troop->GetMovePoints() : 0;
    const CountryRecord& own = game.countryTables.countries[country];
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (other == country || game.countryTables.countries[other].control == CC_OUT_OF_PLAY || !game.IsEnemy(country, other))
            continue;
        const int enemyTroops = game.CountActiveTroops(other);
        const TroopTable& table = game.troopTables.troops[other];
        for (int i = 0; i < table.count; ++i) {
            const TroopRecord& enemy = table.records[i];
            const WeaponRecord* enemyWeapon = game.GetWeapon(enemy.weaponId);
            // The armament must be able to hit the enemy's own target class, although the shot
            // goes to the hex beside it.
            if (!enemyWeapon || !IsTroopActive(enemy) || !enemy.IsOnMap() ||
                weapon->GetSlotHitRate(chosen, enemyWeapon->GetTargetClassForIcon()) <= 0)
                continue;
            // The last troop of a country is always fair game; otherwise the troop's standing
            // conditions (the country's victory switch, or its own) decide.
            bool allowed = enemyTroops == 1 ||
                           (troop->conditionFlags & 0x5 ? own.victory.troop != 0 : (troop->conditionFlags & 0x2) != 0);
            if (!allowed || (delegated && game.IsTerritoryOfPactPartner(country, enemy.col, enemy.row)))
                continue;
            VRHCStopHexWithinCostSearch stands(country, costLimit, *reach.scoped);
            // Minimum ring and radius are equal, so each stop is exactly one hex beyond range.
            // With range 4 it is 5 from the enemy, and only a neighbour hex on the near side, at
            // distance 4, can be hit.
            stands.minimumRing = reachOfShot + 1;
            stands.Run(enemy.col, enemy.row, reachOfShot + 1);
            for (int h = 0; h < stands.GetHits().GetCount(); ++h) {
                const HexSearchHit& hit = stands.GetHits()[h];
                for (int direction = 0; direction < 6; ++direction) {
                    HexPoint beside = game.GetNeighbourHex(enemy.col, enemy.row, direction);
                    if (beside.IsNone() || HexDistance(beside, {hit.col, hit.row}) > reachOfShot ||
                        !game.IsOpenTargetHex(country, beside.col, beside.row, true))
                        continue;
                    // These three are set together, as Execute needs all of them from the same
                    // plan.
                    firing = {hit.col, hit.row};
                    target = beside;
                    armament = chosen;
                    return true;
                }
            }
        }
    }
    return false;
}

int VRHCThinkPointFireAction::Execute()
{
    if (armament >= 0 && !firing.IsNone())
        ExecuteAttack(POINT_TARGET, PackHexWord(target), firing.col, firing.row, armament);
    return 0;
}

// ---- 45: bomb a bridge ----

bool VRHCThinkBombBridgeAction::PlanB()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !game.GetRuleOption(RO_BOMBING) || !reach.scoped)
        return false;
    int armament = FindFirstUsableArmament(game, country, slot, 0, 0);
    // Under paid supply a price of 10 is still accepted and 11 is not.
    if (armament < 0 || (game.GetRuleOption(RO_PAID_SUPPLY) && weapon->GetSlotSupplyPrice(armament) > DEAR_SUPPLY))
        return false;
    const int range = weapon->GetSlotRange(armament);
    // Range 2 with 6 move points reaches 8 if the armament may strike after moving, else 2.
    const int reachOfStrike =
        range + (weapon->GetSlotArmamentFlags(armament) & FLAG_AFTER_MOVE ? troop->GetMovePoints() : 0);
    // The search gets the bombing power of the whole troop: power 5 with 4 members is passed as
    // 20.
    VRHCBridgeTargetSearch bridges(country, weapon->GetSlotBombingPower(armament) * troop->GetMemberCount(), 0);
    bridges.Run(troop->col, troop->row, reachOfStrike);
    for (int i = 0; i < bridges.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = bridges.GetHits()[i];
        VRHCCheapestStopHexSearch search(*reach.scoped, 0);
        search.zonesAllowed = 1;
        search.secondGridMode = 1;
        search.costLimit = troop->GetMovePoints();
        // Ring 1 at the least keeps the troop off the bridge hex it is about to strike.
        search.minimumRing = 1;
        search.Run(hit.col, hit.row, range);
        // A bridge without a stop inside this move is passed over for the next one.
        if (!search.best.IsNone()) {
            firing = search.best;
            target = {hit.col, hit.row};
            return true;
        }
    }
    return false;
}

int VRHCThinkBombBridgeAction::Execute()
{
    if (firing.IsNone())
        return 0;
    // The slot is not kept from PlanB but found again by the same call.
    return MoveAndAct(firing.col, firing.row, AP_DESTROY, PackHexLong(target), FindFirstUsableArmament(game, country, slot, 0, 0));
}
