// The connection dialog's first steps on the Winsock transport, driven by clicks: each step enables
// its own controls, the host role is checked by default, the client step shows the stored player name,
// and Cancel walks back one step at a time until the first one ends the dialog with the session stopped.
// (Hosting, joining and the gathering run between program instances in network_connect_dialogs.)
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "message_box.h"
#include "net_connect_dialog.h"
#include "net_session.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int CONTROLS[] = {IDC_NET_ROLE_HOST, IDC_NET_ROLE_CLIENT, IDC_NET_CHAT, IDC_NET_PROTOCOLS, IDC_NET_HOSTS,
                        IDC_NET_HOST_NAME, IDC_NET_PLAYER_NAME, IDC_NET_PARTICIPANTS, IDC_NET_REFUSE, IDC_NET_OK,
                        IDC_NET_CANCEL};

std::string EnabledControls(HWND dialog)
{
    std::string ids;
    for (int id : CONTROLS)
        if (IsWindowEnabled(GetDlgItem(dialog, id)))
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
    return ids;
}

bool WaitForDescription(HWND dialog, const char* text)
{
    return PumpUntil([&] { return DialogItemText(dialog, IDC_NET_DESCRIPTION) == text; }, 5000);
}

const char STEP_PROTOCOL[] = "通信プロトコルを選択してください。";
const char STEP_ROLE[] = "ホスト側になるかクライアント側になるかを選択してください。";
const char STEP_JOIN[] = "ホストを選択し、プレイヤー名を入力してください。";

} // namespace

TEST(NetConnectDialog, StepsEnableTheirControlsAndCancelWalksBack)
{
    // Nobody answers at this address: the host list stays empty.
    qfCIniEntry(INI_ENVIRONMENT, "NetworkWinsock").WriteInt(1);
    qfCIniEntry(INI_ENVIRONMENT, "NetworkAddress").WriteString("127.0.0.1:9");
    qfCIniEntry(INI_ENVIRONMENT, "PlayerName").WriteString("tester");
    MessageBoxScript::Begin(IDOK);
    FixtureGame fx;
    VRHCNetSession session{&fx.game};
    struct Seen {
        std::string step;
        std::string enabled;
    };
    std::vector<Seen> seen;
    bool hostChecked = false;
    bool protocolListed = false;
    std::string playerName;
    HWND notified = nullptr;
    DialogDriver driver("ﾈｯﾄﾜｰｸ接続", [&](HWND dialog) {
        // An OK's input pause drops what is clicked meanwhile, as it does for a person's double click.
        auto ok = [&] {
            ClickDialogButton(dialog, IDC_NET_OK);
            PumpMessages(800);
        };
        auto note = [&](const char* step) {
            bool reached = WaitForDescription(dialog, step);
            seen.push_back({reached ? step : DialogItemText(dialog, IDC_NET_DESCRIPTION), EnabledControls(dialog)});
        };
        note(STEP_PROTOCOL);
        notified = session.notifyWindow;
        protocolListed = SendDlgItemMessageA(dialog, IDC_NET_PROTOCOLS, LB_GETCOUNT, 0, 0) == 1;
        ok();
        note(STEP_ROLE);
        hostChecked = IsDlgButtonChecked(dialog, IDC_NET_ROLE_HOST) == BST_CHECKED;
        ClickDialogButton(dialog, IDC_NET_CANCEL);
        note(STEP_PROTOCOL);
        ok();
        note(STEP_ROLE);
        SendMessageA(GetDlgItem(dialog, IDC_NET_ROLE_CLIENT), BM_CLICK, 0, 0);
        ok();
        note(STEP_JOIN);
        playerName = DialogItemText(dialog, IDC_NET_PLAYER_NAME);
        // No host chosen: the step stays.
        ok();
        note(STEP_JOIN);
        ClickDialogButton(dialog, IDC_NET_CANCEL);
        note(STEP_ROLE);
        ClickDialogButton(dialog, IDC_NET_CANCEL);
        note(STEP_PROTOCOL);
        ClickDialogButton(dialog, IDC_NET_CANCEL);
    });
    VRHCNetConnectDialog dialog(nullptr, session, NetChatHooks{});
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 0);

    const std::string protocol = std::to_string(IDC_NET_PROTOCOLS) + " " + std::to_string(IDC_NET_OK) + " " +
                                 std::to_string(IDC_NET_CANCEL);
    const std::string role = std::to_string(IDC_NET_ROLE_HOST) + " " + std::to_string(IDC_NET_ROLE_CLIENT) + " " +
                             std::to_string(IDC_NET_OK) + " " + std::to_string(IDC_NET_CANCEL);
    const std::string join = std::to_string(IDC_NET_HOSTS) + " " + std::to_string(IDC_NET_PLAYER_NAME) + " " +
                             std::to_string(IDC_NET_OK) + " " + std::to_string(IDC_NET_CANCEL);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {STEP_PROTOCOL, protocol}, {STEP_ROLE, role}, {STEP_PROTOCOL, protocol}, {STEP_ROLE, role},
        {STEP_JOIN, join},         {STEP_JOIN, join}, {STEP_ROLE, role},         {STEP_PROTOCOL, protocol},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].step, expected[i].first) << i;
        EXPECT_EQ(seen[i].enabled, expected[i].second) << i;
    }
    EXPECT_TRUE(protocolListed);
    EXPECT_TRUE(hostChecked);
    EXPECT_EQ(playerName, "tester");
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "接続するホスト名を選択してください。");
    EXPECT_EQ(boxes[0].caption, "注意");
    EXPECT_NE(notified, nullptr);
    EXPECT_EQ(session.notifyWindow, nullptr);
    EXPECT_EQ(session.GetDirectPlay(), nullptr);   // the first step's Cancel stopped the session
    EXPECT_EQ(GetCurrentNetDialog().dialog, nullptr);
    MessageBoxScript::End();
    DeleteIniFile();
}
