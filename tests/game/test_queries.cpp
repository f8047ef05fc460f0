// Game queries: relations (with civilians), troop counts, place names and targets, scenario texts
// and pictures, the production and troop lists with their sorts, and the troops of a loaded game
// measured against the weapon data.
#include "bitmap.h"
#include "fixture_game.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Small changes to the records of a FixtureGame are followed by a query, and the answer is
// compared with a table of expected values. The fixture is built anew for each test, so a test may
// overwrite counts, flags and records without putting them back. The production tests first build
// game.lists.production and then sort it in place, while the troop lists are built and sorted in
// one call. The last tests fill up or cut down troops to their weapon data and change copied
// weapons field by field to see which differences count.
class QueryTest : public testing::Test {
protected:
    TroopRecord& Troop(FixtureTroop troop) { return fixture.Troop(troop); }

    std::vector<int> TroopListSlots(int country) const
    {
        std::vector<int> slots;
        // The shift drops the low 16 bits, which hold the country, and leaves the slot.
        for (int32_t entry : game.lists.troops[country])
            slots.push_back(entry >> 16);
        return slots;
    }

    static ProductionTypeRecord ProductionType(std::initializer_list<int> ids)
    {
        ProductionTypeRecord type{};
        strcpy(type.name, "型");
        for (int id : ids)
            type.SetWeapon(id, true);
        return type;
    }

    // A copy of a catalogue weapon under another id.
    WeaponRecord& CopyWeapon(int from, int id)
    {
        WeaponRecord copy = fixture.Weapon(from);
        copy.id = static_cast<uint16_t>(id);
        // All copies share this number, so two copies of the same weapon differ from each other in
        // their id alone.
        copy.catalogueNumber = 7;
        return fixture.AddWeapon(copy);
    }

    FixtureGame fixture;
    // Bound to the member above, so fixture has to stay declared first: members are initialised in
    // the order of their declaration.
    VRHCGame& game = fixture.game;
};

