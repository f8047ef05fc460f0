// VRHCProductionPlanner: the composition planner and the needs planner that fill the candidate lists.
#include "production_planner.h"
#include "catalogue_records.h"
#include "game.h"
#include "rule_option.h"
#include <algorithm>

namespace {

// Fills the four candidate lists from the survey's counts without creating a troop. The
// composition planner splits its slots over the layers by quota and draws types at random. The
// needs planner then compares what is owned and mostly also what is planned with targets taken
// from enemy strength, the country's own troops or the troop limit, and adds where it falls short.
// A lower level is ordered earlier, so the level decides who is served while money lasts.
constexpr int NO_SUPPLIER = -1;
constexpr int MOVE_TYPE_INFANTRY = 14;   // 歩兵A: the land route test of the transport aircraft

// The composition planner's bucket b is layer b.
struct BucketTypes {
    // The type that is planned ahead of the others when own troops need it and none exists yet.
    int supplier;
    std::vector<int> types;
};
// Bucket 0 has no types because its weight is fixed at 0.
const BucketTypes BUCKETS[6] = {
    {NO_SUPPLIER, {}},
    {11, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {NO_SUPPLIER, {13, 16}},
    {36, {19, 22, 24, 26, 28, 30, 37}},
    {53, {40, 41, 42, 43, 44, 45, 46}},
    {NO_SUPPLIER, {54, 55}},
};

} // namespace

void VRHCProductionPlanner::PlanByComposition()
{
    // The air and sea quotas are split between two layers, with the odd one going to the first: an
    // air quota of 9 gives weights 5 and 4.
    const int weights[6] = {0,
                            ownAirports ? (quotas.air + 1) / 2 : 0,
                            ownAirports ? quotas.air / 2 : 0,
                            quotas.ground,
                            ownProductionPorts ? (quotas.sea + 1) / 2 : 0,
                            ownProductionPorts ? quotas.sea / 2 : 0};
    DistributeSlots(weights, slots, bucketSlots);
    // With one slot on the first turn no supplier is considered. If the slot falls to the ground
    // and there is no type 37, that type takes it at level 0.
    bool singleFirstSlot = game.turn.state.turn <= 1 && slots == 1;
    for (int bucket = 0; bucket < 6; ++bucket) {
        int n = bucketSlots[bucket];
        if (n <= 0)
            continue;
        const BucketTypes& spec = BUCKETS[bucket];
        if (singleFirstSlot) {
            if (bucket == AL_GROUND && Current({37}) == 0 && AddChosen(0, 37) != -1)
                --n;
        } else if (spec.supplier != NO_SUPPLIER) {
            int needing = bucket == 1 ? needTanker : bucket == 3 ? needSupplyTruck : needSupplyShip;
            // One supplier at level 0 uses one of the bucket's slots, but only if a weapon of that
            // type could be chosen.
            if (needing > 0 && Current({spec.supplier}) == 0 && AddChosen(0, spec.supplier) != -1)
                --n;
        }
        // The bucket's types that some producible weapon has, in the order of the first such weapon.
        std::vector<int> types;
        for (int id : producibleIds) {
            const WeaponRecord* weapon = game.GetWeapon(id);
            int type = weapon->weaponType;
            if (std::find(spec.types.begin(), spec.types.end(), type) != spec.types.end() &&
                std::find(types.begin(), types.end(), type) == types.end() && IsUsefulWeapon(*weapon))
                types.push_back(type);
        }
        if (!types.empty()) {
            // The draw is even between types, not weapons, so a type with many models is no
            // likelier. AddChosen then picks the model.
            for (int i = 0; i < n; ++i) {
                int type = types[static_cast<size_t>(game.GetRandom(0, static_cast<int>(types.size()) - 1))];
                AddChosen(1, type);
            }
        } else if (bucket >= 1 && bucket <= 4 && ownByLayer[bucket] == 0) {
            std::vector<int> ofLayer;
            for (int id : producibleIds) {
                const WeaponRecord* weapon = game.GetWeapon(id);
                if (weapon->layer == bucket && IsUsefulWeapon(*weapon))
                    ofLayer.push_back(id);
            }
            // A single weapon of any type gives the country a start in a layer where it has
            // nothing, however many slots the bucket holds.
            if (!ofLayer.empty())
                AddCandidate(1, ofLayer[static_cast<size_t>(game.GetRandom(0, static_cast<int>(ofLayer.size()) - 1))]);
        }
    }
}

void VRHCProductionPlanner::PlanByNeeds()
{
    PlanAirForce();
    PlanHelicopters();
    PlanGroundForces();
    PlanSupportVehicles();
    if (!threatened && ownProductionPorts > 0)
        PlanNavalForces();
}

// Picks are collected first and trimmed to the air cap at the end. Until then they are missing
// from Current, so each test sees only owned troops and earlier plans.
void VRHCProductionPlanner::PlanAirForce()
{
    const int* E = enemyByLayer;
    const int* L = ownByLayer;
    // Room for six per own airport and per type 48 ship: two airports and one ship give 18.
    int airCap = (ownAirports + ownByType[48]) * 6;
    if (L[1] >= airCap)
        return;
    std::vector<int> chosen;
    auto choose = [&](int type) {
        int id = ChooseWeapon(-1, type);
        if (id != -1)
            chosen.push_back(id);
        return id;
    };
    // Half the enemy's troops in layers 1 and 2, rounded up: 5 and 2 give a target of 4. Type 1 is
    // drawn two times in three.
    if (Current({0, 1}) < (E[1] + E[2] + 1) / 2)
        choose(game.GetRandom(0, 2) != 0 ? 1 : 0);
    // One for every four enemy ground troops, rounded up. Type 2 is preferred when the enemy has
    // more in layer 1; otherwise, or if it is unavailable, type 3 is drawn four times in five, and
    // it also stands in for a missing type 4.
    if (Current({2, 3, 4}) < (E[3] + 3) / 4) {
        int id = E[1] > L[1] ? choose(2) : -1;
        if (id == -1)
            id = choose(game.GetRandom(0, 4) != 0 ? 3 : 4);
        if (id == -1)
            choose(3);
    }
    // With the bombing rule the target follows buildings outside the own side, rounded down.
    // Without it, it follows enemy ground troops, rounded up: 16 give 2.
    int bomberLimit = game.GetRuleOption(RO_BOMBING) ? otherBuildings / 15 : (E[3] + 14) / 15;
    if (Current({5}) < bomberLimit)
        choose(5);
    // One for each six owned of types 0 and 1, rounded up, within the three per cent cap.
    if (Current({6}) < std::min((ownByType[0] + ownByType[1] + 5) / 6, Cap3()))
        choose(6);
    if (game.GetRuleOption(RO_SEARCH)) {
        int hostile = CountCountriesInPlay(true, true);
        if (Current({7, 8}) < std::min(hostile, (6 * TroopLimit() + 99) / 100))
            choose(game.GetRandom(0, 1) != 0 ? 8 : 7);
    }
    if (Current({9}) < std::min((E[5] + 3) / 4, Cap3()))
        choose(9);
    // Without a main enemy there is no land route to judge, so the route test is left out.
    if (fixedWingBases > 1 && HasMainEnemy()) {
        HexPoint home = game.GetHomeHex(country);
        int route = game.GetHomeMoveCost(game.countryTables.countries[country].mainEnemy, MOVE_TYPE_INFANTRY, home.col, home.row);
        // A cost of -1 means there is no land route, so the target is one per twelve own ground
        // troops. With a route, both the airborne capture troops and two per cent of the troop
        // limit bound the number.
        if (route == -1) {
            if (Current({10}) < (L[3] + 11) / 12)
                choose(10);
        } else if (airborneCapturers > 0 && Current({10}) < airborneCapturers &&
                   Current({10}) < (TroopLimit() + 49) / 50) {
            choose(10);
        }
    }
    int n = static_cast<int>(chosen.size());
    // Only spare room admits a type 11, at one per twenty own troops in layer 1. When over the
    // cap, the picks are shuffled so that chance decides which are dropped: a cap of 12 with 10
    // owned and 4 picked keeps 2.
    if (L[1] + n < airCap) {
        if (Current({11}) < L[1] / 20 && choose(11) != -1)
            ++n;
    } else if (L[1] + n > airCap) {
        for (int i = 0; i < n; ++i)
            std::swap(chosen[static_cast<size_t>(i)], chosen[static_cast<size_t>(game.GetRandom(0, n - 1))]);
        n = airCap - L[1];
    }
    for (int i = 0; i < n; ++i)
        AddCandidate(1, chosen[static_cast<size_t>(i)]);
}

// Each test adds at most one candidate per call, so a large gap closes over several turns. Most
// targets are fractions rounded up: 7 enemies in layer 5 ask for 2 of type 17 and 2 of type 18,
// unless the cap is lower.
void VRHCProductionPlanner::PlanHelicopters()
{
    const int* E = enemyByLayer;
    if (Current({13}) < (E[3] + 3) / 4)
        AddChosen(1, 13);
    if (Current({14, 15}) < (ownByType[37] + 9) / 10)
        AddChosen(1, game.GetRandom(0, 1) != 0 ? 15 : 14);
    if (game.GetRuleOption(RO_SEARCH) && Current({16}) < std::min(ownByLayer[3] / 10, Cap3()))
        AddChosen(1, 16);
    if (Current({17}) < std::min((E[5] + 3) / 4, Cap3()))
        AddChosen(1, 17);
    if (Current({18}) < std::min((E[5] + 5) / 6, Cap3()))
        AddChosen(1, 18);
}

void VRHCProductionPlanner::PlanGroundForces()
{
    const int* E = enemyByLayer;
    int works = Current({38});
    // One is wanted even with nothing destroyed, then one per destroyed building. Beyond half of
    // that the need is less pressing: with 6 destroyed, the fourth goes to level 1 and the fifth
    // to level 2.
    if (works == 0 || works < destroyedBuildings)
        AddChosen(works > destroyedBuildings / 2 ? 2 : 1, 38, AL_GROUND);

    // Tanks and artillery: the first at level 1, the rest at 2, though a threatened country draws for 1.
    auto frontLevel = [this](bool first) {
        if (first)
            return 1;
        return threatened && game.GetRandom(0, 2) == 0 ? 1 : 2;
    };
    int tanks = Current({19, 23});
    // The aim is five more than the enemy's ground troops, using at most half the slots: 12
    // enemies, 9 tanks and 10 slots give min(8, 5) = 5. A negative result skips the loop, as with
    // the other groups here.
    int k = std::min(E[3] + 5 - tanks, slots / 2);
    for (int i = 0; i < k; ++i) {
        int type = game.GetRandom(0, 3) != 0 ? 19 : 23;
        int id = ChooseWeapon(-1, type);
        if (id == -1 && type == 23)
            id = ChooseWeapon(-1, 19);
        if (id != -1)
            AddCandidate(frontLevel(i == 0), id);
    }

    int infantryLimit = (TroopLimit() + 9) / 10;
    int infantry = Current({37});
    k = std::min(infantryLimit - infantry, (slots + 1) / 2);
    for (int i = 0; i < k; ++i) {
        // The count was taken before the loop, so the additions do not change the level. For a
        // target of 10, none owned or planned puts all at level 0, 3 puts the first at level 1 and
        // the rest at 2, and 5 puts all at level 3.
        int level = infantry == 0 ? 0 : infantry >= infantryLimit / 2 ? 3 : i == 0 ? 1 : 2;
        AddChosen(level, 37);
    }

    int artillery = Current({24, 25, 26});
    // Artillery is matched to the tanks already owned; tanks planned above do not raise the
    // target.
    k = std::min(ownByType[19] + ownByType[23] - artillery, slots / 3);
    for (int i = 0; i < k; ++i) {
        int draw = game.GetRandom(0, 6);
        // Out of seven draws, type 25 gets one and types 26 and 24 three each.
        int id = ChooseWeapon(-1, draw == 0 ? 25 : draw <= 3 ? 26 : 24);
        if (id != -1)
            AddCandidate(frontLevel(i == 0), id);
    }

    int airDefenceLimit = (E[1] + E[2] + 2) / 3;
    k = std::min(airDefenceLimit - Current({28, 29, 30}), (slots + 3) / 4);
    for (int i = 0; i < k; ++i) {
        int draw = game.GetRandom(0, 2);
        // This count is read again in each pass, so it includes what the loop just added. Starting
        // from none with k = 4, the first two go to level 1 and the others to level 2.
        int level = Current({28, 29, 30}) < (k + 1) / 2 ? 1 : 2;
        AddChosen(level, draw == 1 ? 30 : draw == 2 ? 29 : 28);
    }
}

void VRHCProductionPlanner::PlanSupportVehicles()
{
    const int* E = enemyByLayer;
    bool search = game.GetRuleOption(RO_SEARCH) != 0;
    if (search) {
        int countries = CountCountriesInPlay(false, false);
        int recon = Current({22});
        // A quarter of the tanks within the cap, but at least one for each country in play, this
        // one included. Below that minimum the candidate is placed at level 1.
        if (recon < std::max(std::min((ownByType[19] + ownByType[23]) / 4, Cap3()), countries))
            AddChosen(recon < countries ? 1 : 2, 22);
        if (nonAlliedAirports > 0 && Current({35}) < std::min(CountCountriesInPlay(true, false), Cap3()))
            AddChosen(2, 35);
    }
    int trucks = Current({36});
    // One truck for every eight other ground troops, rounded up: 20 troops with 2 trucks among
    // them give 3. The first trucks go to level 1, and the level drops as the gap closes.
    int truckLimit = (ownByLayer[3] - trucks + 7) / 8;
    if (trucks < truckLimit)
        AddChosen(trucks < (truckLimit - trucks + 1) / 2 ? 1 : 2, 36);
    int carriers = Current({20, 21});
    if (carriers < ownByType[37] / 4)
        AddChosen(carriers != 0 ? 2 : 1, game.GetRandom(0, 2) != 0 ? 20 : 21);

    static const int MISSILE_TYPES[4] = {27, 31, 32, 33};
    // One of the four types is drawn per call. Type 31 needs an enemy in layers 1 or 2 and type 32
    // one in layer 4; a draw that does not fit adds nothing and is not repeated.
    int type = MISSILE_TYPES[game.GetRandom(0, 3)];
    bool wanted = (type != 31 || E[1] > 0 || E[2] > 0) && (type != 32 || E[4] > 0);
    if (wanted)
        AddChosen(ownByType[type] != 0 ? 3 : 2, type);
}

void VRHCProductionPlanner::PlanNavalForces()
{
    int planes = 0;
    int rotors = 0;
    const TroopTable& table = game.troopTables.troops[country];
    for (int slot = 0; slot < table.count; ++slot) {
        const TroopRecord& troop = table.records[slot];
        const WeaponRecord* weapon =
            troop.GetStatus() == 1 && !(troop.flags & TF_IN_PRODUCTION) ? game.GetWeapon(troop.weaponId) : nullptr;
        if (!weapon)
            continue;
        int board = weapon->boardingClass;
        // Helicopters and VTOL aircraft count in both sums, carrier planes only in the first. Type
        // 48 is measured by the first sum, type 49 by the second.
        planes += board == BOARD_CARRIER_PLANE || board == BOARD_VTOL || board == BOARD_HELICOPTER;
        rotors += board == BOARD_VTOL || board == BOARD_HELICOPTER;
    }
    // Type 49 is considered only when no type 48 can be produced; either way one ship is wanted
    // for every five aircraft.
    if (IsProducibleType(48)) {
        int current = Current({48});
        if (current < planes / 5)
            AddChosen(current != 0 ? 3 : 1, 48);
    } else {
        int current = Current({49});
        if (current < rotors / 5)
            AddChosen(current != 0 ? 3 : 1, 49);
    }

    // A twentieth of the troop limit, rounded up, but no more than two per land region: a limit of
    // 100 with two regions gives min(5, 4) = 4.
    int transportLimit = std::min((TroopLimit() + 19) / 20, 2 * CountLandRegions());
    if (Current({50, 52}) < transportLimit) {
        int coast = TargetRegionCoastFlags();
        std::vector<int> options;
        // A transport type is offered only if the coast of a target region suits it. Type 52 also
        // needs a second ship base, and with no option left nothing is added.
        if (coast & REGION_LANDING)
            options.push_back(50);
        if (shipBases > 1 && (coast & REGION_PORT))
            options.push_back(52);
        if (!options.empty())
            AddChosen(1, options[static_cast<size_t>(game.GetRandom(0, static_cast<int>(options.size()) - 1))]);
    }
    PlanWarships();
}

// Adds at most one ship per group in a call: level 1 for the first of a group and level 3 after
// that.
void VRHCProductionPlanner::PlanWarships()
{
    const int* E = enemyByLayer;
    // A type drawn first, with the fallback type when no weapon of it can be chosen.
    auto addWithFallback = [this](int level, int type, int fallback) {
        if (AddChosen(level, type) == -1 && fallback != -1)
            AddChosen(level, fallback);
    };
    // Only owned ships count here, so candidates from the composition planner do not hold this
    // group back.
    int capital = Current({40, 41, 42}, false);
    if (capital < (E[1] + E[2]) / 4 + 4) {
        int type = game.GetRandom(0, 1) != 0 ? 42 : 40;
        // The second draw splits one half of the cases: type 40 comes up half the time, 41 and 42
        // a quarter each. Only type 41 has a fallback.
        if (type == 42 && game.GetRandom(0, 1) == 0)
            type = 41;
        addWithFallback(capital != 0 ? 3 : 1, type, type == 41 ? 42 : -1);
    }
    int small = Current({46, 47});
    // Rounds down, so a single enemy in layer 4 calls for none.
    if (small < E[4] / 2)
        AddChosen(small != 0 ? 3 : 1, game.GetRandom(0, 1) != 0 ? 47 : 46);
    int escorts = Current({43, 44, 45});
    // One for each enemy in layer 5. Type 45 takes half the draws and types 44 and 43 a quarter
    // each, with 44 standing in for a missing 43.
    if (escorts < E[5]) {
        int type = game.GetRandom(0, 1) != 0 ? 45 : 44;
        if (type == 44 && game.GetRandom(0, 1) == 0)
            type = 43;
        addWithFallback(escorts != 0 ? 3 : 1, type, type == 43 ? 44 : -1);
    }
    int supply = Current({53});
    if (supply < ownByLayer[4] / 6)
        AddChosen(supply != 0 ? 3 : 1, 53);
    int submarines = Current({54, 55});
    if (submarines < E[4] / 4) {
        // Type 55 is drawn once in four and gives way to type 54 when it cannot be produced.
        int type = game.GetRandom(0, 3) != 0 ? 54 : 55;
        addWithFallback(submarines != 0 ? 3 : 1, type, type == 55 ? 54 : -1);
    }
}
