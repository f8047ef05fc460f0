// The home reserve pre-pass, the capture group stage and the capture estimates.
#include "capture_groups.h"
#include "carrier_meeting.h"
#include "ai_map_analysis.h"
#include "front_evaluator.h"
#include "game.h"
#include "move_range.h"
#include "think_orders.h"
#include "think_terms.h"
#include <algorithm>

namespace {

// Holds back one troop per reserve group near home, and shares the ranked front buildings among
// the troops that can capture. The group stage counts the capturers, cuts the ranking to a size
// based on that count, fills one table entry per eligible troop through its capture plan, and lets
// the assignment function pick the winners. They end up in the troop records as orderTarget and in
// the stage's own list. The same plan estimate serves a troop that checks whether a rival with the
// same target is better placed.
constexpr int RESERVE_COST_LIMIT = 10000;
// Weapon types of the three reserve groups: tanks, artillery, air defence.
constexpr int RESERVE_GROUPS[3][2] = {{19, 23}, {24, 26}, {28, 30}};

bool InGroup(const WeaponRecord& weapon, int group)
{
    return weapon.weaponType == RESERVE_GROUPS[group][0] || weapon.weaponType == RESERVE_GROUPS[group][1];
}

bool CanCapture(const WeaponRecord& weapon)
{
    return (weapon.capabilityFlags & WCF_CAPTURE) != 0;
}

} // namespace

void VRHCHomeReservePass::Run(VRHCGame& game, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    TroopTable& table = game.troopTables.troops[country];
    for (int group = 0; group < 3; ++group) {
        bool held = false;
        int best = -1;
        int bestCost = RESERVE_COST_LIMIT;
        for (int slot = 0; slot < table.count; ++slot) {
            const TroopRecord& troop = table.records[slot];
            const WeaponRecord* weapon = troop.IsUsed() ? game.GetWeapon(troop.weaponId) : nullptr;
            if (!weapon || !InGroup(*weapon, group))
                continue;
            if (troop.order.kind == TOK_HOME_RESERVE) {
                held = true;   // even a reserve still in production keeps its place
                break;
            }
            // Tested after the reserve order, so a reserve that is aboard or carrying still holds
            // the group's place. The flags only keep such a troop from being newly picked.
            if (troop.flags & (TF_BOARDED | TF_CARRYING))
                continue;
            int cost = game.GetHomeMoveCost(country, weapon->moveType, troop.col, troop.row);
            // A negative cost is passed over, and so is one of 10000 or more. On equal costs the
            // lower slot stays.
            if (cost >= 0 && cost < bestCost) {
                bestCost = cost;
                best = slot;
            }
        }
        // best may already be set when the loop breaks off at an existing reserve, so held has to
        // be tested as well.
        if (!held && best >= 0)
            WriteThinkOrder(table.records[best], {TOK_HOME_RESERVE, 0, 0, 0, 0, 0});
    }
}

int CaptureGroupSize(int captureTroops, int rankedBuildings)
{
    // With 5 troops and 9 buildings this gives 3; with 30 troops and 20 buildings it gives 12. The
    // last bound keeps the stage's estimates inside the places array.
    return std::min({(captureTroops + 1) / 2, rankedBuildings, CAPTURE_PLAN_PLACES});
}

void AssignCaptureBuildings(const std::vector<CapturePlanEntry>& table, const std::vector<int>& buildings,
                            std::vector<int>& assigned)
{
    assigned.assign(table.size(), 0);
    // The rank order decides, not the best overall sum. If the first building takes a troop that
    // alone could reach the second, the second goes without.
    for (int building : buildings) {
        int winner = -1;
        int bestTurns = 0;
        int bestCost = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            if (assigned[i] != 0)
                continue;
            for (const CapturePlanEntry::Place& place : table[i].places) {
                if (place.building != building + 1 || place.turns > CAPTURE_TURNS_LIMIT)
                    continue;
                // Of the estimates 3 turns at cost 5, 2 turns at 11 and 2 turns at 9, the third
                // wins. The comparisons are strict, so a later 2 at 9 doesn't displace it.
                if (winner < 0 || place.turns < bestTurns || (place.turns == bestTurns && place.cost < bestCost)) {
                    winner = static_cast<int>(i);
                    bestTurns = place.turns;
                    bestCost = place.cost;
                }
                break;
            }
        }
        if (winner >= 0)
            assigned[static_cast<size_t>(winner)] = building + 1;
    }
}

VRHCCapturePlan::VRHCCapturePlan(VRHCGame& game, int country, int slot) : game(game), country(country), slot(slot)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop)
        return;
    // Both ranges are computed once here and serve every Estimate call of this plan. With no troop
    // in the slot, range stays null and Estimate returns false.
    range = MakePlanRange(country, slot);
    carrier = VRHCThinkAction(game, country, slot, 2).FindPlannedCarrier(slot) - 1;
    if (carrier >= 0)
        carrierRange = MakePlanRange(country, carrier);
}

// Defined here, where VRHCMoveRange is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
VRHCCapturePlan::~VRHCCapturePlan() = default;

