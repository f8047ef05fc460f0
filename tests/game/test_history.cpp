// The history store: growth, the history file and its refusals, the text line of every kind, and
// appending on one thread while another reads.
#include "combat_pair.h"
#include "error.h"
#include "file.h"
#include "fixture_game.h"
#include "history.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// Exercises a store that keeps 96-byte records in the order they were appended, saves them behind
// an eight-byte header and turns a record into a line of text. The early tests use a bare
// HistoryStore with patterned records, so that lost or shifted bytes show up in a comparison. The
// later ones add a fixture game: an adder packs a record from it, GetRecord copies the record out,
// and FormatHistoryLine consults the game again for names and visibility.
HistoryRecord NumberedRecord(int number)
{
    // The zero fill matters because whole records are compared with memcmp: a field not set here
    // must hold the same bytes in both copies.
    HistoryRecord record{};
    record.kind = static_cast<uint8_t>(number % HISTORY_KIND_COUNT);
    record.turn = static_cast<uint16_t>(number);
    // The product outgrows 16 bits from number 9 on (9 x 7919 = 71271), so the upper half of the
    // value is tested too.
    record.value = static_cast<uint32_t>(number * 7919);
    std::memset(record.name0, 'a' + number % 26, sizeof(record.name0));
    return record;
}

std::string HeaderBytes(int32_t size, int32_t count)
{
    int32_t header[2] = {size, count};
    return std::string(reinterpret_cast<const char*>(header), sizeof(header));
}

// Records of storedSize bytes each: byte i of record r holds (r + i) & 0xFF.
std::string StoredRecords(int storedSize, int count)
{
    std::string bytes;
    // The shift by one per record exposes a wrong record start: with 120 stored bytes, record 1
    // begins with 1, while a reader stepping by 96 would find 96 there. A stored size of 0 gives
    // no bytes.
    for (int record = 0; record < count; ++record)
        for (int i = 0; i < storedSize; ++i)
            bytes.push_back(static_cast<char>((record + i) & 0xFF));
    return bytes;
}

void LoadFile(HistoryStore& store, const TempDir& dir, const std::string& bytes)
{
    dir.Write("history.dat", bytes);
    qfCFile file(dir.File("history.dat").c_str(), FM_READ);
    store.Load(file);
}

// True needs both a thrown qfCError and the code FE_READ. A successful load and an error with
// another code both give false, so a refusal for the wrong reason fails the test.
bool LoadIsRefused(HistoryStore& store, const TempDir& dir, const std::string& bytes)
{
    try {
        LoadFile(store, dir, bytes);
    } catch (qfCError* error) {
        // The error is thrown as a pointer and belongs to this handler, so its code is copied out
        // before the object is deleted.
        int code = error->GetCode();
        delete error;
        return code == FE_READ;
    }
    return false;
}

} // namespace

TEST(HistoryStoreTest, GrowsByAThousandAndKeepsEveryRecord)
{
    HistoryStore store;
    EXPECT_EQ(store.GetCapacity(), 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(store.Append(NumberedRecord(i)), i + 1);
    EXPECT_EQ(store.GetCapacity(), 1000);
    EXPECT_EQ(store.Append(NumberedRecord(1000)), 1001);
    EXPECT_EQ(store.GetCapacity(), 2000);
    for (int i = 0; i <= 1000; ++i) {
        HistoryRecord record{};
        ASSERT_TRUE(store.GetRecord(i, record));
        HistoryRecord expected = NumberedRecord(i);
        ASSERT_EQ(std::memcmp(&record, &expected, sizeof(record)), 0) << i;
    }
    HistoryRecord outside{};
    // The bound is the count, not the capacity: 1001 is refused although there is storage for
    // 2000.
    EXPECT_FALSE(store.GetRecord(1001, outside));
    EXPECT_FALSE(store.GetRecord(-1, outside));
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_FALSE(store.GetRecord(0, outside));
    EXPECT_EQ(store.Append(NumberedRecord(5)), 1);
}

TEST(HistoryStoreTest, SavesAndLoadsTheHistoryFile)
{
    TempDir dir;
    HistoryStore store;
    {
        // The inner block ends the file object's life before dir.Read opens the same file, so the
        // written bytes are complete by then.
        qfCFile file(dir.File("empty.dat").c_str(), FM_CREATE);
        store.Save(file);
    }
    EXPECT_EQ(dir.Read("empty.dat"), HeaderBytes(96, 0));

    for (int i = 0; i < 3; ++i)
        store.Append(NumberedRecord(i));
    {
        qfCFile file(dir.File("three.dat").c_str(), FM_CREATE);
        store.Save(file);
    }
    std::string saved = dir.Read("three.dat");
    ASSERT_EQ(saved.size(), 8u + 3 * 96);
    EXPECT_EQ(saved.substr(0, 8), HeaderBytes(96, 3));

    HistoryStore loaded;
    LoadFile(loaded, dir, saved);
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetCapacity(), 1000);
    HistoryRecord record{};
    ASSERT_TRUE(loaded.GetRecord(2, record));
    HistoryRecord expected = NumberedRecord(2);
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof(record)), 0);
}

