// Beginning a mail match: the local side, the slot file without the password, the kept password in
// the credential store, the roles, the cleared action log and the slot's data file with its trailer.
#include "data_path.h"
#include "error.h"
#include "fake_windows.h"
#include "file.h"
#include "fixture_game.h"
#include "mail_action_log.h"
#include "mail_files.h"
#include "mail_slots.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// The tests call the game directly, without dialogs, and then read the written files back as raw
// bytes or through a second game.
class MailSlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(dir.Path());
        CreateDirectoryA(dir.File("mslot").c_str(), nullptr);
        for (const char* name : {"warm.dat", "weapon.dat", "land.dat"})
            dir.Write(name, std::string("master data of ") + name);
        game().mailActionLog = std::make_unique<VRHCMailActionLog>();
        // With country 2 a person, the tests find mail roles at countries 0 and 2 and none at 1.
        game().countryTables.countries[2].control = CC_PERSON;
        strcpy(game().map.header.mapName, "北の島");
    }
    void TearDown() override
    {
        // The credential store is outside the temporary folder, so a number kept for this slot and
        // name must be removed by hand.
        ForgetMailPassword(3, "決戦");
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fx.game; }

    TempDir dir;
    FixtureGame fx;
};

TEST_F(MailSlotTest, ANewMatchIsStoredInItsSlotWithoutThePassword)
{
    // At turn 0 the match starts with country 0 as the local side; the resumed match below takes
    // another path.
    game().turn.state.turn = 0;
    // An entry is logged first, so the empty read slot checked below comes from beginning the
    // match.
    game().mailActionLog->LogPhaseEnd(RandomStamp{});
    game().BeginMailGame(3, "決戦", 123456, true);

    EXPECT_EQ(game().turn.state.localMailCountry, 0);
    EXPECT_EQ(game().remotePlay.mailGame, 1);
    EXPECT_EQ(game().remotePlay.mailSlotNumber, 3);
    // Roles are indexed by country: 0 moves first, 2 waits, and the rest have none.
    const uint8_t roles[8] = {MR_MOVES_FIRST, MR_NONE, MR_WAITING, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(game().remotePlay.mailMatchState.roles, roles, sizeof roles), 0);
    EXPECT_EQ(game().remotePlay.mailMatchState.passwordChecks[0], ScrambleMailPassword(123456));
    EXPECT_EQ(game().mailActionLog->GetReadSlotRecords().count, 0);

    std::string slot = dir.Read("mslot\\slot3.slt");
    // The record follows 16 bytes of signature and 4 more, so it starts at offset 20.
    ASSERT_EQ(slot.size(), 16u + 4 + sizeof(MailSlotRecord));
    EXPECT_EQ(slot.substr(0, 16), "VARNHOLD2DXMSL01");
    MailSlotRecord record;
    memcpy(&record, slot.data() + 20, sizeof record);
    EXPECT_EQ(record.inUse, 0);
    EXPECT_STREQ(record.matchName, "決戦");
    EXPECT_STREQ(record.mapName, "北の島");
    EXPECT_EQ(record.sideInCharge, 0);
    EXPECT_EQ(record.keepPassword, 1);
    // The plus makes a copy, since the check takes its arguments by reference and the record is
    // packed.
    EXPECT_EQ(+record.storedPassword, 0) << "the number stays out of the slot file";
    int32_t kept = 0;
    ASSERT_TRUE(ReadKeptMailPassword(3, "決戦", kept));
    EXPECT_EQ(kept, 123456);

    std::string path = dir.File("mslot\\data3.slt");
    EXPECT_TRUE(VerifyFileChecksum(path.c_str()));
    std::string data = dir.Read("mslot\\data3.slt");
    EXPECT_EQ(data.substr(0, 16), "VARNHOLD2DXMSD01");
    FixtureGame reader;
    std::string error;
    // The game lies between the 16-byte signature and the 12-byte trailer, so both are taken off
    // the size. A separate game reads it, which shows the file is complete in itself.
    EXPECT_TRUE(reader.game.ReadGame(reinterpret_cast<const uint8_t*>(data.data()) + 16, data.size() - 16 - 12, false,
                                     error))
        << error;
}

