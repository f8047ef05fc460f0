// Mail turn files: the local side's end of turn writes the turn file, the conversion file, the slot and
// its data file, and the turn thread stops; the receiving side imports either kind and holds the same
// game; damaged and foreign files are refused; the load flows' tests on a file; the start checks of a
// match of the state kind.
#include "app.h"
#include "mail_test_support.h"
#include "data_path.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "file.h"
#include "fixture_game.h"
#include "game_compare.h"
#include "mail_action_log.h"
#include "mail_files.h"
#include "mail_turn_files.h"
#include "message_box.h"
#include "save_game.h"
#include "temp_dir.h"
#include "text.h"
#include "turn_thread.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

constexpr int32_t PASSWORD = 314159;

std::string Int32Bytes(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string WithTrailer(const std::string& body)
{
    FileChecksumRecord trailer = ComputeChecksumRecord(body.data(), static_cast<uint32_t>(body.size()));
    return body + std::string(reinterpret_cast<const char*>(&trailer), sizeof trailer);
}

int32_t Int32At(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class MailTurnFileTest : public MailPairTest {
protected:
    void SetUp() override
    {
        MailPairTest::SetUp();
        // Countries 0 and 2 are people playing by mail; 1 is the computer.
        sender.game.countryTables.countries[2].control = CC_PERSON;
        receiver.game.countryTables.countries[2].control = CC_PERSON;
        sender.game.turn.gameRunning = 1;
        sender.game.settings.mailVsHistory = 1;
    }
    void Attach(VRHCGame& game, FakeMainWindow& window) { AttachMailFakes(game, window, computer); }
    // Country 0 begins the match in slot 0 and ends its first turn: the turn thread writes the files.
    void EndFirstTurn()
    {
        theApp.game = &sender.game;
        for (uint8_t i = 0; i < PLAY_ORDER_LENGTH; ++i)
            sender.game.turn.state.roundOrder[i] = sender.game.turn.state.nextOrder[i] = i;
        sender.game.turn.state.currentCountry = 0;
        sender.game.BeginMailGame(0, "決戦", PASSWORD, false);
        startBytes = SavedBytes(sender.game);
        sender.game.turn.state.currentCountry = 0;
        sender.game.turn.state.phase = FASE_END;
        VRHCTurnThread thread(sender.game);
        thread.EndCountryTurn();
        stopped = thread.IsStopRequested() != 0;
        theApp.game = &receiver.game;
    }

    std::string startBytes;
    bool stopped = false;
};

} // namespace

TEST_F(MailTurnFileTest, TheLocalSidesTurnEndWritesItsFilesAndStopsTheThread)
{
    EndFirstTurn();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(sender.game.remotePlay.mailNextSide, 2);

    ASSERT_TRUE(VerifyFileChecksum(dir.File("mail\\決戦.mxs").c_str()));
    std::string turn = dir.Read("mail\\決戦.mxs");
    EXPECT_EQ(turn.substr(0, 16), MAIL_TURN_SIGNATURE);
    EXPECT_STREQ(turn.c_str() + 16, "決戦");
    EXPECT_EQ(Int32At(turn, 370), 2);                                       // next side
    EXPECT_EQ(Int32At(turn, 374), sender.game.turn.state.currentCountry << 16 | 1);
    EXPECT_EQ(Int32At(turn, 378), MTM_HISTORY_NEW);                          // country 2 has no copy yet
    EXPECT_EQ(turn.substr(382, 16), MAIL_DATA_SIGNATURE);

    ASSERT_TRUE(VerifyFileChecksum(dir.File("mail\\決戦.mx_").c_str()));
    std::string conversion = dir.Read("mail\\決戦.mx_");
    EXPECT_EQ(Int32At(conversion, 370), 2);
    EXPECT_EQ(Int32At(conversion, 378), MTM_CONVERTED_NEW);   // turn 1, handed to a later country
    EXPECT_EQ(Int32At(conversion, 382), 0);                   // the sender code: side 0, no random order

    MailSlotRecord slot;
    sender.game.ReadMailSlot(0, slot);
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_EQ(slot.turnWord, 1);
    EXPECT_EQ(slot.roundCount, sender.game.mailActionLog->GetRoundCount());
    EXPECT_NE(slot.saveYear, 0);
    EXPECT_TRUE(VerifyFileChecksum(dir.File("mslot\\data0.slt").c_str()));
    // The prompt is the last request of the turn's end; the fake answers on its own thread.
    bool prompted = false;
    for (int wait = 0; wait < 400 && !prompted; ++wait) {
        for (const PostedMessage& message : senderWindow.Handled())
            prompted = prompted || message.message == UM_MAIN_MAIL_SEND_PROMPT;
        if (!prompted)
            Sleep(5);
    }
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

// The history kind carries the game as the sender began the match, for the receiver to replay the log
// on; the state kind carries the game as it stands.
TEST_F(MailTurnFileTest, TheReceiverImportsEitherKindAndHoldsTheSendersGame)
{
    for (int history : {1, 0}) {
        SCOPED_TRACE(history);
        sender.game.settings.mailVsHistory = static_cast<uint8_t>(history);
        EndFirstTurn();
        ASSERT_TRUE(receiver.game.ImportMailMatch(5, dir.File("mail\\決戦.mxs").c_str(), 2718, true, false));
        EXPECT_EQ(receiver.game.remotePlay.mailMatchKind, history ? 1 : 2);
        EXPECT_EQ(receiver.game.turn.state.localMailCountry, 2);
        EXPECT_EQ(receiver.game.remotePlay.mailGame, 1);
        EXPECT_EQ(receiver.game.remotePlay.mailSlotNumber, 5);
        EXPECT_EQ(receiver.game.remotePlay.mailMatchState.roles[2], MR_MOVES_FIRST);
        EXPECT_EQ(receiver.game.remotePlay.mailMatchState.passwordChecks[2], ScrambleMailPassword(2718));
        EXPECT_EQ(receiver.game.remotePlay.mailMatchState.passwordChecks[0], ScrambleMailPassword(PASSWORD));
        if (history) {
            TurnStateRecord own = receiver.game.turn.state;
            receiver.game.turn.state.localMailCountry = 0;
            EXPECT_EQ(SavedBytes(receiver.game), startBytes);
            receiver.game.turn.state = own;
        } else {
            EXPECT_EQ(FirstDifference(sender.game, receiver.game), -1);
        }
        MailSlotRecord slot;
        receiver.game.ReadMailSlot(5, slot);
        EXPECT_EQ(slot.sideInCharge, 2);
        EXPECT_EQ(slot.inUse, 0);   // free until this side ends a turn in it
        int32_t lastImport = slot.lastImport;   // a copy: the record is packed
        EXPECT_EQ(lastImport, Int32At(dir.Read("mail\\決戦.mxs"), 374));
        EXPECT_TRUE(VerifyFileChecksum(dir.File("mslot\\data5.slt").c_str()));
        EXPECT_TRUE(TakeBoxTexts().empty());
        ForgetMailPassword(5, "決戦");
    }
}

// Every refused file leaves the receiver's game as it was and says why.
TEST_F(MailTurnFileTest, DamagedAndForeignFilesAreRefused)
{
    EndFirstTurn();
    const std::string good = dir.Read("mail\\決戦.mxs");
    const std::string body = good.substr(0, good.size() - sizeof(FileChecksumRecord));
    const char* damaged = "メール対戦データが正しくないため読み込めません。";
    const char* version = "対戦相手とEXEのバージョンに差異があります。\n対戦を行うことができません。";
    std::string flipped = good;
    flipped[500] ^= 0x40;
    std::string otherSignature = body;
    otherSignature.replace(0, 16, "VARNHOLD2DXMVS99");
    std::string farSide = body;
    farSide.replace(370, 4, Int32Bytes(9));
    std::string escaping = body;
    escaping.replace(16, 18, std::string("..\\..\\evil\0\0\0\0\0\0\0\0", 18));
    std::string thirteen = body;
    thirteen.replace(16, 18, std::string("abcdefghijklm\0\0\0\0\0", 18));
    std::string semicolon = body;
    semicolon.replace(16, 18, std::string("a;b\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18));
    std::string shortBody = body.substr(0, 390);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 20), damaged},
        {"a changed byte", flipped, damaged},
        {"another version", WithTrailer(otherSignature), version},
        {"next side 9", WithTrailer(farSide), damaged},
        {"a name that leaves the folder", WithTrailer(escaping), damaged},
        {"a name of 13 bytes", WithTrailer(thirteen), damaged},
        {"a name with a semicolon", WithTrailer(semicolon), damaged},
        {"the game cut short", WithTrailer(shortBody), nullptr},
        {"empty", "", damaged},
    };
    const std::string before = SavedBytes(receiver.game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("mail\\bad.mxs", c.bytes);
        EXPECT_FALSE(receiver.game.ImportMailMatch(6, dir.File("mail\\bad.mxs").c_str(), 1, false, false));
        std::vector<std::string> texts = TakeBoxTexts();
        ASSERT_EQ(texts.size(), 1u);
        if (c.message)
            EXPECT_EQ(texts[0], c.message);
        EXPECT_EQ(receiver.game.remotePlay.mailGame, 0);
        if (std::string(c.name) != "the game cut short")
            EXPECT_EQ(SavedBytes(receiver.game), before);
    }
    EXPECT_FALSE(FileExists(dir.File("mslot\\slot6.slt").c_str()));
}

TEST(MailTurnFileNames, TheLoadFlowsTestsOnAFile)
{
    TempDir dir;
    auto file = [&dir](int32_t mode, int32_t next, int32_t turnWord, bool validTrailer) {
        MailTurnHeader header{};
        memcpy(header.signature, MAIL_TURN_SIGNATURE, 16);
        strcpy(header.matchName, "北の島");
        header.nextSide = next;
        header.turnWord = turnWord;
        std::string body(reinterpret_cast<const char*>(&header), sizeof header);
        body += Int32Bytes(mode);
        std::string bytes = WithTrailer(body);
        if (!validTrailer)
            bytes.back() ^= 1;
        dir.Write("turn.mxs", bytes);
        return dir.File("turn.mxs");
    };
    struct Case {
        int32_t mode, next, turnWord, lastTurnWord;
        bool valid;
        bool awaiting;
    } cases[] = {
        {1, 3, 5, 0, true, true},          {1, 4, 5, 0, true, false},   // another side's turn
        {3, 3, 1000, 0, true, true},       {3, 3, 0x20001, 0, true, false},
        {5, 3, 2 << 16 | 1000, 0, true, true},
        {4, 3, 0x20005, 0, true, true},    {4, 3, 0x20005, 0x20005, true, false},   // imported already
        {6, 3, 0x20005, 0x10004, true, true}, {2, 3, 0x20005, 0x20005, true, false},
        {7, 3, 5, 0, true, false},         {1, 3, 5, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.next);
        std::string path = file(c.mode, c.next, c.turnWord, c.valid);
        EXPECT_EQ(IsMailMatchAwaitingSide(path.c_str(), 3, c.lastTurnWord), c.awaiting);
        EXPECT_EQ(IsMailTurnFileDamaged(path.c_str()), !c.valid);
        char name[MAIL_MATCH_NAME_SIZE + 1];
        memset(name, 'x', sizeof name);
        bool opens = ReadMailMatchName(path.c_str(), name);
        EXPECT_EQ(opens, c.valid && c.mode % 2 == 1 && c.mode <= 5);
        EXPECT_STREQ(name, c.valid ? "北の島" : "");
    }
    // A reply that has not come is not a damaged one; a file too short for a header is.
    EXPECT_FALSE(IsMailTurnFileDamaged(dir.File("none.mxs").c_str()));
    dir.Write("short.mxs", WithTrailer(std::string(20, 'x')));
    EXPECT_TRUE(IsMailTurnFileDamaged(dir.File("short.mxs").c_str()));
}

// Where a name enters a slot: 1 to 12 bytes of valid Shift-JIS without control or file-name characters.
TEST(MailTurnFileNames, ANewMatchNameIsCheckedByCharacter)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"abcdefghijkl", true},  {"abcdefghijklm", false},   // the last length taken beside the first refused
        {"決戦決戦決戦", true},  {"決戦決戦決戦a", false},
        {"ソ連", true},          {"表示", true},              // trail bytes of a backslash and a bar
        {"ｶﾀｶﾅ", true},          {"", false},
        {"a.b", false},          {"a;b", false},   {"a\\b", false}, {"a|b", false}, {"a\tb", false},
        {"\x81", false},        {"\x81\x20", false},  {"a\x80", false},  {"\xFDx", false},
    };
    for (const Case& c : cases) {
        char field[MAIL_MATCH_NAME_SIZE] = {};
        strncpy(field, c.name, sizeof field - 1);
        EXPECT_EQ(IsValidMailMatchName(field, sizeof field), c.valid) << c.name;
    }
}