TEST(HistoryStoreTest, OtherRecordSizesAreCutOrZeroFilled)
{
    TempDir dir;
    // The header's record size is the step through the file, but at most 96 bytes of a record are
    // taken. With 120 stored, record 1 starts at offset 8 + 120 = 128; with 80 stored, bytes 80 to
    // 95 read zero. Size 0 still yields two records.
    struct Case {
        int storedSize;
        int kept;   // bytes of each record taken from the file; the rest reads zero
    } cases[] = {{80, 80}, {120, 96}, {0, 0}};
    for (const Case& c : cases) {
        HistoryStore store;
        LoadFile(store, dir, HeaderBytes(c.storedSize, 2) + StoredRecords(c.storedSize, 2));
        ASSERT_EQ(store.GetCount(), 2) << c.storedSize;
        for (int r = 0; r < 2; ++r) {
            HistoryRecord record{};
            ASSERT_TRUE(store.GetRecord(r, record));
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
            for (int i = 0; i < 96; ++i)
                ASSERT_EQ(bytes[i], i < c.kept ? (r + i) & 0xFF : 0) << c.storedSize << " record " << r << " byte " << i;
        }
    }
}

TEST(HistoryStoreTest, ADamagedFileIsRefusedAndLeavesTheStoreEmpty)
{
    TempDir dir;
    // A refusal comes from a short file, a negative number or a total that is too large. 1 << 20
    // times 4096 is 2^32, which would wrap to 0 in 32 bits, so the limit must be tested without a
    // 32-bit product.
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"two records stored, two counted", HeaderBytes(96, 2) + StoredRecords(96, 2), false},
        {"two records stored, three counted", HeaderBytes(96, 3) + StoredRecords(96, 2), true},
        {"record size 0, count 0", HeaderBytes(0, 0), false},
        {"negative record size", HeaderBytes(-1, 1) + StoredRecords(96, 1), true},
        {"negative count", HeaderBytes(96, -1), true},
        {"the most records 2^31 bytes hold", HeaderBytes(96, HistoryStore::MAX_RECORDS), true},
        {"records beyond 2^31 bytes", HeaderBytes(96, HistoryStore::MAX_RECORDS + 1), true},
        {"stored records beyond 2^31 bytes", HeaderBytes(1 << 20, 4096), true},
        {"a cut header", std::string(6, '\0'), true},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        // One record beforehand makes the later emptiness meaningful: a refused load must drop
        // what the store already held.
        store.Append(NumberedRecord(1));
        EXPECT_EQ(LoadIsRefused(store, dir, c.bytes), c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(store.GetCount(), 0) << c.what;
            EXPECT_EQ(store.GetCapacity(), 0) << c.what;
        }
    }
}

namespace {

class HistoryLineTest : public testing::Test {
protected:
    HistoryLineTest()
    {
        game.turn.state.turn = 12;
        game.turn.state.viewpointCountry = 0;
        fixture.PlaceTroop(0, 20, FW_TRANSFORMER, 1, 1);
    }

    HistoryStore& Store() { return store; }