// A whole 24-bit BMP file of 2 x 2 pixels.
std::vector<uint8_t> SmallBitmapFile()
{
    // 54 bytes are the 14-byte file header and the 40-byte info header. A row of two pixels takes
    // 6 bytes and is padded to 8, so two rows need 16.
    std::vector<uint8_t> file(54 + 16, 0);
    // memcpy is used because offsets such as 2 and 10 are not aligned for a 32-bit write. It
    // stores the bytes in the machine's order, which on Windows is the little-endian order of the
    // format.
    auto put32 = [&file](size_t offset, uint32_t value) { memcpy(&file[offset], &value, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    file[26] = 1;
    file[28] = 24;
    put32(34, 16);
    for (size_t i = 54; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 7);
    return file;
}

} // namespace

TEST_F(QueryTest, RelationsWithCiviliansAndPacts)
{
    // Exactly one of the three relations holds in each row. Country 8, the civilians, is allied
    // with itself alone, and numbers outside the range, -1 and 9, count as enemies.
    struct Case {
        int a;
        int b;
        bool allied;
        bool pact;
        bool enemy;
    } cases[] = {
        {8, 8, true, false, false},  {8, 0, false, false, true}, {0, 8, false, false, true},
        {3, 3, true, false, false},  {0, 2, true, false, false}, {2, 0, true, false, false},
        {1, 2, false, true, false},  {2, 1, false, true, false}, {0, 1, false, false, true},
        {-1, 0, false, false, true}, {9, 0, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game.IsAllied(c.a, c.b), c.allied) << c.a << "," << c.b;
        EXPECT_EQ(game.HasNonAggressionPact(c.a, c.b), c.pact) << c.a << "," << c.b;
        EXPECT_EQ(game.IsEnemy(c.a, c.b), c.enemy) << c.a << "," << c.b;
    }
    // All eight bits are set, one for each country from 0 to 7, so the refusal below cannot come
    // from a missing bit for a playing country.
    game.countryTables.countries[1].pactMask = 0xFF;
    EXPECT_FALSE(game.HasNonAggressionPact(1, 8));
    EXPECT_EQ(game.GetAllianceMask(8), 0);
    EXPECT_TRUE(game.IsTurnThreadFinished());
    EXPECT_EQ(VRHCGame::GetInfoPanelWidth(), 216);
}

TEST_F(QueryTest, TheCellObjectIndexIsTheOverlayWordAboveItsLowSixBits)
{
    int width = game.GetMapWidth();
    int height = game.GetMapHeight();
    struct Case {
        int col, row;
        uint16_t overlay;
        int index;
    } cases[] = {
        {0, 0, 0x0040, 1}, {3, 2, 0x00BF, 2}, {width - 1, height - 1, 0xFFFF, 1023}, {5, 5, 0x003F, 0},
    };
    // The index is the overlay divided by 64 without the remainder: 0x00BF is 191 and gives 2,
    // 0x003F is 63 and gives 0, and 0xFFFF gives the largest index, 1023.
    for (const Case& c : cases) {
        game.GetCell(c.col, c.row)->overlay = c.overlay;
        EXPECT_EQ(game.GetCellObjectIndex(c.col, c.row), c.index) << c.col << "," << c.row;
    }
    // Off the map the answer is 0, the same as for a cell whose upper bits are empty, so callers
    // cannot tell the two apart by the index.
    for (HexPoint off : {HexPoint{width, 0}, HexPoint{0, height}, HexPoint{-1, 0}})
        EXPECT_EQ(game.GetCellObjectIndex(off.col, off.row), 0) << off.col << "," << off.row;
}

// The two terrain classes of the computer player by terrain id, over the table's 56 ids and past it.
TEST_F(QueryTest, TerrainClassesByTerrainId)
{
    const std::vector<int> classA = {28, 29, 30, 39, 40};
    const std::vector<int> notClassB = {0, 5, 11, 12, 14, 15, 16, 23, 24, 26, 27, 29, 30, 54, 55};
    auto listed = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    MapCellRecord& cell = *game.GetCell(2, 2);
    // Cleared here and on the neighbours below, so that the terrain id is all that changes between
    // the checks.
    cell.overlay = 0;
    // The ids 56 and 57 lie past the table and must belong to neither class. Class A is given by
    // its members, class B by the ids left out of it.
    for (int id = 0; id <= 57; ++id) {
        cell.terrainId = static_cast<uint8_t>(id);
        EXPECT_EQ(game.HexHasTerrainClassA(2, 2), listed(classA, id)) << id;
        EXPECT_EQ(game.HexHasTerrainClassB(2, 2), id < 56 && !listed(notClassB, id)) << id;
    }
    // A neighbour of class B, and the hex itself not counted.
    cell.terrainId = 1;
    // Terrain 1 is in class B and terrain 0 is not. With all the neighbours at 0, a true answer
    // could come only from the centre hex, which must not count.
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = game.GetNeighbourHex(2, 2, direction);
        game.GetCell(next.col, next.row)->terrainId = 0;
        game.GetCell(next.col, next.row)->overlay = 0;
    }
    EXPECT_FALSE(game.HasNeighbourTerrainClassB(2, 2));
    HexPoint east = game.GetNeighbourHex(2, 2, DIR_E);
    game.GetCell(east.col, east.row)->terrainId = 1;
    EXPECT_TRUE(game.HasNeighbourTerrainClassB(2, 2));
    EXPECT_FALSE(game.HexHasTerrainClassB(-1, 0));
}

