// The main window's mail-match commands on a real window: a running match parked and taken up again,
// the end of a mail turn with the send offer (the send dialog answered at its seam), and a mail game's
// end writing its final turn file.
#include "data_path.h"
#include "fake_services.h"
#include "file.h"
#include "game.h"
#include "main_window_fixture.h"
#include "mail_action_log.h"
#include "mail_test_support.h"
#include "mail_slots.h"
#include "message_box.h"
#include "names.h"
#include "remote_play_dialogs.h"
#include "resource.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

constexpr DWORD WAIT_MS = 5000;
const char* const MANUAL = "手動で送信を行ってください。";
const char* const CANCELLED = "自動送信はキャンセルされました。\n手動で送信を行ってください。";

// The send dialog's seam: records what it was given and answers as told.
class RecordingSendDialog : public RemotePlayDialogs {
public:
    int RunMailSendDialog(const char* path, const char* address) override
    {
        ++calls;
        lastPath = path;
        lastAddress = address;
        return answer;
    }
    int answer = 0;
    int calls = 0;
    std::string lastPath;
    std::string lastAddress;
};

class MailCommandTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The window's pictures come from the program's folder; the mail files from the test's.
        MainWindowFixture::SetUp();
        PrepareMailFolders(dir);
        window->SetRemotePlayDialogs(&sendDialog);
        VRHCGame& game = fixture.game;
        game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        game.countryTables.countries[2].control = CC_PERSON;
        game.ResetInterruptedMatchFile();
        for (uint8_t i = 0; i < PLAY_ORDER_LENGTH; ++i)
            game.turn.state.roundOrder[i] = game.turn.state.nextOrder[i] = i;
        game.turn.state.turn = 1;
        game.BeginMailGame(4, "郵便", 77, false);
        game.turn.gameRunning = 1;
        MessageBoxScript::ClearTaken();
    }
    void TearDown() override
    {
        if (window)
            window->SetRemotePlayDialogs(nullptr);
        MainWindowFixture::TearDown();
        OverrideProgramFolder("");
    }
    std::vector<MessageBoxRecord> TakeBoxes()
    {
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        MessageBoxScript::ClearTaken();
        return boxes;
    }
    std::string Title()
    {
        char text[256] = {};
        GetWindowTextA(handle, text, sizeof text);
        return text;
    }

    TempDir dir;
    RecordingSendDialog sendDialog;
};

} // namespace

TEST_F(MailCommandTest, ARunningMatchIsParkedOnlyOnYesAndTakenUpAgain)
{
    VRHCGame& game = fixture.game;
    game.countryTables.countries[0].funds = 999;
    MessageBoxScript::PushAnswer(IDNO);
    SendMessageA(handle, WM_COMMAND, IDM_MAIL_INTERRUPT, 0);
    EXPECT_EQ(game.turn.gameRunning, 1);
    EXPECT_FALSE(game.HasInterruptedMailMatch());

    MessageBoxScript::PushAnswer(IDYES);
    SendMessageA(handle, WM_COMMAND, IDM_MAIL_INTERRUPT, 0);
    std::vector<MessageBoxRecord> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "このゲームを中断しますか？");
    EXPECT_EQ(boxes[1].caption, "確認");
    EXPECT_EQ(game.turn.gameRunning, 0);
    EXPECT_EQ(game.remotePlay.mailGame, 0);
    EXPECT_TRUE(game.HasInterruptedMailMatch());
    EXPECT_EQ(Title(), "Varnhold2.0DX");

    SendMessageA(handle, WM_COMMAND, IDM_MAIL_RESUME, 0);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(game.remotePlay.mailGame, 1);
    EXPECT_EQ(game.remotePlay.mailSlotNumber, 4);
    const uint32_t funds = game.countryTables.countries[0].funds;   // a copy: the record is packed
    EXPECT_EQ(funds, 999u);
    EXPECT_FALSE(game.HasInterruptedMailMatch());
    EXPECT_NE(Title().find("]-メール対戦"), std::string::npos) << Title();
    game.ClearGame();
}