    // Formats the newest record against the game as it stands at the call. On an empty store the
    // index is -1: the test is marked failed and a zeroed record is formatted.
    std::string LastLine()
    {
        HistoryRecord record{};
        EXPECT_TRUE(Store().GetRecord(Store().GetCount() - 1, record));
        std::string line;
        FormatHistoryLine(game, record, line);
        return line;
    }

    // side 0 the attacker, side 1 the defender, each with its members after the fight.
    CombatPairRecord Fight(FixtureTroop attacker, FixtureTroop defender, std::initializer_list<int> attackerAfter,
                           std::initializer_list<int> defenderAfter)
    {
        // No fight is worked out here. Both sides are named first, then their members are
        // snapshotted, and the given lists are written in as the state afterwards.
        CombatPairRecord pair{};
        const TroopRecord& from = fixture.Troop(attacker);
        pair.SetAttacker(game, attacker.country, attacker.slot, from.col, from.row, 0);
        pair.SetDefender(game, defender.country, defender.slot);
        pair.SnapshotMembers(game, 0);
        pair.SnapshotMembers(game, 1);
        int member = 0;
        // One number per member, in member order; 0 stands for a lost member, so {10, 10, 0, 0} is
        // later printed as two left. Members beyond the list keep what the pair holds.
        for (int after : attackerAfter)
            pair.sides[0].membersAfter[member++] = static_cast<int16_t>(after);
        member = 0;
        for (int after : defenderAfter)
            pair.sides[1].membersAfter[member++] = static_cast<int16_t>(after);
        return pair;
    }

    CombatPairRecord GroundStrike(int col, int row)
    {
        CombatPairRecord pair = Fight(FX_INFANTRY, FX_ENEMY_INFANTRY, {10, 10, 10, 10}, {});
        // Replaces the enemy troop that Fight put on side 1 with a map point. The column sits in
        // the low byte, the row above it: (8,2) gives 8 + 2 x 256 = 520.
        pair.SetSide(game, 1, GROUND_POINT_TARGET, col | row << 8);
        return pair;
    }

    // Declared before game, which is a reference into it: members are built in declaration order.
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    HistoryStore store;
};

} // namespace