TEST_F(QueryTest, TroopCountsStopAtTheTroopCount)
{
    EXPECT_EQ(game.CountActiveTroops(0), 8);
    EXPECT_EQ(game.CountDeployedTroops(0), 8);
    Troop(FX_TRANSPORT).SetStatus(2);   // a reinforcement due next turn
    // The record is in use by its status but lies past the country's count, so the totals must
    // stay as they are.
    game.troopTables.troops[0].records[60].SetStatus(1);   // beyond the troop count
    EXPECT_EQ(game.CountActiveTroops(0), 8);
    EXPECT_EQ(game.CountDeployedTroops(0), 7);
    // The sum is 16. All eight troops have 17 members, and the transport with its single member is
    // no longer deployed.
    EXPECT_EQ(game.CountDeployedMembers(0), 4 + 4 + 2 + 1 + 2 + 2 + 1);
    EXPECT_EQ(game.CountActiveTroops(1), 3);
    EXPECT_EQ(game.CountActiveTroops(8), 0);
    EXPECT_EQ(game.CountDeployedMembers(8), 0);
    game.troopTables.troops[2].count = 5000;   // damaged data: never beyond the table
    EXPECT_EQ(game.CountActiveTroops(2), 1);

    struct Case {
        int country;
        int limit;
        int slots;
    } cases[] = {{0, 100, 100}, {0, 5000, TROOP_SLOTS}, {8, 0, 200}, {-1, 0, 200}};
    for (const Case& c : cases) {
        // The guard keeps the rows for 8 and -1 from writing outside the countries array. For
        // those two the query answers 200, while a real country's limit is used up to TROOP_SLOTS.
        if (c.country >= 0 && c.country < COUNTRY_COUNT)
            game.countryTables.countries[c.country].troopLimit = static_cast<uint16_t>(c.limit);
        EXPECT_EQ(game.GetTroopSlotCount(c.country), c.slots) << c.country;
    }
}

TEST_F(QueryTest, UnknownOrUnavailableWeaponsAreFound)
{
    EXPECT_TRUE(game.AreTroopWeaponsKnown());
    TroopRecord& stray = game.troopTables.troops[1].records[20];
    stray.SetStatus(1);
    stray.weaponId = 4999;
    // Slot 20 is looked at only when the count reaches past it, hence 21.
    game.troopTables.troops[1].count = 21;
    EXPECT_FALSE(game.AreTroopWeaponsKnown());
    stray.weaponId = FW_SUBMARINE;
    EXPECT_TRUE(game.AreTroopWeaponsKnown());
    // The weapon still exists but is not available, and that alone makes the answer false, just as
    // an unknown id does.
    fixture.Weapon(FW_SUBMARINE).available = 0;
    EXPECT_FALSE(game.AreTroopWeaponsKnown());
}

TEST_F(QueryTest, PlaceNamesFillTheFirstFreeSlot)
{
    EXPECT_EQ(game.GetPlaceNameCount(), 2);
    PlaceNameRecord place{};
    strcpy(place.name, "丘");
    game.map.placeNames[0].name[0] = '\0';
    EXPECT_FALSE(game.IsPlaceNameUsed(0));
    // The count stays 2 although slot 0 is now blank, so it is not a tally of the names in use. A
    // loop up to this count has to ask IsPlaceNameUsed for each slot.
    EXPECT_EQ(game.GetPlaceNameCount(), 2);
    EXPECT_EQ(game.AddPlaceName(place), 0);
    // Slot 0 was refilled just before and slot 1 was never blanked, so the next free slot is 2.
    // Once all the slots are taken, AddPlaceName answers -1.
    for (int i = 2; i < PLACE_NAME_SLOTS; ++i)
        ASSERT_EQ(game.AddPlaceName(place), i);
    EXPECT_EQ(game.AddPlaceName(place), -1);
    EXPECT_EQ(game.GetPlaceNameCount(), PLACE_NAME_SLOTS);
    EXPECT_FALSE(game.IsPlaceNameUsed(PLACE_NAME_SLOTS));
    game.ClearPlaceNames();
    EXPECT_EQ(game.GetPlaceNameCount(), 0);
}

