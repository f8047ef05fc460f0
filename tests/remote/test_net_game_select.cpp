// The host's game-choice dialog, run modally and answered by clicks: each button ends it with its
// choice; a lost participant's line is reported and ends it with 0, a stranger's or another notice
// changes nothing; while open it takes the session's notices and gives them back when it closes.
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "net_game_select_dialog.h"
#include "net_protocol.h"
#include "net_session.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;

class NetGameSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.hostPlayerId = HOST;
        ParticipantRecord host;
        host.playerId = HOST;
        table.AddParticipant(host, "host", HOST);
        ParticipantRecord client;
        client.playerId = CLIENT;
        table.AddParticipant(client, "client", HOST);
        MessageBoxScript::Begin(IDOK);
    }
    void TearDown() override { MessageBoxScript::End(); }

    FixtureGame fx;
    NetParticipantTable& table = fx.game.remotePlay.participants;
    VRHCNetSession session{&fx.game};
};

} // namespace

TEST_F(NetGameSelectTest, EachButtonEndsItWithItsChoice)
{
    struct Case {
        int button;
        int result;
        int choice;
    } cases[] = {
        {IDC_GAME_SELECT_NEW, 1, NGC_NEW},
        {IDC_GAME_SELECT_RESUME, 1, NGC_RESUME},
        {IDC_GAME_SELECT_MAIL, 1, NGC_MAIL},
        {IDCANCEL, 0, NGC_NONE},
    };
    for (const Case& c : cases) {
        std::string text;
        HWND notified = nullptr;
        DialogDriver driver("ｹﾞｰﾑ選択", [&](HWND dialog) {
            text = DialogItemText(dialog, IDC_GAME_SELECT_TEXT);
            notified = session.notifyWindow;
            ClickDialogButton(dialog, c.button);
        });
        VRHCNetGameSelectDialog dialog(nullptr, session);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(dialog.GetResult(), c.result) << c.button;
        EXPECT_EQ(dialog.GetChoice(), c.choice) << c.button;
        EXPECT_EQ(text, "どちらのゲームを開始しますか？");
        EXPECT_NE(notified, nullptr);
        EXPECT_EQ(session.notifyWindow, nullptr);
    }
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

TEST_F(NetGameSelectTest, ALostParticipantEndsItWithTheReport)
{
    DialogDriver driver("ｹﾞｰﾑ選択", [&](HWND dialog) {
        // Not a line lost, and a stranger's line: nothing happens.
        SendMessageA(dialog, UM_NET_NOTIFY, NN_JOINED, CLIENT);
        SendMessageA(dialog, UM_NET_NOTIFY, NN_LINE_LOST, 999);
        EXPECT_TRUE(IsWindow(dialog));
        PostMessageA(dialog, UM_NET_NOTIFY, NN_LINE_LOST, CLIENT);
    });
    VRHCNetGameSelectDialog dialog(nullptr, session);
    dialog.ShowModal();
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 0);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "報告");
    EXPECT_EQ(boxes[0].text, "①clientさんの回線が切断されました。対戦を終了します。");
}
