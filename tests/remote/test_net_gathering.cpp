// The gathering's shared parts and the gathering dialog: the version text, the participant rows with a
// freed slot between used ones, each session notice's outcome, boxes and record changes, and the
// gathering dialog's start for another game (the host waits for every entry; a client cannot start,
// loses its chat check when the chat window closes, and closes when the data arrive; a refusal ends it).
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "net_gathering.h"
#include "net_map_wait_dialog.h"
#include "net_protocol.h"
#include "net_session.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;
// Gather never seats this id, so it serves as a stranger until a test adds it.
constexpr int32_t OTHER = 300;

// A host and a client gathered; own is this machine's player.
void Gather(NetParticipantTable& table, int32_t own)
{
    // Emptying the table first lets one test gather repeatedly, even after a case removed a
    // record. Host and client then take slots 0 and 1, the order the row marks and slot numbers in
    // the tests depend on.
    table.Reset();
    table.sessionActive = 1;
    // Only HOST as own makes this machine the host. With OTHER as own, neither seated record is
    // this machine's player.
    table.isHost = own == HOST ? 1 : 0;
    table.SetHostId(HOST);
    ParticipantRecord record;
    record.playerId = HOST;
    table.AddParticipant(record, "host", own);
    record.playerId = CLIENT;
    table.AddParticipant(record, "client", own);
}

int CountRows(HWND list)
{
    return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
}

std::string RowText(HWND list, int row)
{
    // LB_GETTEXT is not told the buffer size, so a row must fit in 63 bytes and its terminator.
    char text[64] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

class GatheringTest : public ::testing::Test {
protected:
    // Boxes are answered with Yes, so a yes/no question takes its accepting branch.
    void SetUp() override { MessageBoxScript::Begin(IDYES); }
    void TearDown() override { MessageBoxScript::End(); }

    FixtureGame fx;
    // A reference into the fixture's game, which the session also uses: what a test changes here
    // is what the session and its dialogs see. It is initialized from fx, so fx has to stay
    // declared above it.
    NetParticipantTable& table = fx.game.remotePlay.participants;
    VRHCNetSession session{&fx.game};
};

} // namespace

TEST(NetVersionText, ShowsMajorMinorAndABlankForALastZero)
{
    // The thousands digit is the major number, the next two are the minor number and the last
    // digit picks a letter. So 2109 gives 2, 10 and the ninth letter, i, while a last digit of 0
    // gives a blank that keeps the width.
    EXPECT_EQ(NetVersionText(1030), "現在のバージョン 1.03 ");
    EXPECT_EQ(NetVersionText(1000), "現在のバージョン 1.00 ");
    EXPECT_EQ(NetVersionText(2109), "現在のバージョン 2.10i");
}

TEST_F(GatheringTest, RowsSkipAFreedSlotAndNameThePlayerOfTheSelectedRow)
{
    // The list has no parent and no LBS_SORT style, so the rows stay in the order they were added.
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP | LBS_NOTIFY, 0, 0, 200, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    Gather(table, HOST);
    ParticipantRecord record;
    record.playerId = OTHER;
    table.AddParticipant(record, "other", HOST);
    record.playerId = OTHER + 1;
    table.AddParticipant(record, "fourth", HOST);
    table.ClearRecord(table.GetEntry(1));   // slots 0, 2 and 3 stay

    NetParticipantRows rows;
    rows.Refresh(list, table, false);
    // Three rows stand for slots 0, 2 and 3. The mark follows the slot, not the row: row 1 shows ②
    // because its player sits in slot 2.
    ASSERT_EQ(CountRows(list), 3);
    EXPECT_EQ(RowText(list, 0), "★host");
    EXPECT_EQ(RowText(list, 1), "②other");
    // With no row selected the answer is 0, the same value the refusal below treats as no choice.
    EXPECT_EQ(rows.SelectedPlayer(list), 0);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Row 1 must lead to slot 2's player; using the row number as a slot number would hit the
    // freed slot.
    EXPECT_EQ(rows.SelectedPlayer(list), OTHER);
    // A refresh with a changed table keeps the selected row.
    table.SetReadyBit(HOST, true);
    // Slots 0 and 3 are now ready and slot 2 is not, so the filtered refresh below has one row to
    // drop.
    table.SetReadyBit(OTHER + 1, true);
    rows.Refresh(list, table, false);
    EXPECT_EQ(rows.SelectedPlayer(list), OTHER);
    // Only the ready slots when asked.
    rows.Refresh(list, table, true);
    ASSERT_EQ(CountRows(list), 2);
    // The fourth player moves up to row 1 but keeps the mark of slot 3.
    EXPECT_EQ(RowText(list, 1), "③fourth");
    DestroyWindow(list);
}