TEST_F(HistoryLineTest, EveryKindHasItsLine)
{
    const int I = FX_INFANTRY.slot;
    HistoryStore& h = Store();
    // The two launch cases print these as missiles left, 3 for the infantry and 2 for the city.
    fixture.Troop(FX_INFANTRY).ammunition[1] = 3;
    game.map.buildings[FB_CITY].launchesLeft = 2;
    // Building owners are passed as country + 1: 2 prints RED and 0 the neutral name. In the
    // fights the figures are members left, so 4 → 3 means one member reached 0.
    struct Case {
        // Called later, in table order. Two cases have no adder for their kind: they copy record
        // 0, left by the first case, and change its kind, so that case has to stay first.
        std::function<void()> add;
        const char* line;
    } cases[] = {
        {[&] { h.AddProductionDone(game, 0, I); }, "012,002.002,生産完了,[B]歩兵,"},
        {[&] { h.AddBuildingRestore(game, 0, I, 8, 5, 10, 2, FT_CITY); }, "012,002.002,修復実行,[B]歩兵,RED都市耐久度 5 → 8"},
        {[&] { h.AddBuildingRestore(game, 0, I, 10, 5, 10, 2, FT_CITY); }, "012,002.002,修復完了,[B]歩兵,RED都市耐久度 5 → 10"},
        {[&] { h.AddTransform(game, 0, 20, FW_TRANSFORMER_FORM); }, "012,001.001,変形完了,[B]牽引砲 → [B]牽引砲,"},
        {[&] { h.AddOccupation(game, 0, I, 3, 5, 2, FT_CITY); }, "012,002.002,占領実行,[B]歩兵,RED都市 5 → 3"},
        {[&] { h.AddOccupation(game, 0, I, 0, 5, 2, FT_CITY); }, "012,002.002,占領完了,[B]歩兵,RED都市 → BLUE都市"},
        {[&] { h.AddSupply(game, 0, I, 1); }, "012,002.002,補給完了,[B]歩兵,"},
        {[&] { h.AddSupply(game, 0, I, 0); }, "012,002.002,補給不可,[B]歩兵,軍資金不足"},
        {[&] { h.AddRefill(game, 0, I, 2); }, "012,002.002,補充完了,[B]歩兵,機数 2 → 4"},
        {[&] { h.AddPackExchange(game, 0, I, 1, 0); }, "012,002.002,交換完了,[B]歩兵,PACK1 → PACK2"},
        {[&] { h.AddPackExchange(game, 0, I, 1, 1); }, "012,002.002,交換不可,[B]歩兵,"},
        {[&] { h.AddMerge(game, 0, I, 3); }, "012,002.002,合流完了,[B]歩兵,合流後機数 4  合流元残機数 3"},
        {[&] { h.AddMerge(game, 0, I, -1); }, "012,002.002,合流失敗,[B]歩兵,"},
        {[&] { h.AddTroopSplit(game, 0, I, 2); }, "012,002.002,分散完了,[B]歩兵,分散後機数 4  分散元残機数 2"},
        {[&] { h.AddTroopSplit(game, 0, I, -1); }, "012,002.002,分散失敗,[B]歩兵,"},
        {[&] { h.AddCampBuilt(game, 0, I); }, "012,002.002,設営完了,[B]歩兵,"},
        {[&] { h.AddBridgeBuilt(game, 0, I); }, "012,002.002,架橋完了,[B]歩兵,"},
        {[&] { h.AddSelfDestruct(game, Fight(FX_INFANTRY, FX_ENEMY_INFANTRY, {0, 0, 0, 0}, {10, 10, 0, 0})); },
         "012,007.004,自爆　　,[B]歩兵 -> [R]歩兵,[B]歩兵 4 →  0  [R]歩兵 4 →  2"},
        {[&] { h.AddBuildingDestroyed(game, 0, I, 6, 10, 2, FT_CITY); }, "012,002.002,破壊実行,[B]歩兵,RED都市耐久度 10 → 6"},
        {[&] { h.AddBuildingDestroyed(game, 0, I, 0, 10, 0, FT_CITY); }, "012,002.002,破壊完了,[B]歩兵,中立都市耐久度 10 → 0"},
        {[&] { h.AddJamming(game, 0, I); }, "012,002.002,妨害開始,[B]歩兵,"},
        {[&] { h.AddCombat(game, Fight(FX_INFANTRY, FX_ENEMY_INFANTRY, {10, 10, 10, 0}, {10, 10, 0, 0}), 0, 0); },
         "012,007.004,戦闘発生,[B]歩兵 vs [R]歩兵,[B]歩兵 4 →  3  [R]歩兵 4 →  2"},
        {[&] { h.AddCombat(game, Fight(FX_INFANTRY, FX_ENEMY_INFANTRY, {10, 10, 10, 0}, {10, 10, 0, 0}), 1, 0); },
         "012,007.004,戦闘発生,[B]歩兵 → [R]歩兵,[R]歩兵 4 →  2"},
        {[&] { h.AddCombat(game, Fight(FX_CARRIER, FX_SUBMARINE, {80}, {25}), 0, 1); },
         "012,013.007,誤射発生,[B]空母 vs [R]潜水艦,[B]空母 1 →  1 (80 → 80)  [R]潜水艦 1 →  1 (40 → 25)"},
        {[&] { h.AddMineSweep(game, 0, I, 5, 6, 1); }, "012,005.006,機雷掃海,[B]歩兵,掃海完了"},
        {[&] { h.AddMineSweep(game, 0, I, 5, 6, 0); }, "012,005.006,機雷掃海,[B]歩兵,未確認"},
        {[&] { h.AddDisband(game, 0, I); }, "012,002.002,部隊解散,[B]歩兵,"},
        {[&] { h.AddSeaMineHit(game, 0, FX_CARRIER.slot, 12, 5, 1, 1, 80, 50); }, "012,012.005,機雷作動,[B]空母, 1 →  1 (80 → 50)"},
        {[&] { h.AddMissileLaunch(game, 0, I, 8, 2, 1); }, "012,002.002,ﾐｻｲﾙ発射,[B]歩兵 → RED都市  8,  2,残ミサイル数 3"},
        {[&] { h.AddMissileLaunch(game, 8, FB_CITY, 1, 1, 0); }, "012,003.003,ﾐｻｲﾙ発射,BLUE都市 → 平地  1,  1,残ミサイル数 2"},
        {[&] { h.AddLandMineHit(game, 0, I, 2, 3, 4, 3, 40, 28); }, "012,002.003,地雷作動,[B]歩兵, 4 →  3"},
        {[&] { h.AddCrash(game, 0, I); }, "012,002.002,燃料切れ,[B]歩兵,墜落"},
        {[&] { h.AddFuelEmpty(game, 0, I); }, "012,002.002,燃料切れ,[B]歩兵,燃料残 0"},
        {[&] { HistoryRecord started{}; h.GetRecord(0, started); started.kind = HK_PROD_START; h.Append(started); },
         "012,002.002,生産開始,[B]歩兵,"},
        {[&] { h.AddReinforcement(game, 0, I); }, "012,002.002,増援登場,[B]歩兵,"},
        {[&] { h.AddRepair(game, 0, I, 30); }, "012,002.002,修理完了,[B]歩兵,耐久度 30 → 40"},
        {[&] { h.AddRoadBuilt(game, 0, I, 1, 2); }, "012,002.002,道路施設,[B]歩兵,  1.  2 →   2.  2"},
        {[&] { h.AddBuildingReinforce(game, 0, I, 12, 10, 12, 2, FT_CITY); }, "012,002.002,補強完了,[B]歩兵,RED都市耐久度 10 → 12"},
        {[&] { h.AddGroundAttack(game, GroundStrike(8, 2), 0); },
         "012,002.002,地上攻撃,[B]歩兵 → RED都市  8,  2,[B]歩兵  4 →  4  Unknwon? → ?"},
        {[&] { h.AddMineRemoval(game, 0, I, 2, 3, 1); }, "012,002.003,地雷除去,[B]歩兵,除去完了"},
        {[&] { h.AddGroundAttack(game, GroundStrike(1, 1), 1); },
         "012,002.002,誤射発生,[B]歩兵 → 平地  1,  1,[B]歩兵  4 →  4  Unknwon? → ?"},
        {[&] { h.AddTransportDone(game, 0, FX_TRANSPORT.slot, 0, I, 4, 11, 6); }, "012,011.006,輸送完了,[B]輸送艦,[B]歩兵 4"},
        {[&] { HistoryRecord later{}; h.GetRecord(0, later); later.kind = 40; h.Append(later); }, "012,002.002,,"},
    };
    for (const Case& c : cases) {
        c.add();
        EXPECT_EQ(LastLine(), c.line);
    }
}