TEST_F(QueryTest, TargetHexesOfTheBriefing)
{
    Troop(FX_HEADQUARTERS).conditionFlags = TCF_TRANSPORT_TARGET;
    Troop(FX_HEADQUARTERS).transportTarget[0] = 9;
    Troop(FX_HEADQUARTERS).transportTarget[1] = 10;
    Troop(FX_ENEMY_TANK).conditionFlags = TCF_CONDITION_A;
    Troop(FX_ALLY_INFANTRY).conditionFlags = TCF_CONDITION_B;
    // The mark is set but no troop is in the slot, so a collection that looked at the flags alone
    // would return one hex too many.
    game.troopTables.troops[1].records[40].conditionFlags = TCF_CONDITION_A;   // an empty slot
    std::vector<HexPoint> hexes;
    game.CollectTargetHexes(hexes);
    // The vectors are compared element by element, so the order of collection counts too. The
    // transport target (9, 10) is absent because it belongs to the other query.
    const std::vector<HexPoint> expected = {{3, 3}, {4, 2}, {8, 3}, {4, 6}};
    EXPECT_EQ(hexes, expected);
    hexes.clear();
    game.CollectTransportTargetHexes(hexes);
    EXPECT_EQ(hexes, (std::vector<HexPoint>{HexPoint{9, 10}}));
}

TEST_F(QueryTest, ScenarioTextsAreAlwaysTerminated)
{
    EXPECT_FALSE(game.HasScenarioText());
    // Filling every byte leaves no terminator anywhere, so the ones found in the copy must come
    // from CopyScenarioText.
    memset(game.scenario.text.bytes, 'A', sizeof game.scenario.text.bytes);
    EXPECT_TRUE(game.HasScenarioText());
    auto copy = std::make_unique<ScenarioTextRecord>();
    game.CopyScenarioText(*copy);
    // The sizes of the nine text fields in record order, 16060 bytes together; what follows them
    // in the record is not text.
    const int lengths[] = {24, 42, 4802, 62, 4802, 562, 902, 62, 4802};
    const char* field = reinterpret_cast<const char*>(copy->bytes);
    for (int length : lengths) {
        // The last byte of each field becomes the terminator, so a full field loses one character:
        // 24 bytes hold 23.
        EXPECT_EQ(strnlen(field, static_cast<size_t>(length)), static_cast<size_t>(length - 1)) << length;
        field += length;
    }
    EXPECT_EQ(copy->bytes[sizeof copy->bytes - 1], 'A');   // the layout bytes are copied as they are
    EXPECT_EQ(game.scenario.text.bytes[23], 'A');           // the game's own record is left alone

    memset(game.scenario.text.bytes, 0, sizeof game.scenario.text.bytes);
    // The offset adds up the six fields before it, 10294 bytes. A single character in any one
    // field should be enough, so a check of the first field alone would fail here.
    game.scenario.text.bytes[24 + 42 + 4802 + 62 + 4802 + 562] = 'B';   // the seventh field
    EXPECT_TRUE(game.HasScenarioText());
}

TEST_F(QueryTest, ScenarioPicturesAreMadeOnlyFromReadablePictures)
{
    EXPECT_EQ(game.CreateBriefingImage(), nullptr);
    // The signature is right but the data ends after five bytes, so a look at the first two bytes
    // is not enough to accept a picture.
    game.scenario.pictures[1] = {'B', 'M', 1, 2, 3};
    EXPECT_EQ(game.CreateResultImage(), nullptr);
    game.scenario.pictures[0] = SmallBitmapFile();
    // The caller owns the image it gets, so it is held in a unique_ptr. Picture 0 serves the
    // briefing and picture 1 the result.
    std::unique_ptr<qfCBitmap> picture(game.CreateBriefingImage());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize().cx, 2);
    EXPECT_EQ(picture->GetSize().cy, 2);
}

