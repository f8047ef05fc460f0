// The list orders: the selection sort and the comparators of the troop, pool, production and
// destroyed-troop lists.
#include "game.h"
#include "troop_ordering.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Sorts lists of packed ids with a selection sort and one of four comparators, each chosen by a
// key or column number and reading its records from a hand-built game. ListGame supplies the
// tables and two weapons, the tests fill in troops, and SortedSlots sorts a copy and returns bare
// slots for comparison. The expected orders depend on the sort's treatment of equal elements as
// well as on the comparators, so a change to either can move them.
int32_t Ref(int slot, int country = 0)
{
    return slot << 16 | country;
}

void AddWeapon(VRHCGame& game, int id, int type, const char* name, int unitSize, int price)
{
    WeaponRecord weapon{};
    weapon.id = static_cast<uint16_t>(id);
    weapon.weaponType = static_cast<uint8_t>(type);
    strcpy(weapon.name, name);
    weapon.unitSize = static_cast<uint8_t>(unitSize);
    weapon.price = price;
    game.catalogue.weapons[0].push_back(weapon);
    // The index holds the weapon's position plus one, because the size is taken after the push:
    // the first weapon added is stored as 1. Pushing must therefore come first.
    game.catalogue.weaponIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(game.catalogue.weapons[0].size());
}

TroopRecord& AddTroop(VRHCGame& game, int slot, int status, int number)
{
    TroopRecord& troop = game.troopTables.troops[0].records[slot];
    troop.SetStatus(status);
    troop.troopNumber = static_cast<uint16_t>(number);
    // The count only grows and covers gaps, so slots can be added in any order; adding slot 3
    // alone gives a count of 4.
    game.troopTables.troops[0].count = std::max(game.troopTables.troops[0].count, slot + 1);
    return troop;
}

std::unique_ptr<VRHCGame> ListGame()
{
    auto game = std::make_unique<VRHCGame>();
    // AddTroop writes straight into this array, so it must exist before the first troop is added.
    // The trailing parentheses start each slot zeroed.
    game->troopTables.troops[0].records.reset(new TroopRecord[TROOP_SLOTS]());
    AddWeapon(*game, 1, 5, "Tank", 3, 100);
    AddWeapon(*game, 2, 2, "Infantry", 10, 20);
    return game;
}

// Takes the ids by value, so the caller can sort the same input again under another key. The shift
// undoes Ref and drops the country: slot 3 of country 9 comes back as 3.
std::vector<int32_t> SortedSlots(std::vector<int32_t> ids, const IdLess& less)
{
    SelectionSortIds(ids, less);
    for (int32_t& id : ids)
        id >>= 16;
    return ids;
}

} // namespace

TEST(SelectionSortTest, TheLaterOfEqualElementsComesFirst)
{
    auto byTens = [](const int32_t* a, const int32_t* b) { return *a / 10 < *b / 10; };
    std::vector<int32_t> pair = {11, 12};
    // The result is the last index, one less than the size: 1 for two elements, 3 for four and -1
    // for an empty list.
    EXPECT_EQ(SelectionSortIds(pair, byTens), 1);
    EXPECT_EQ(pair, (std::vector<int32_t>{12, 11}));
    // Swaps move equal elements around: the result follows the candidate rule, not stability.
    std::vector<int32_t> ids = {11, 12, 21, 3};
    // By tens the keys are 1, 1, 2, 0. First 3 swaps with 11, giving 3, 12, 21, 11; then 11, the
    // later equal of 12, swaps in, giving 3, 11, 21, 12; last, 12 goes before 21.
    EXPECT_EQ(SelectionSortIds(ids, byTens), 3);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 11, 12, 21}));

    std::vector<int32_t> empty;
    EXPECT_EQ(SelectionSortIds(empty, byTens), -1);
    std::vector<int32_t> one = {5};
    SelectionSortIds(one, byTens);
    EXPECT_EQ(one, std::vector<int32_t>{5});
}

