// The game object's parts outside Setup: the turn thread at destruction, the my-unit file, relations.
#include "error.h"
#include "game.h"
#include "temp_dir.h"
#include "thread.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {

// What a turn thread saw, kept outside the game object it runs against.
struct TurnThreadLog {
    // Written by the thread and read by the test, hence volatile. The starting values differ from
    // the expected ones, -1 against tag 0 and -1 against count 17, so a thread that never ran
    // cannot pass.
    volatile LONG woke = 0;
    volatile LONG tag = -1;
    volatile LONG sawStop = 0;
    volatile LONG troopCount = -1;
    volatile LONG finished = 0;
};

// Waits in the action phase like the turn thread, then keeps reading the game for a moment.
class WaitingTurnThread : public qfCThread {
public:
    WaitingTurnThread(VRHCGame& game, TurnThreadLog& log) : game(game), log(log) {}

    void Run() override
    {
        // Waits without a time limit, so the thread ends only if the destructor signals this
        // event. A destructor that joined without signalling would hang the test.
        WaitForSingleObject(game.turnEvents.actionPhase->handle, INFINITE);
        log.woke = 1;
        log.tag = game.turnEvents.actionPhase->tag;
        log.sawStop = IsStopRequested() ? 1 : 0;
        // The pause keeps the thread busy after it has woken. A destructor that did not wait for
        // it would free the game in the meantime, and the count read next would come from released
        // memory.
        Sleep(100);
        log.troopCount = game.troopTables.troops[0].count;
        log.finished = 1;
    }

private:
    // Both are references: the game must stay whole until Run returns, and the log has to outlive
    // the game. The test declares the log first for that reason.
    VRHCGame& game;
    TurnThreadLog& log;
};

} // namespace

TEST(GameObjectLifeTest, DestructionReleasesAndJoinsTheTurnThreadBeforeFreeingAnything)
{
    TurnThreadLog log;
    auto game = std::make_unique<VRHCGame>();
    game->troopTables.troops[0].count = 17;
    game->turnEvents.actionPhase = new qfCEvent(5, FALSE);
    auto* thread = new WaitingTurnThread(*game, log);
    // Event and thread are handed over as raw pointers, and the test deletes neither of them.
    game->turn.thread = thread;
    ASSERT_NE(thread->Start(), nullptr);
    // Gives the thread time to reach its wait. That woke is still 0 afterwards shows it really
    // blocks there, so the later wake-up can only come from the destruction.
    Sleep(50);
    EXPECT_EQ(log.woke, 0);

    // Returns only once the thread has finished, so the log can be read below without further
    // waiting.
    game.reset();
    EXPECT_EQ(log.woke, 1);
    EXPECT_EQ(log.tag, 0);
    // The stop request has to be set before the event is signalled, or the thread could wake, find
    // no request and carry on with its turn.
    EXPECT_EQ(log.sawStop, 1);
    EXPECT_EQ(log.troopCount, 17);
    EXPECT_EQ(log.finished, 1);
}

TEST(GameObjectLifeTest, RelationsBetweenCountries)
{
    auto game = std::make_unique<VRHCGame>();
    game->countryTables.countries[3].allianceMask = 0x0A;   // 1 and 3
    EXPECT_TRUE(game->IsAllied(3, 1));
    EXPECT_FALSE(game->IsAllied(1, 3));       // the mask of the first country decides
    // Country 4 has an empty mask and 8 is no country with a mask at all, yet both are allied with
    // themselves: equal numbers are decided before any mask is looked at.
    EXPECT_TRUE(game->IsAllied(4, 4));        // itself, whatever its mask
    EXPECT_TRUE(game->IsAllied(8, 8));
    EXPECT_FALSE(game->IsAllied(8, 0));
    EXPECT_FALSE(game->IsAllied(3, 8));
    EXPECT_EQ(game->GetAllianceMask(3), 0x0A);
    // Numbers outside the tables give 0 and do not read past the array; the rule option at -1
    // follows the same rule.
    EXPECT_EQ(game->GetAllianceMask(8), 0);
    game->rules.options[50] = 3;
    EXPECT_EQ(game->GetRuleOption(50), 3);
    EXPECT_EQ(game->GetRuleOption(51), 0);
    EXPECT_EQ(game->GetRuleOption(-1), 0);
}

namespace {

// Builds a file as a four-byte record size followed by the records. A negative size must come with
// zero records, since the cast to size_t would otherwise ask for an enormous string. Tail bytes
// stand for a record cut short.
std::string MyUnitFile(int32_t recordSize, int records, int tailBytes = 0)
{
    std::string bytes(reinterpret_cast<const char*>(&recordSize), 4);
    for (int i = 0; i < records; ++i) {
        std::string record(static_cast<size_t>(recordSize), '\0');
        // The checks keep the writes inside short records. With size 60 the state and name are set
        // but offset 90 does not exist, and with size 1 nothing is set.
        if (recordSize > 8)
            record[8] = 1;                                   // state: stored
        if (recordSize > 10)
            record[9] = static_cast<char>('A' + i % 26);     // name
        if (recordSize > 91)
            record[90] = 7;                                  // member limit
        bytes += record;
    }
    return bytes + std::string(static_cast<size_t>(tailBytes), '\0');
}

class MyUnitTest : public testing::Test {
protected:
    void SetUp() override { OverrideProgramFolder(dir.Path()); }
    void TearDown() override { OverrideProgramFolder(""); }

