// The interrupted-match file: a parked mail match comes back as it was left, with its history; a
// missing, damaged or foreign file is refused with its message; every load leaves the empty form.
#include "app.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game_compare.h"
#include "history.h"
#include "mail_test_support.h"
#include "mail_action_log.h"
#include "mail_files.h"
#include "message_box.h"
#include "text.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// One text serves every file that cannot be used, a missing one included; the other text is kept
// for a sound file whose master data differ.
const char* const DAMAGED = "メール対戦中断データに異常が発見されました。\n中断データを破棄します。";
const char* const FOREIGN_ARMAMENTS = "対戦相手と兵器タイプデータに差異があります。\n対戦を行うことができません。";

// Gives a changed body sums that fit it, so that a load gets past the checksum and the check under
// test has to refuse the file.
std::string WithTrailer(const std::string& body)
{
    FileChecksumRecord trailer = ComputeChecksumRecord(body.data(), static_cast<uint32_t>(body.size()));
    return body + std::string(reinterpret_cast<const char*>(&trailer), sizeof trailer);
}

class InterruptedMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareMailFolders(dir);
        MessageBoxScript::Begin(IDOK);
        GameServices services;
        services.mainWindow = &window;
        fx.game.AttachServices(services);
        fx.game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        // Set before the match begins, because the roles are given out then: country 0 moves first
        // and country 2, the other person, waits.
        fx.game.countryTables.countries[2].control = CC_PERSON;
        fx.game.ResetInterruptedMatchFile();
        fx.game.BeginMailGame(3, "中断", 1234, false);
        fx.game.turn.gameRunning = 1;
        // This and the values below are set by hand so that a field the load fails to restore
        // shows up after ClearGame.
        fx.game.remotePlay.mailMatchKind = 1;
        fx.game.remotePlay.mailSenderCode = 12;
        fx.game.mailActionLog->StartRound();
        fx.game.countryTables.countries[0].funds = 4321;
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    std::string Parked() { return dir.Read("vrhmm.dms"); }
    // The parked bytes without their trailer.
    std::string ParkedBody()
    {
        std::string bytes = Parked();
        // Needs a file of at least the trailer's size, which both a parked match and the empty
        // form are.
        return bytes.substr(0, bytes.size() - sizeof(FileChecksumRecord));
    }
    bool IsEmptyForm() { return Parked() == std::string(INTERRUPTED_MATCH_FILE_SIZE, '\0'); }

    TempDir dir;
    FakeMainWindow window;
    FixtureGame fx;
};

} // namespace

TEST_F(InterruptedMatchTest, AParkedMatchComesBackAsItWasLeft)
{
    // The second pass parks the match that the first one loaded, so it also shows that a match
    // taken up can be parked again.
    for (int withHistory : {0, 1}) {
        SCOPED_TRACE(withHistory);
        fx.game.settings.writeHistory = static_cast<uint8_t>(withHistory);
        // At least one record exists in both passes, so a count of 0 after the load without
        // history means it was really left out.
        fx.game.history->Append(HistoryRecord{});
        const int historyCount = fx.game.history->GetCount();
        // Taken before the match is parked and cleared; the loaded game must give the same bytes
        // again.
        const std::string before = SavedBytes(fx.game);
        EXPECT_FALSE(fx.game.HasInterruptedMailMatch());
        fx.game.SaveInterruptedMailMatch();
        EXPECT_TRUE(fx.game.HasInterruptedMailMatch());
        EXPECT_EQ(FileExists(dir.File("vrhmm.hst").c_str()), withHistory == 1);

        // Empties the game, so whatever the checks find afterwards came from the files.
        fx.game.ClearGame();
        ASSERT_TRUE(fx.game.LoadInterruptedMailMatch());
        EXPECT_TRUE(TakeBoxTexts().empty());
        EXPECT_EQ(SavedBytes(fx.game), before);
        EXPECT_EQ(fx.game.remotePlay.mailGame, 1);
        EXPECT_EQ(fx.game.remotePlay.mailSlotNumber, 3);
        EXPECT_EQ(fx.game.remotePlay.mailMatchKind, 1);
        EXPECT_EQ(fx.game.remotePlay.mailSenderCode, 12);
        EXPECT_EQ(fx.game.remotePlay.mailMatchState.roles[0], MR_MOVES_FIRST);
        EXPECT_EQ(fx.game.remotePlay.mailMatchState.roles[2], MR_WAITING);
        EXPECT_EQ(fx.game.mailActionLog->GetRoundCount(), 2);
        EXPECT_EQ(fx.game.history->GetCount(), withHistory ? historyCount : 0);
        EXPECT_FALSE(FileExists(dir.File("vrhmm.hst").c_str()));
        // Taken up once: the file is back to its empty form, which is no parked match.
        EXPECT_TRUE(IsEmptyForm());
        EXPECT_FALSE(fx.game.HasInterruptedMailMatch());
        // Marks the loaded game as running, as SetUp did, before the next pass parks it.
        fx.game.turn.gameRunning = 1;
    }
}