TEST_F(QueryTest, ProductionListsByType)
{
    CopyWeapon(FW_INFANTRY, 10001);   // a user weapon
    game.catalogue.productionTypes.push_back(ProductionType({FW_INFANTRY, FW_TANK, FW_MISSILE}));
    game.catalogue.productionTypes.push_back(ProductionType({FW_FIGHTER}));
    game.catalogue.userProductionTypes.push_back(ProductionType({FW_HELICOPTER, 10001, 4000}));
    // Number 0 lists all types, 1 and up the catalogue's types, and 150 and up the user's types. A
    // number past the end of either group, here 3 and 151, gives an empty list. Ids a type names
    // are still filtered: the missile drops out of type 1, and 4000, which has no weapon, out of
    // type 150.
    struct Case {
        int number;
        bool running;
        std::vector<int32_t> ids;
    } cases[] = {
        {0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 10001}},   // no warhead, no slow form
        {0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15}},
        {1, false, {FW_INFANTRY, FW_TANK}},
        {2, false, {FW_FIGHTER}},
        {3, false, {}},
        {150, false, {FW_HELICOPTER, 10001}},
        {151, false, {}},
    };
    for (const Case& c : cases) {
        // While a game runs, user weapon 10001 is left out of the full list, the one difference
        // between the first two rows.
        game.turn.gameRunning = c.running ? 1 : 0;
        game.BuildProductionList(c.number);
        EXPECT_EQ(game.lists.production, c.ids) << c.number;
        EXPECT_EQ(game.lists.productionType, c.number);
    }
    game.turn.gameRunning = 0;
    fixture.Weapon(FW_HEADQUARTERS).available = 0;
    game.BuildProductionList(0);
    EXPECT_EQ(std::count(game.lists.production.begin(), game.lists.production.end(), FW_HEADQUARTERS), 0);
}

TEST_F(QueryTest, ProductionListSortKeys)
{
    game.BuildProductionList(0);
    const std::vector<int32_t> built = game.lists.production;
    struct Case {
        int key;
        std::vector<int32_t> ids;
    } cases[] = {
        {0, {3, 13, 12, 4, 1, 2, 15, 7, 11, 8, 5, 9, 6}},   // weapon type
        {2, {5, 6, 8, 9, 12, 3, 4, 7, 13, 15, 1, 2, 11}},   // unit size, then catalogue number
        {3, {1, 7, 11, 15, 5, 8, 4, 12, 9, 13, 2, 3, 6}},   // unit size x price
        {4, built},                                         // the order stays
    };
    for (const Case& c : cases) {
        // The sort works in place, so each row starts again from the built order; otherwise the
        // ties of one key would depend on the key before it.
        game.lists.production = built;
        game.SortProductionList(c.key, false);
        EXPECT_EQ(game.lists.production, c.ids) << c.key;
        EXPECT_EQ(game.lists.productionSortKey, c.key);
    }
    game.lists.production = built;
    // An unknown key leaves the order alone but is still stored as the current key.
    game.SortProductionList(9, false);
    EXPECT_EQ(game.lists.production, built);
    EXPECT_EQ(game.lists.productionSortKey, 9);
    // The second argument turns the present order round instead of sorting by the key: the result
    // is the built list backwards, not the weapon types backwards, and a second call restores it.
    game.SortProductionList(0, true);
    EXPECT_EQ(game.lists.production, std::vector<int32_t>(built.rbegin(), built.rend()));
    game.SortProductionList(0, true);
    EXPECT_EQ(game.lists.production, built);
}