TEST_F(HistoryLineTest, PartiesOnlyTheViewerSawAreNamed)
{
    Store().AddCombat(game, Fight(FX_INFANTRY, FX_ENEMY_INFANTRY, {10, 10, 10, 0}, {10, 10, 0, 0}), 1, 0);
    HistoryRecord record{};
    ASSERT_TRUE(Store().GetRecord(0, record));
    // One bit per country. With no viewer for side 0, ownership is the sole way to see the
    // attacker. The edits touch this copy, not the stored record.
    record.viewers0 = 0;
    record.viewers1 = 1 << 2;
    std::string party;
    struct Case {
        int viewpoint;
        int party;
        const char* text;
    } cases[] = {
        {0, 0, "[B]歩兵"},    // its own troop
        {1, 0, "Unknwon"},    // not seen and not its own
        {2, 1, "[R]歩兵"},    // seen
        {0, 1, "Unknwon"},
        {8, 0, "Unknwon"},    // no viewpoint country
    };
    for (const Case& c : cases) {
        game.turn.state.viewpointCountry = static_cast<int8_t>(c.viewpoint);
        FormatHistoryParty(game, record, c.party, party);
        EXPECT_EQ(party, c.text) << c.viewpoint << " " << c.party;
    }
}

TEST_F(HistoryLineTest, StoredValuesOutOfRangePrintAsQuestionMarks)
{
    HistoryRecord record{};
    record.kind = HK_DESTROY;
    // No country has this number, so the bracket shows a question mark. Bit 0 of viewers0 lets
    // country 0 see the name instead of Unknwon.
    record.country0 = 0x7E;
    record.viewers0 = 1;
    // The formatter has to stop at the field's end by itself: the expected line shows 26 letters
    // and 8 digits, nothing after the 7.
    std::memcpy(record.name0, "abcdefghijklmnopqrstuvwxyz0123456789", HISTORY_NAME_BYTES);   // no terminator
    record.SetTarget(250, 200);
    std::string line;
    FormatHistoryLine(game, record, line);
    EXPECT_EQ(line, "000,000.000,破壊完了,[?]abcdefghijklmnopqrstuvwxyz01234567,?耐久度 0 → 0");
    record.SetTarget(FT_CITY, 200);
    std::string building;
    FormatHistoryBuilding(game, record, FT_CITY, 200, building);
    EXPECT_EQ(building, "?都市");
}