TEST(TroopOrderingTest, TroopsNotInPlaySortLastWhateverTheKey)
{
    auto game = ListGame();
    AddTroop(*game, 0, 1, 30).weaponId = 1;
    AddTroop(*game, 1, 0, 10);
    AddTroop(*game, 2, 2, 5);
    AddTroop(*game, 3, 1, 20).weaponId = 2;
    // Only slots 0 and 3 of country 0 have status 1. The others are a status of 0, a slot past the
    // count of 4, a status of 2, and country 9, which has no troops here.
    std::vector<int32_t> ids = {Ref(1), Ref(5), Ref(0), Ref(2), Ref(3), Ref(0, 9)};
    for (int key = 0; key < 10; ++key) {
        auto less = [&](const int32_t* a, const int32_t* b) { return CompareTroopListEntries(*game, key, a, b); };
        std::vector<int32_t> sorted = SortedSlots(ids, less);
        std::vector<int32_t> live(sorted.begin(), sorted.begin() + 2);
        // Which of the two live troops leads depends on the key, so they are put in slot order
        // before the comparison.
        std::sort(live.begin(), live.end());
        EXPECT_EQ(live, (std::vector<int32_t>{0, 3})) << "key " << key;
    }
    auto byNumber = [&](const int32_t* a, const int32_t* b) { return CompareTroopListEntries(*game, 0, a, b); };
    EXPECT_EQ(SortedSlots({Ref(0), Ref(3)}, byNumber), (std::vector<int32_t>{3, 0}));
}

TEST(TroopOrderingTest, KeysAndTheTroopNumberTieBreak)
{
    auto game = ListGame();
    TroopRecord& a = AddTroop(*game, 0, 1, 9);
    TroopRecord& b = AddTroop(*game, 1, 1, 4);
    TroopRecord& c = AddTroop(*game, 2, 1, 7);
    // Equal fuel leaves slots 0 and 1 to the troop number: 4 comes before 9, so ascending fuel
    // gives 2, 1, 0.
    a.fuel = b.fuel = 50;
    c.fuel = 10;
    a.weaponId = 1;
    b.weaponId = c.weaponId = 2;
    strcpy(a.name, "B隊");
    strcpy(b.name, "A隊");
    strcpy(c.name, "C隊");
    a.experience = 2500;   // rank 5
    b.experience = 199;    // rank 0
    c.experience = 200;    // rank 1
    // Slots 0 and 1 share column 3. Row 2 against 9 and troop number 4 against 9 both put slot 1
    // first, after slot 2 in column 1.
    a.col = 3;
    b.col = 3;
    a.row = 9;
    b.row = 2;
    c.col = 1;
    std::vector<int32_t> ids = {Ref(0), Ref(1), Ref(2)};
    // Key 4 is the one order here that does not end with slot 0; it follows the names A, B, C.
    struct Case { int key; std::vector<int32_t> slots; } cases[] = {
        {0, {1, 2, 0}}, {1, {1, 2, 0}}, {3, {2, 1, 0}}, {4, {1, 0, 2}},
        {5, {1, 2, 0}}, {7, {1, 2, 0}}, {9, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        auto less = [&](const int32_t* x, const int32_t* y) { return CompareTroopListEntries(*game, c.key, x, y); };
        EXPECT_EQ(SortedSlots(ids, less), c.slots) << "key " << c.key;
    }
}

TEST(TroopOrderingTest, StateCodes)
{
    // Having acted adds one to the housed, boarded, carrying and in-production codes, but alone it
    // gives 8. Production outranks housing: both flags together give 10, not 2.
    struct Case { uint16_t flags; int code; } cases[] = {
        {0, 0}, {TF_HOUSED, 2}, {TF_HOUSED | TF_ACTED, 3}, {TF_BOARDED, 4}, {TF_BOARDED | TF_ACTED, 5},
        {TF_CARRYING, 6}, {TF_CARRYING | TF_ACTED, 7}, {TF_ACTED, 8}, {TF_IN_PRODUCTION, 10},
        {TF_IN_PRODUCTION | TF_HOUSED, 10}, {TF_IN_PRODUCTION | TF_HOUSED | TF_ACTED, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTroopListStateCode(c.flags), c.code) << c.flags;
}

TEST(TroopOrderingTest, PoolEntriesWithEqualNamesHaveNoTieBreak)
{
    auto game = ListGame();
    game->campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
    game->campaign.poolCount = 3;
    for (int i = 0; i < 3; ++i) {
        game->campaign.pool[i].SetStatus(1);
        // Numbers fall as the index rises (10, 9, 8), so an order by number is the reverse of the
        // input and can be told from an untouched list.
        game->campaign.pool[i].troopNumber = static_cast<uint16_t>(10 - i);
        strcpy(game->campaign.pool[i].name, "同名");
        game->campaign.pool[i].fuel = 5;
    }
    // Pool ids are plain indexes, without the slot shift and country of the troop lists.
    std::vector<int32_t> ids = {0, 1, 2};
    auto byName = [&](const int32_t* a, const int32_t* b) { return CompareTroopPoolEntries(*game, 4, a, b); };
    // With all names equal the sort first swaps entry 2 to the front, giving 2, 1, 0, and then 0
    // ahead of 1, giving 2, 0, 1.
    SelectionSortIds(ids, byName);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 0, 1}));   // each time the later found one first
    auto byFuel = [&](const int32_t* a, const int32_t* b) { return CompareTroopPoolEntries(*game, 9, a, b); };
    ids = {0, 1, 2, 7};
    SelectionSortIds(ids, byFuel);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 1, 0, 7}));   // by troop number; index 7 is past the count
}