TEST(MailTurnFileNames, OnlyNamesThatStayInTheMailFolderAreSafe)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"決戦", true}, {"ソ連", true},   // "ソ" ends in the byte of a backslash
        {"a.b", true},  {"", false},     {"..", false}, {"a\\b", false},
        {"a/b", false}, {"c:x", false},  {"a*", false}, {"a?", false},
    };
    for (const Case& c : cases) {
        char field[MAIL_MATCH_NAME_SIZE] = {};
        strncpy(field, c.name, sizeof field - 1);
        EXPECT_EQ(IsSafeMailMatchName(field, sizeof field), c.safe) << c.name;
    }
    char full[MAIL_MATCH_NAME_SIZE];
    memset(full, 'a', sizeof full);   // no end within the field
    EXPECT_FALSE(IsSafeMailMatchName(full, sizeof full));
}

// A received game of the state kind: the local side beaten is told so; a decided game just ends. In
// both cases this side's mail role ends and no phase runs.
TEST_F(MailTurnFileTest, AStateKindMatchThatEndedForTheLocalSideDoesNotRun)
{
    for (bool beaten : {true, false}) {
        SCOPED_TRACE(beaten);
        FakeMainWindow window;
        FixtureGame fx;
        Attach(fx.game, window);
        fx.game.turn.gameRunning = 1;
        fx.game.remotePlay.mailGame = 1;
        fx.game.remotePlay.mailMatchKind = 2;
        fx.game.turn.state.localMailCountry = 2;
        fx.game.countryTables.countries[2].control = CC_PERSON;
        fx.game.remotePlay.mailMatchState.roles[2] = MR_MOVES_FIRST;
        if (beaten)
            fx.game.countryTables.countries[2].control = CC_OUT_OF_PLAY;
        else
            fx.game.turn.state.gameOver = 1;
        fx.game.turn.state.phase = FASE_SUPPLY;
        VRHCTurnThread thread(fx.game);
        thread.Run();
        EXPECT_TRUE(thread.IsStopRequested());
        EXPECT_EQ(fx.game.remotePlay.mailMatchState.roles[2], MR_NONE);
        EXPECT_EQ(+fx.game.turn.state.phase, FASE_SUPPLY);   // no phase ran
        window.WaitUntilHandled(3, 500);
        bool defeatTold = false;
        for (const PostedMessage& message : window.Handled())
            defeatTold = defeatTold || message.message == UM_MAIN_DEFEAT_NOTICE;
        EXPECT_EQ(defeatTold, beaten);
    }
}