TEST_F(HistoryLineTest, AddersRecordTheInvolvedCountriesAndValues)
{
    Store().AddOccupation(game, 0, FX_INFANTRY.slot, 0, 5, 2, FT_CITY);
    Store().AddMissileLaunch(game, 8, FB_CITY, 1, 1, 0);
    Store().AddCombat(game, Fight(FX_CARRIER, FX_SUBMARINE, {80}, {25}), 0, 0);
    HistoryRecord occupation{}, missile{}, combat{};
    ASSERT_TRUE(Store().GetRecord(0, occupation));
    ASSERT_TRUE(Store().GetRecord(1, missile));
    ASSERT_TRUE(Store().GetRecord(2, combat));
    EXPECT_EQ(occupation.involvedCountries, 0b11);
    // The upper half holds the strength before, the lower half the one after: 5 and 0. Unary plus
    // hands the macro a temporary instead of a reference to the field.
    EXPECT_EQ(+occupation.value, 5u << 16);
    EXPECT_EQ(+occupation.weapon1, FT_CITY | 2 << 8);
    EXPECT_EQ(missile.country0, HISTORY_BUILDING_PARTY);
    EXPECT_EQ(missile.involvedCountries, 0b1);
    EXPECT_EQ(+missile.weapon0, FT_CITY | 1 << 8);
    // Members before and after take a byte each, side 0 in the low half, side 1 in the high half:
    // 1 x 256 + 1 = 257 for both. value2 packs durability the same way, the submarine's 40 and 25
    // above the carrier's 80 and 80.
    EXPECT_EQ(+combat.value, static_cast<uint32_t>((1 << 8 | 1) << 16 | (1 << 8 | 1)));
    EXPECT_EQ(+combat.value2, static_cast<uint32_t>((40 << 8 | 25) << 16 | (80 << 8 | 80)));
    EXPECT_EQ(combat.involvedCountries, 0b11);
    EXPECT_EQ(combat.viewers0 & 0b111, 0b111);
}

TEST_F(HistoryLineTest, OneThreadAppendsWhileAnotherReadsAndFormats)
{
    constexpr int RECORDS = 5000;
    HistoryStore& store = Store();
    std::thread writer([&] {
        // 5000 appends pass several growth steps, so the reader can meet the storage while it is
        // being enlarged.
        for (int i = 0; i < RECORDS; ++i)
            store.AddCombat(game, game.combatPair, 0, i & 1);
    });
    int seen = 0;
    size_t totalLength = 0;
    std::string line;
    while (seen < RECORDS) {
        // Records below a count once read must be complete, since the reader fetches them at once
        // without waiting for the writer.
        int count = store.GetCount();
        for (; seen < count; ++seen) {
            HistoryRecord record{};
            ASSERT_TRUE(store.GetRecord(seen, record));
            FormatHistoryLine(game, record, line);
            totalLength += line.size();
        }
    }
    // The final count is compared after the join, when no append can still be running.
    writer.join();
    EXPECT_EQ(store.GetCount(), RECORDS);
    EXPECT_GE(store.GetCapacity(), RECORDS);
    EXPECT_GT(totalLength, 0u);
}