    // Loads the file; false when the load was refused with a file error.
    bool Load(bool simple, const std::string* bytes)
    {
        // Both files are removed first, so a load can find only what this call writes. Passing
        // null leaves neither, which tests a missing file.
        DeleteFileA(dir.File("mytroop.dat").c_str());
        DeleteFileA(dir.File("mytroop_simple.dat").c_str());
        if (bytes)
            dir.Write(simple ? "mytroop_simple.dat" : "mytroop.dat", *bytes);
        // Has to be set before the load, because the mode decides which file is read and how many
        // entries are used.
        game->program.simpleMode = simple ? 1 : 0;
        try {
            game->LoadMyUnits();
            return true;
        } catch (qfCError* error) {
            delete error;
            return false;
        }
    }

    int StoredCount()
    {
        // Goes through the whole array directly, because GetMyUnit returns null from entry 30 on
        // in simple mode and would hide entries filled by mistake.
        int count = 0;
        for (int i = 0; i < MY_UNIT_SLOTS; ++i)
            if (game->myUnits[i].state == 1)
                ++count;
        return count;
    }

    TempDir dir;
    std::unique_ptr<VRHCGame> game = std::make_unique<VRHCGame>();
};

} // namespace

TEST_F(MyUnitTest, FileFormsAndCapacities)
{
    EXPECT_TRUE(Load(false, nullptr));
    EXPECT_EQ(StoredCount(), 0);

    std::string full = MyUnitFile(94, 50);
    EXPECT_TRUE(Load(false, &full));
    EXPECT_EQ(StoredCount(), 50);
    EXPECT_EQ(game->GetMyUnit(49)->name[0], 'A' + 49 % 26);
    EXPECT_EQ(game->GetMyUnit(49)->memberLimit, 7);

    // A normal-mode file read in simple mode fills only the 30 entries simple mode uses.
    EXPECT_TRUE(Load(true, &full));
    // The load before this one filled all 50 entries, so a count of 30 also proves that loading
    // clears the old contents first.
    EXPECT_EQ(StoredCount(), 30);
    EXPECT_EQ(game->GetMyUnit(30), nullptr);

    // Shorter records leave the rest of each entry zero.
    std::string shorter = MyUnitFile(60, 3);
    EXPECT_TRUE(Load(false, &shorter));
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(game->GetMyUnit(2)->name[0], 'C');
    // A 60-byte record ends before offset 90, so the limit must be 0 and not the 7 left there by
    // the full file.
    EXPECT_EQ(game->GetMyUnit(2)->memberLimit, 0);
}

TEST_F(MyUnitTest, DamagedFilesAreRefusedWithAFileError)
{
    // Size 0 would never advance through the file, 95 would overrun the 94-byte entry, and -94 is
    // negative. The truncated case has two whole records and 50 bytes more; the last has two of
    // the four size bytes.
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"record size 0", MyUnitFile(0, 0) + std::string(94, '\1')},
        {"record size above 94", MyUnitFile(95, 2)},
        {"negative record size", MyUnitFile(-94, 0) + std::string(94, '\1')},
        {"truncated record", MyUnitFile(94, 2, 50)},
        {"no size field", std::string("\x5e\0", 2)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Load(false, &c.bytes)) << c.name;
    // A record size of 1 is small but whole: every byte is one record.
    std::string tiny = MyUnitFile(1, 3);
    EXPECT_TRUE(Load(false, &tiny));
}

TEST_F(MyUnitTest, TheStoreFillsFreeEntriesAndComesBackFromItsFile)
{
    struct Mode { bool simple; const char* file; int capacity; } modes[] = {
        {false, "mytroop.dat", 50},
        {true, "mytroop_simple.dat", 30},
    };
    for (const Mode& mode : modes) {
        ASSERT_TRUE(Load(mode.simple, nullptr));
        MyUnitRecord unit{};
        unit.state = 1;
        unit.weaponId = 1234;
        // Sits at the end of the record, so finding it again after the reload shows that all 94
        // bytes were written and read.
        unit.lastField = 0xBEEF;
        for (int i = 0; i < mode.capacity; ++i) {
            unit.uniqueId = 20240101000000ull + static_cast<uint64_t>(i);
            EXPECT_EQ(game->StoreMyUnit(unit), i);
        }
        EXPECT_EQ(game->FindFreeMyUnitEntry(), -1);
        EXPECT_EQ(game->StoreMyUnit(unit), -1);   // a full store keeps what it holds
        game->ClearMyUnit(7);
        EXPECT_EQ(game->GetMyUnit(7)->state, 0);
        EXPECT_EQ(game->FindFreeMyUnitEntry(), 7);

        ASSERT_TRUE(game->SaveMyUnits());
        std::string bytes = dir.Read(mode.file);
        // Every entry is written, free ones included: 4 + 94 × 50 = 4704 bytes in normal mode and
        // 4 + 94 × 30 = 2824 in simple mode.
        EXPECT_EQ(bytes.size(), 4u + 94u * static_cast<unsigned>(mode.capacity)) << mode.file;
        ASSERT_TRUE(Load(mode.simple, &bytes));
        EXPECT_EQ(StoredCount(), mode.capacity - 1);
        // The cleared entry 7 keeps its place in the file, so entry 8 still has its own id and
        // nothing has moved up. The next unit stored goes into that gap.
        EXPECT_EQ(game->GetMyUnit(8)->uniqueId, 20240101000008ull);
        EXPECT_EQ(game->GetMyUnit(mode.capacity - 1)->lastField, 0xBEEF);
        EXPECT_EQ(game->StoreMyUnit(unit), 7);
    }
}