// Message 1190: the offer names the next side; the file goes to the send dialog with that side's
// address; a No or a cancelled dialog tells the player to send by hand. The game is closed each time.
TEST_F(MailCommandTest, TheEndOfAMailTurnOffersToSendItsFileAndClosesTheGame)
{
    VRHCGame& game = fixture.game;
    MailSlotRecord slot;
    game.ReadMailSlot(4, slot);
    strcpy(slot.sides[2].address, "two@example.org");
    game.WriteMailSlot(4, slot);
    struct Case {
        int answer;
        int dialogAnswer;
        const char* report;   // null: nothing after the question
    } cases[] = {{IDNO, 0, MANUAL}, {IDYES, 0, CANCELLED}, {IDYES, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer * 10 + c.dialogAnswer);
        game.turn.gameRunning = 1;
        game.remotePlay.mailGame = 1;
        game.remotePlay.mailSlotNumber = 4;
        game.remotePlay.mailNextSide = 2;
        sendDialog.answer = c.dialogAnswer;
        sendDialog.calls = 0;
        MessageBoxScript::PushAnswer(c.answer);
        PostMessageA(handle, UM_MAIN_MAIL_SEND_PROMPT, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return game.turn.gameRunning == 0; }, WAIT_MS));
        std::vector<MessageBoxRecord> boxes = TakeBoxes();
        ASSERT_GE(boxes.size(), 1u);
        std::string question = std::string("郵便.mxs\nファイルを作成しました。\n国色  ：") + GetSideColorName(2) +
                               "\n陣営名：" + game.countryTables.countries[2].name + "\nへ自動送信を行いますか？";
        EXPECT_EQ(boxes[0].text, question);
        ASSERT_EQ(boxes.size(), c.report ? 2u : 1u);
        if (c.report) {
            EXPECT_EQ(boxes[1].text, c.report);
        }
        EXPECT_EQ(sendDialog.calls, c.answer == IDYES ? 1 : 0);
        if (c.answer == IDYES) {
            std::string path;
            EXPECT_EQ(sendDialog.lastPath, VRHCGame::BuildDataPath(path, "郵便.mxs", DF_MAIL));
            EXPECT_EQ(sendDialog.lastAddress, "two@example.org");
        }
        EXPECT_EQ(Title(), "Varnhold2.0DX");
    }
}

// A mail game's end writes the final turn file (turn word 1000) and offers it while a side still
// plays by mail; no end-of-game save is written.
TEST_F(MailCommandTest, AMailGamesEndWritesTheFinalTurnFileAndOffersIt)
{
    VRHCGame& game = fixture.game;
    game.turn.state.currentCountry = 0;
    game.campaign.nextMapIndex = -1;
    DialogDriver result("戦果報告", [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); });
    MessageBoxScript::PushAnswer(IDNO);
    PostMessageA(handle, UM_MAIN_GAME_END, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return FileExists(dir.File("mail\\郵便.mxs").c_str()); }, WAIT_MS));
    PumpUntil([&] { return game.turn.gameRunning == 0; }, WAIT_MS);
    std::string turnFile = dir.Read("mail\\郵便.mxs");
    int32_t turnWord = 0;
    memcpy(&turnWord, turnFile.data() + 374, sizeof turnWord);
    EXPECT_EQ(turnWord, 1000);
    MailSlotRecord slot;
    game.ReadMailSlot(4, slot);
    EXPECT_EQ(slot.turnWord, 1000);
    bool offered = false;
    for (const MessageBoxRecord& box : TakeBoxes())
        offered = offered || box.text.find("へ自動送信を行いますか？") != std::string::npos;
    EXPECT_TRUE(offered);
    EXPECT_FALSE(FileExists(dir.File("save\\autosave\\gameend.gxm").c_str()));
}