TEST_F(GatheringTest, RefusingAsksOnlyForAnotherSelectedPlayer)
{
    Gather(table, HOST);
    RefuseSelectedParticipant(nullptr, session, 0);
    RefuseSelectedParticipant(nullptr, session, HOST);
    RefuseSelectedParticipant(nullptr, session, CLIENT);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    // Each call shows one box: nothing selected, the host selected, then the client. Only the last
    // is a question.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "参加拒否するプレイヤーが選択されていません。");
    EXPECT_EQ(boxes[1].text, "ホストを参加拒否する事はできません。");
    EXPECT_EQ(boxes[2].text, "clientさんを参加拒否します。");
    // The mask strips icon and default-button bits, leaving the button set to compare.
    EXPECT_EQ(boxes[2].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    for (const MessageBoxRecord& box : boxes)
        EXPECT_EQ(box.caption, "注意");
}

TEST_F(GatheringTest, EachNoticeHasItsOutcome)
{
    struct Case {
        const char* name;
        int32_t own;
        WPARAM code;
        // The meaning depends on the code: a player id for most notices, 0 where this machine
        // itself is concerned, and the kind of data for a failed load.
        LPARAM player;
        GatheringOutcome outcome;
        const char* info;      // "" = none
        const char* box;       // "" = none
        const char* caption;
        bool clientKept;       // the client's record is still there
        const char* notice;    // the chat notice, "" = none
    } cases[] = {
        {"joined", HOST, NN_JOINED, CLIENT, GO_STAY, "clientさんが参加しました。", "", "", true, ""},
        {"a client lost", HOST, NN_LINE_LOST, CLIENT, GO_STAY, "①clientさんが切断しました。", "", "", true, ""},
        {"the host lost", CLIENT, NN_LINE_LOST, HOST, GO_GIVE_UP, "★hostさんが切断しました。",
         "★hostさんの回線が切断されました。対戦を終了します。", "報告", true, ""},
        {"a stranger lost", HOST, NN_LINE_LOST, OTHER, GO_STAY, "", "", "", true, ""},
        {"another version", HOST, NN_VERSION_REJECTED, CLIENT, GO_STAY, "",
         "ゲームのバージョンが異なるため、<client>さんは参加できませんでした。", "注意", false,
         "ゲームのバージョンが異なるため、<client>さんは参加できませんでした。"},
        {"own version refused", CLIENT, NN_VERSION_REJECTED, 0, GO_GIVE_UP, "",
         "ゲームのバージョンが異なるため参加できませんでした。", "注意", true, ""},
        {"another kicked", OTHER, NN_KICKED, CLIENT, GO_STAY, "", "clientさんのゲーム参加を拒否しました。", "注意",
         false, "さんのゲーム参加を拒否しました。"},
        {"a stranger kicked", CLIENT, NN_KICKED, OTHER + 5, GO_STAY, "", "", "", true, ""},
        {"self kicked", CLIENT, NN_KICKED, 0, GO_GIVE_UP, "", "ゲームの参加を拒否されました。", "注意", true, ""},
        {"join refused", CLIENT, NN_REFUSED, 0, GO_GIVE_UP, "ホスト<>には、接続する事が出来ませんでした。", "", "", true, ""},
        {"load failed", CLIENT, NN_LOAD_FAILED, NM_MAP_DATA, GO_GIVE_UP, "",
         "受信したデータを読み込めなかったため、対戦から抜けます。", "注意", true, ""},
        {"became host", CLIENT, NN_BECAME_HOST, 0, GO_STAY, "", "", "", true, ""},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, since a rejected version or a kick removes the client's
        // record. The taken boxes are cleared too, so the counts below belong to this case alone.
        Gather(table, c.own);
        MessageBoxScript::ClearTaken();
        std::string info;
        std::vector<std::pair<int32_t, std::string>> notices;
        NetChatHooks hooks;
        hooks.notice = [&](int32_t speaker, const std::string& text) { notices.emplace_back(speaker, text); };
        // The four results are caught separately: the outcome is returned, the info line goes to
        // the last callback, the chat notice to the hook and the boxes to the script. An info text
        // left empty means the callback was not given one.
        GatheringOutcome outcome =
            HandleGatheringNotice(nullptr, session, hooks, c.code, c.player, [&](const std::string& text) { info = text; });
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(info, c.info) << c.name;
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].text, c.box) << c.name;
            EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        // A lost line keeps the client's record, while a kick or a rejected version removes it.
        EXPECT_EQ(table.FindByPlayer(CLIENT) != nullptr, c.clientKept) << c.name;
        if (*c.notice) {
            ASSERT_EQ(notices.size(), 1u) << c.name;
            EXPECT_EQ(notices[0].second, c.notice) << c.name;
            // A kick notice is spoken by the kicked player, which is why its text starts without a
            // name. The version notice has speaker 0 and carries the name in its text.
            EXPECT_EQ(notices[0].first, c.code == NN_KICKED ? CLIENT : 0) << c.name;
        } else {
            EXPECT_TRUE(notices.empty()) << c.name;
        }
        // The host stays listed whatever happened to the others.
        EXPECT_NE(table.FindByPlayer(HOST), nullptr) << c.name;
    }
}