bool VRHCCapturePlan::Estimate(int building, int& turns, int& cost)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    const BuildingRecord* target = game.GetBuilding(building);
    if (!weapon || !target || !range)
        return false;
    const int distance = range->GetReachCost(target->col, target->row, -1);
    // A troop on the map that cannot reach the building is done here. One that is aboard goes on,
    // as its carrier may bring it.
    if (distance == -1 && !troop->HasFlag(TF_BOARDED))
        return false;
    const int pack = troop->armamentPack < ARMAMENT_PACKS ? troop->armamentPack : 0;
    const int move = weapon->packs[pack].normalMove;
    // Also guards the division below; a troop without movement gets no estimate even if it has a
    // carrier.
    if (move == 0)
        return false;
    if (distance >= 0) {
        // Rounds up to whole turns: distance 7 with a move of 3 gives (7 + 2) / 3 = 3, and
        // distance 0 gives 0.
        turns = (distance + move - 1) / move;
        cost = distance;
    }
    if (carrier < 0 || !carrierRange)
        return distance >= 0;
    if (distance >= 0 && turns <= 1)
        return true;
    // The planned carrier counts where its meeting plan gets there sooner, or the troop cannot alone.
    VRHCCarrierMeetingPlan meeting(game, country, carrier, slot, building, *carrierRange);
    // The test for -1 comes before the comparison because turns holds no estimate of the troop's
    // own in that case. On equal turns the troop's own route stays.
    if (meeting.Run() && meeting.turns >= 0 && (distance == -1 || meeting.turns < turns)) {
        turns = meeting.turns;
        cost = meeting.cost;
    }
    return true;
}

VRHCCaptureGroupStage::VRHCCaptureGroupStage(VRHCGame& game, int country, int stance)
    : game(game), country(country), stance(stance)
{
}

void VRHCCaptureGroupStage::Run()
{
    assignments.clear();
    if (country < 0 || country >= COUNTRY_COUNT || !game.aiMapAnalysis)
        return;
    TroopTable& troops = game.troopTables.troops[country];
    int capturers = 0;
    for (int slot = 0; slot < troops.count; ++slot) {
        TroopRecord& troop = troops.records[slot];
        const WeaponRecord* weapon = troop.IsUsed() ? game.GetWeapon(troop.weaponId) : nullptr;
        if (!weapon || !CanCapture(*weapon))
            continue;
        ++capturers;
        // Done for every capturer, including those the second loop leaves out, so that none of
        // them enters the assignment with its earlier target.
        troop.ResetOrderForTarget();
    }
    std::vector<int> ranked;
    game.aiMapAnalysis->GetFront().ListRanked(game, ranked, stance);
    const int k = CaptureGroupSize(capturers, static_cast<int>(ranked.size()));
    ranked.resize(static_cast<size_t>(std::max(k, 0)));

    std::vector<CapturePlanEntry> table;
    for (int slot = 0; slot < troops.count; ++slot) {
        TroopRecord& troop = troops.records[slot];
        const WeaponRecord* weapon = troop.IsUsed() ? game.GetWeapon(troop.weaponId) : nullptr;
        // A troop that can capture where it stands gets no table entry, but it was counted above
        // and so still raises the number of buildings handed out.
        if (!weapon || !CanCapture(*weapon) || game.CanCaptureAt(country, slot, troop.col, troop.row, false))
            continue;
        CapturePlanEntry entry;
        entry.slot = static_cast<uint16_t>(slot);
        VRHCCapturePlan plan(game, country, slot);
        int place = 0;
        for (int building : ranked) {
            int turns = 0;
            int cost = 0;
            if (!plan.Estimate(building, turns, cost))
                continue;
            // Buildings without an estimate leave no gap in the places. The clamp prevents
            // wrapping: 66000 turns would turn into 464 and pass the limit of 1000, while 65535
            // stays above it.
            entry.places[place++] = {static_cast<uint16_t>(building + 1), static_cast<uint16_t>(std::min(turns, 0xFFFF)),
                                     static_cast<uint16_t>(std::min(cost, 0xFFFF))};
        }
        table.push_back(entry);
    }
    std::vector<int> assigned;
    AssignCaptureBuildings(table, ranked, assigned);
    for (size_t i = 0; i < table.size(); ++i) {
        if (assigned[i] == 0)
            continue;
        // Table positions differ from slots once a troop is skipped, so the entry's own slot leads
        // back to the record.
        troops.records[table[i].slot].orderTarget = static_cast<uint16_t>(assigned[i]);
        assignments.emplace_back(table[i].slot, assigned[i]);
    }
}

bool VRHCThinkAction::IsBestCapturer(int buildingPlusOne, int turns, int cost)
{
    TroopTable& troops = game.troopTables.troops[country];
    for (int other = 0; other < troops.count; ++other) {
        const TroopRecord& troop = troops.records[other];
        if (other == slot || !IsTroopActive(troop) || troop.order.kind != TOK_CAPTURE ||
            ReadThinkOrder(troop).a != buildingPlusOne)
            continue;
        VRHCCapturePlan plan(game, country, other);
        int otherTurns = 0;
        int otherCost = 0;
        // A rival without an estimate doesn't count. On a full tie this troop yields: 2 turns at
        // cost 8 against a rival's 2 at 8 returns false.
        if (plan.Estimate(buildingPlusOne - 1, otherTurns, otherCost) &&
            (otherTurns < turns || (otherTurns == turns && cost >= otherCost)))
            return false;
    }
    return true;
}