// The preview reads the game a match-opening file carries; a file that continues a slot has none.
TEST_F(MailTurnFileTest, TheLoadPreviewReadsTheGameOfAFileThatOpensAMatch)
{
    for (int history : {1, 0}) {
        SCOPED_TRACE(history);
        sender.game.settings.mailVsHistory = static_cast<uint8_t>(history);
        EndFirstTurn();
        SaveSummaryRecord summary{};
        ASSERT_TRUE(sender.game.ReadMailMatchHeader(dir.File("mail\\決戦.mxs").c_str(), summary));
        SaveSummaryRecord conversion{};
        EXPECT_TRUE(sender.game.ReadMailMatchHeader(dir.File("mail\\決戦.mx_").c_str(), conversion));
    }
    std::string continuing = dir.Read("mail\\決戦.mxs");
    continuing = continuing.substr(0, continuing.size() - sizeof(FileChecksumRecord));
    continuing.replace(378, 4, Int32Bytes(MTM_STATE));
    dir.Write("mail\\next.mxs", WithTrailer(continuing));
    SaveSummaryRecord summary{};
    EXPECT_FALSE(sender.game.ReadMailMatchHeader(dir.File("mail\\next.mxs").c_str(), summary));
}

// The sender's own address goes into its side's entry of the turn file, which keeps a valid trailer.
TEST_F(MailTurnFileTest, TheSendersAddressIsStampedIntoTheTurnFile)
{
    EndFirstTurn();
    std::string book(2 * sizeof(MailAddressEntry), '\0');
    memcpy(&book[0], "私", strlen("私"));
    memcpy(&book[41], "me@example.org", 14);
    dir.Write("mslot\\adrinfo.dat", book);
    sender.game.StampSenderAddress(0);
    ASSERT_TRUE(VerifyFileChecksum(dir.File("mail\\決戦.mxs").c_str()));
    std::string turn = dir.Read("mail\\決戦.mxs");
    EXPECT_STREQ(turn.c_str() + 34, "me@example.org");   // side 0's entry
    EXPECT_EQ(turn[34 + 42], 0);                         // side 1's stays empty
}