TEST_F(QueryTest, TroopListsSortTheTroopsInPlayFirst)
{
    // The numbers fall as the slots rise, slot 0 gets 100 and slot 7 gets 93, so a sort by number
    // cannot be mistaken for the plain slot order.
    for (int slot = 0; slot < 8; ++slot)
        game.GetTroop(0, slot)->troopNumber = static_cast<uint16_t>(100 - slot);
    game.BuildSortedTroopList(0, 0, false);
    // The list has an entry for each of the 100 slots, not just for the eight troops in play.
    ASSERT_EQ(game.lists.troops[0].size(), 100u);
    std::vector<int> slots = TroopListSlots(0);
    EXPECT_EQ(std::vector<int>(slots.begin(), slots.begin() + 8), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(game.lists.troops[0][0] & 0xFFFF, 0);

    // Members 4, 4, 2, 1, 1, 2, 2, 1 by slot; ties by troop number.
    game.BuildSortedTroopList(0, 6, false);
    slots = TroopListSlots(0);
    // Slots 7, 4 and 3 have one member and the numbers 93, 96 and 97, so they come first in that
    // order. Slots 6, 5 and 2 with two members follow, then 1 and 0 with four.
    const std::vector<int> byMembers = {7, 4, 3, 6, 5, 2, 1, 0};
    EXPECT_EQ(std::vector<int>(slots.begin(), slots.begin() + 8), byMembers);
    // Kept for comparison, because the reversed sort may turn round only the troops in play and
    // must leave the empty slots behind them untouched.
    const std::vector<int> rest(slots.begin() + 8, slots.end());

    game.BuildSortedTroopList(0, 6, true);
    slots = TroopListSlots(0);
    EXPECT_EQ(std::vector<int>(slots.begin(), slots.begin() + 8), std::vector<int>(byMembers.rbegin(), byMembers.rend()));
    EXPECT_EQ(std::vector<int>(slots.begin() + 8, slots.end()), rest);

    // A reinforcement is not in play: it sorts behind and stays out of the reversed run.
    Troop(FX_TRANSPORT).SetStatus(2);
    game.BuildSortedTroopList(0, 6, true);
    slots = TroopListSlots(0);
    // Slot 3, the transport, is missing from the run, and the other seven keep the reversed order
    // from before.
    EXPECT_EQ(std::vector<int>(slots.begin(), slots.begin() + 7), (std::vector<int>{0, 1, 2, 5, 6, 4, 7}));

    game.BuildSortedTroopList(8, 0, false);
    EXPECT_EQ(game.lists.troops[8].size(), 200u);
    // A recognisable entry in a neighbouring list. The calls for 9 and -1 have no list to fill,
    // and this one must not change in their place.
    game.lists.troops[1] = {5};
    game.BuildSortedTroopList(9, 0, false);
    game.BuildSortedTroopList(-1, 0, false);
    EXPECT_EQ(game.lists.troops[1], std::vector<int32_t>{5});
}

TEST_F(QueryTest, RestoringTroopsToFullStrength)
{
    TroopRecord& tank = Troop(FX_TANK);
    // Restoring fills the members that are left and does not bring back lost ones: 5 and 7 rise to
    // 20, while the zero at index 2 stays. The 9 at index 5 is cleared, so three members remain
    // and memberLimit becomes 3.
    const uint8_t damaged[TROOP_MEMBERS] = {5, 20, 0, 7, 0, 9};
    memcpy(tank.members, damaged, sizeof damaged);
    tank.ammunition[0] = 1;
    tank.fuel = 2;
    TroopRecord& gun = fixture.PlaceTroop(0, 20, FW_TRANSFORMER, 1, 1);
    gun.ammunition[0] = 0;
    game.troopTables.troops[0].records[30].SetStatus(1);
    game.troopTables.troops[0].records[30].weaponId = 4999;   // no weapon: left alone
    game.troopTables.troops[0].records[30].members[9] = 3;
    // The count has to reach past slot 30, or the troop without a weapon would be skipped for its
    // position and prove nothing.
    game.troopTables.troops[0].count = 31;

    game.RestoreTroopsToFull();
    // The elements not listed are zero, so comparing the whole array also shows that the member at
    // index 5 was cleared.
    const uint8_t full[TROOP_MEMBERS] = {20, 20, 0, 20};
    EXPECT_EQ(memcmp(tank.members, full, sizeof full), 0);
    EXPECT_EQ(tank.memberLimit, 3);
    EXPECT_EQ(tank.ammunition[0], 8);
    EXPECT_EQ(tank.fuel, 40);
    EXPECT_EQ(gun.ammunition[0], 6);
    EXPECT_EQ(game.troopTables.troops[0].records[30].members[9], 3);
}

TEST_F(QueryTest, ClampingTroopsToTheWeaponData)
{
    TroopRecord& tank = Troop(FX_TANK);
    // Each value is pushed over its limit on purpose: strength 25 has to drop to 20 and fuel 300
    // to 40. The member at index 6 and the ammunition at index 2 have no place in this weapon and
    // must become 0.
    tank.members[0] = 25;
    tank.members[6] = 5;
    tank.ammunition[0] = 50;
    tank.ammunition[2] = 3;
    tank.fuel = 300;
    TroopRecord& gun = fixture.PlaceTroop(0, 20, FW_TRANSFORMER, 1, 1);
    // Each ammunition slot has its own limit, so the same 9 is cut to 6 in the first and to 5 in
    // the second.
    gun.ammunition[0] = 9;
    gun.ammunition[1] = 9;
    gun.fuel = 50;
    TroopRecord& infantry = Troop(FX_INFANTRY);
    infantry.ammunition[0] = 3;
    infantry.fuel = 4;

    game.ClampTroopsToWeaponData();
    EXPECT_EQ(tank.members[0], 20);
    EXPECT_EQ(tank.members[6], 0);
    EXPECT_EQ(tank.ammunition[0], 8);
    EXPECT_EQ(tank.ammunition[2], 0);
    EXPECT_EQ(tank.fuel, 40);
    EXPECT_EQ(gun.ammunition[0], 6);   // the form's larger value
    EXPECT_EQ(gun.ammunition[1], 5);
    EXPECT_EQ(gun.fuel, 20);
    EXPECT_EQ(infantry.ammunition[0], 3);   // nothing is raised
    EXPECT_EQ(infantry.fuel, 4);
}

TEST_F(QueryTest, SameWeaponDataIgnoresIdsButNothingElse)
{
    WeaponRecord& copy = CopyWeapon(FW_TANK, 5001);
    EXPECT_TRUE(game.IsSameWeaponData(FW_TANK, 5001));
    copy.price += 1;
    EXPECT_FALSE(game.IsSameWeaponData(FW_TANK, 5001));
    // Put back, so that the checks below depend on the armament alone.
    copy.price -= 1;

    // An armament of its own with the same data, and a sub-name that agrees over the shorter length.
    ArmamentRecord cannon = fixture.Armament(FA_CANNON);
    strcpy(cannon.subName, "AB");
    // The two armaments now differ in this id as well, and the weapons must still compare as
    // equal.
    cannon.missileWeaponId = 77;
    ArmamentRecord& carried = fixture.AddArmament(20001, cannon);
    // The copy now refers to another armament id than the tank. The comparison therefore has to
    // follow the ids to the armament records and compare their data.
    copy.slots[0].armamentId = 20001;
    strcpy(copy.slots[0].subName, "AB");
    strcpy(fixture.Weapon(FW_TANK).slots[0].subName, "A");
    // Over the shorter length, one character, "AB" and "A" agree. The \"B\" set further down
    // differs in that first character and breaks the match.
    strcpy(fixture.Armament(FA_CANNON).subName, "A");
    EXPECT_TRUE(game.IsSameWeaponData(FW_TANK, 5001));
    carried.range = 3;
    EXPECT_FALSE(game.IsSameWeaponData(FW_TANK, 5001));
    // The range is restored first, so that the next refusal can come only from the sub-name.
    carried.range = fixture.Armament(FA_CANNON).range;
    strcpy(copy.slots[0].subName, "B");
    EXPECT_FALSE(game.IsSameWeaponData(FW_TANK, 5001));
    EXPECT_FALSE(game.IsSameWeaponData(FW_TANK, 4999));
}

TEST_F(QueryTest, IdenticalUserWeaponsMatchWithTheirForms)
{
    CopyWeapon(FW_INFANTRY, 10001);
    CopyWeapon(FW_TANK, 5001);
    // The answer 0 means no match. Neither weapon 10001 itself nor the catalogue infantry it was
    // copied from is returned, and the tank copy 5001 has other data.
    EXPECT_EQ(game.FindIdenticalUserWeapon(10001), 0);
    CopyWeapon(FW_INFANTRY, 5002);
    EXPECT_EQ(game.FindIdenticalUserWeapon(10001), 5002);

    CopyWeapon(FW_TRANSFORMER, 10002);
    WeaponRecord& formless = CopyWeapon(FW_TRANSFORMER, 5003);
    // Without its form this copy no longer equals 10002, although the rest of its data does. Copy
    // 5004 keeps the form and is found.
    formless.transformForm = 0;
    EXPECT_EQ(game.FindIdenticalUserWeapon(10002), 0);
    CopyWeapon(FW_TRANSFORMER, 5004);
    EXPECT_EQ(game.FindIdenticalUserWeapon(10002), 5004);
    EXPECT_EQ(game.FindIdenticalUserWeapon(4999), 0);
}