TEST_F(MailSlotTest, AResumedMatchIsPlayedFirstByTheNextPersonInTheRoundOrder)
{
    // The search starts after the current country: 1 has just played, 2 is next in the order and a
    // person, so 2 becomes the local side and country 0 waits.
    game().turn.state.turn = 3;
    game().turn.state.currentCountry = 1;
    const uint8_t order[PLAY_ORDER_LENGTH] = {0, 1, 2, 3, 4, 5, 6, 7};
    memcpy(game().turn.state.roundOrder, order, sizeof order);
    game().BeginMailGame(3, "決戦", 1, false);
    EXPECT_EQ(game().turn.state.localMailCountry, 2);
    int32_t kept = 0;
    EXPECT_FALSE(ReadKeptMailPassword(3, "決戦", kept)) << "nothing is kept without the choice";
    const uint8_t roles[8] = {MR_WAITING, MR_NONE, MR_MOVES_FIRST, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(game().remotePlay.mailMatchState.roles, roles, sizeof roles), 0);
}

TEST_F(MailSlotTest, OnlyTheTwentySlotsTakeAMatch)
{
    // Slots run from 0 to 19; the cases take both ends and the first number beyond each.
    struct Case {
        int slot;
        bool accepted;
    } cases[] = {{0, true}, {19, true}, {20, false}, {-1, false}};
    for (const Case& c : cases) {
        // An accepted case leaves the flag at 1, so it is cleared to show that a refused slot does
        // not set it.
        game().remotePlay.mailGame = 0;
        bool thrown = false;
        try {
            game().BeginMailGame(c.slot, "x", 1, false);
        } catch (qfCFileError* failure) {
            // The error is thrown as a pointer, so whoever catches it has to delete it.
            thrown = true;
            delete failure;
        }
        EXPECT_EQ(thrown, !c.accepted) << c.slot;
        EXPECT_EQ(game().remotePlay.mailGame, c.accepted ? 1 : 0) << c.slot;
    }
}

}  // namespace

// A deleted slot takes its match's files with it, each only when present; a name from a damaged slot
// file that would leave the mail folder deletes nothing there. Only slots in use hold a name.
TEST_F(MailSlotTest, DeletingASlotRemovesWhatItHasAndFreesItsName)
{
    CreateDirectoryA(dir.File("mail").c_str(), nullptr);
    // The password is kept here so that the deletion has one to forget.
    game().BeginMailGame(3, "決戦", 1, true);
    EXPECT_TRUE(game().IsMatchNameFree("決戦"));   // not in use until a turn was saved in it
    MailSlotRecord record;
    game().ReadMailSlot(3, record);
    // Beginning a match leaves its slot marked free, so the record is rewritten as in use before
    // its name counts as taken.
    record.inUse = 1;
    game().WriteMailSlot(3, record);
    EXPECT_FALSE(game().IsMatchNameFree("決戦"));
    // Names are compared whole: the first character of a taken name is still free.
    EXPECT_TRUE(game().IsMatchNameFree("決"));
    // The slot and data files exist already from BeginMailGame; these add the remaining files the
    // deletion has to find.
    dir.Write("mslot\\data3.hst", "history");
    dir.Write("mail\\決戦.mxs", "turn");
    dir.Write("mail\\決戦.mx_", "conversion");   // no .mxb: a missing file is no error

    game().DeleteMailSlot(3);
    for (const char* name : {"mslot\\slot3.slt", "mslot\\data3.slt", "mslot\\data3.hst", "mail\\決戦.mxs", "mail\\決戦.mx_"})
        EXPECT_FALSE(FileExists(dir.File(name).c_str())) << name;
    int32_t kept = 0;
    EXPECT_FALSE(ReadKeptMailPassword(3, "決戦", kept));
    EXPECT_TRUE(game().IsMatchNameFree("決戦"));

    // The record still says in use. Seen from the mail folder, this name with .mxs added leads to
    // victim.mxs one level up, which must survive while the slot file itself is removed.
    strcpy(record.matchName, "..\\victim");
    game().WriteMailSlot(4, record);
    dir.Write("victim.mxs", "outside the mail folder");
    game().DeleteMailSlot(4);
    EXPECT_FALSE(FileExists(dir.File("mslot\\slot4.slt").c_str()));
    EXPECT_TRUE(FileExists(dir.File("victim.mxs").c_str()));
}