TEST(TroopOrderingTest, ProductionListKeys)
{
    auto game = ListGame();
    // Shares type 5 and size 3 with the tank, and its negative price must sort below the
    // infantry's 20 and the tank's 100.
    AddWeapon(*game, 3, 5, "Scout", 3, -10);
    std::vector<int32_t> ids = {3, 2, 1};
    struct Case { int key; std::vector<int32_t> order; } cases[] = {
        {0, {2, 1, 3}}, {2, {1, 3, 2}}, {3, {3, 2, 1}}, {4, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> sorted = ids;
        SelectionSortIds(sorted, [&](const int32_t* a, const int32_t* b) {
            return CompareProductionListEntries(*game, c.key, a, b);
        });
        EXPECT_EQ(sorted, c.order) << "key " << c.key;
    }
}

TEST(TroopOrderingTest, DestroyedTroopColumns)
{
    auto game = std::make_unique<VRHCGame>();
    game->troopTables.lostTroops[1].reset(new LostTroopRecord[LOST_TROOP_ENTRIES]());
    LostTroopRecord* lost = game->troopTables.lostTroops[1].get();
    lost[0] = {3, 40, "乙", 0, 5, 5, 0, 0};
    lost[1] = {4, 20, "甲", 0, 5, 5, 0, 0};
    lost[2] = {5, 30, "丙", 0, 2, 9, 0, 0};
    // Entry 3 was never filled and holds zeros, yet it is expected last in each column, where a
    // plain ascending order would put it first.
    std::vector<int32_t> ids = {Ref(3, 1), Ref(1, 1), Ref(0, 1), Ref(2, 1)};
    // Column 1 follows the second value of the records: 20, 30, 40 is entries 1, 2, 0. In column 2
    // entry 2 leads with 2, and the two fives put entry 0 before 1.
    struct Case { int column; std::vector<int32_t> slots; } cases[] = {
        {0, {0, 1, 2, 3}}, {1, {1, 2, 0, 3}}, {2, {2, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        auto less = [&](const int32_t* a, const int32_t* b) { return CompareDestroyedTroopEntries(*game, c.column, a, b); };
        EXPECT_EQ(SortedSlots(ids, less), c.slots) << "column " << c.column;
    }
}