// Each refused file shows one message, loads no match and is reset.
TEST_F(InterruptedMatchTest, MissingDamagedAndForeignFilesAreRefused)
{
    fx.game.SaveInterruptedMailMatch();
    const std::string good = Parked();
    const std::string body = ParkedBody();
    // The match words follow the signature and the save body.
    const size_t words = 16 + SavedBytes(fx.game).size();
    // Replaces bytes by as many others, so the later offsets hold, and adds a fitting trailer.
    // From words on come the slot at 0, the kind at 4, the converted byte at 8 and the sender code
    // at 9, without padding. The blocks start at 13, so a cut at words + 20 leaves 7 bytes of
    // them.
    auto withWord = [&body](size_t offset, const void* value, size_t size) {
        std::string changed = body;
        changed.replace(offset, size, static_cast<const char*>(value), size);
        return WithTrailer(changed);
    };
    // The slot and the sender code are tried on both sides of their limits: 19 and 17 still load,
    // 20 and 18 are refused.
    const int32_t slot19 = 19, slot20 = 20, kind3 = 3, sender17 = 17, sender18 = 18;
    const uint8_t converted2 = 2;
    std::string flipped = good;
    // This file keeps its old trailer, so the checksum itself has to catch the change.
    flipped[40] ^= 0x10;
    std::string otherSignature = body;
    otherSignature[0] = 'X';
    struct Case {
        const char* name;
        std::string bytes;   // empty: no file
        const char* message;
    } cases[] = {
        {"no file", "", DAMAGED},
        {"the empty form", std::string(INTERRUPTED_MATCH_FILE_SIZE, '\0'), DAMAGED},
        {"a changed byte", flipped, DAMAGED},
        {"another signature", WithTrailer(otherSignature), DAMAGED},
        {"the game cut short", WithTrailer(body.substr(0, 600)), DAMAGED},
        {"slot 19", withWord(words, &slot19, 4), nullptr},
        {"slot 20", withWord(words, &slot20, 4), DAMAGED},
        {"kind 3", withWord(words + 4, &kind3, 4), DAMAGED},
        {"converted 2", withWord(words + 8, &converted2, 1), DAMAGED},
        {"sender code 17", withWord(words + 9, &sender17, 4), nullptr},
        {"sender code 18", withWord(words + 9, &sender18, 4), DAMAGED},
        {"the blocks cut short", WithTrailer(body.substr(0, words + 20)), DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The load before this one left the empty form behind; the case without a file must find
        // none.
        DeleteFileA(dir.File("vrhmm.dms").c_str());
        if (!c.bytes.empty())
            dir.Write("vrhmm.dms", c.bytes);
        // An accepted case leaves a mail match in the game, which would spoil the check on
        // mailGame in the next refused one.
        fx.game.ClearGame();
        EXPECT_EQ(fx.game.LoadInterruptedMailMatch(), c.message == nullptr);
        std::vector<std::string> texts = TakeBoxTexts();
        if (c.message) {
            EXPECT_EQ(texts, std::vector<std::string>{c.message});
            EXPECT_EQ(fx.game.remotePlay.mailGame, 0);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        // Holds for the accepted files too, and for the missing one, which the load replaces with
        // a full file of zeros.
        EXPECT_TRUE(IsEmptyForm());
    }

    // Master data that changed since the match was parked: only its own warning.
    dir.Write("vrhmm.dms", good);
    // The parked file is intact here; only the master data beside it change. This comes last
    // because the cases above need data that still match.
    dir.Write("warm.dat", "other armament types");
    fx.game.ClearGame();
    EXPECT_FALSE(fx.game.LoadInterruptedMailMatch());
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{FOREIGN_ARMAMENTS});
    EXPECT_EQ(fx.game.remotePlay.mailGame, 0);
    EXPECT_TRUE(IsEmptyForm());
}