TEST_F(GatheringTest, AgainTheHostStartsOnlyWhenEveryEntryArrived)
{
    Gather(table, HOST);
    // No entry is marked as arrived, not even the host's. The single row the driver waits for
    // therefore comes from the dialog marking its own player.
    table.readyMask = 0;
    table.phase = NSP_STARTED;
    std::string description;
    // The starting values differ from the expected ones, so a callback that never ran cannot pass
    // the checks.
    int rowsBefore = -1;
    int rowsAfter = -1;
    bool okEnabled = false;
    // The driver is set up before ShowModal, which does not return until the clicks in this
    // callback have ended the dialog.
    DialogDriver driver("ﾏｯﾌﾟ選択待ち", [&](HWND dialog) {
        PumpUntil([&] { return CountRows(GetDlgItem(dialog, IDC_MAP_WAIT_PARTICIPANTS)) == 1; }, 3000);
        rowsBefore = CountRows(GetDlgItem(dialog, IDC_MAP_WAIT_PARTICIPANTS));
        description = DialogItemText(dialog, IDC_MAP_WAIT_DESCRIPTION);
        okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0;
        ClickDialogButton(dialog, IDOK);
        // The box must be seen before the client's bit is set; otherwise the first OK might
        // already find both entries and start.
        PumpUntil([] { return MessageBoxScript::Taken().size() == 1; }, 3000);
        table.SetReadyBit(CLIENT, true);   // the client's entry arrived
        // The list follows the table with a delay, so the second OK waits until both rows are
        // shown.
        PumpUntil([&] { return CountRows(GetDlgItem(dialog, IDC_MAP_WAIT_PARTICIPANTS)) == 2; }, 3000);
        rowsAfter = CountRows(GetDlgItem(dialog, IDC_MAP_WAIT_PARTICIPANTS));
        ClickDialogButton(dialog, IDOK);
    });
    VRHCNetMapWaitDialog dialog(nullptr, session, NMW_AGAIN, NetChatHooks{});
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(rowsBefore, 1);   // only the host's own entry
    EXPECT_EQ(rowsAfter, 2);
    EXPECT_EQ(description, "再度ゲームを開始する場合は「OK」、切断する場合は「CANCEL」を押してください。\n※「OK」はホストのみ選択が可能です。");
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "まだ参加者が揃っていません。");
    EXPECT_EQ(table.readyMask, 0);   // cleared when it closed
    EXPECT_EQ(session.notifyWindow, nullptr);
}

TEST_F(GatheringTest, AgainAClientCannotStartAndClosesWhenTheDataArrive)
{
    Gather(table, CLIENT);
    table.dataReady = 1;   // the last game's data: cleared on opening
    bool okEnabled = true;
    bool refuseEnabled = true;
    bool hostChecked = true;
    bool chatBefore = false;
    bool chatAfter = true;
    HWND notified = nullptr;
    DialogDriver driver("ﾏｯﾌﾟ選択待ち", [&](HWND dialog) {
        okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0;
        refuseEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_MAP_WAIT_REFUSE)) != 0;
        hostChecked = IsDlgButtonChecked(dialog, IDC_MAP_WAIT_HOST) == BST_CHECKED;
        notified = session.notifyWindow;
        chatBefore = IsDlgButtonChecked(dialog, IDC_MAP_WAIT_CHAT) == BST_CHECKED;
        ClearCurrentNetDialogChat();   // as the chat window does when it is closed
        chatAfter = IsDlgButtonChecked(dialog, IDC_MAP_WAIT_CHAT) == BST_CHECKED;
        PumpMessages(1200);
        // The last step is a flag and not a click: the dialog has to notice the arrived data by
        // itself and close with 1.
        table.dataReady = 1;
    });
    VRHCNetMapWaitDialog dialog(nullptr, session, NMW_AGAIN, NetChatHooks{});
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(refuseEnabled);
    EXPECT_FALSE(hostChecked);
    EXPECT_TRUE(chatBefore);
    EXPECT_FALSE(chatAfter);
    EXPECT_EQ(GetCurrentNetDialog().dialog, nullptr);   // forgotten when it closed
    EXPECT_NE(notified, nullptr);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

TEST_F(GatheringTest, AgainARefusalEndsTheGathering)
{
    Gather(table, CLIENT);
    // The notice is posted, not sent, so the dialog's own message loop handles it after this
    // callback has returned. Player 0 means this machine was refused, which gives the same box as
    // the self kicked case above.
    DialogDriver driver("ﾏｯﾌﾟ選択待ち", [&](HWND dialog) { PostMessageA(dialog, UM_NET_NOTIFY, NN_KICKED, 0); });
    VRHCNetMapWaitDialog dialog(nullptr, session, NMW_AGAIN, NetChatHooks{});
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), 0);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ゲームの参加を拒否されました。");
}
