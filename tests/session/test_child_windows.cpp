// The main window's child windows: workers post to children while the interface opens and closes
// them, records carried by posts that cannot be delivered are freed, the weapon detail slots, and the
// tool window opened, closed and toggled through the main window with its Show key.
#include "directplay.h"   // first: Winsock 2 before windows.h
#include "child_window_table.h"
#include "chat_window.h"
#include "game_file_commands.h"
#include "hex_grids.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "message_box.h"
#include "net_messages.h"
#include "net_receive.h"
#include "net_session.h"
#include "resource.h"
#include "think_progress_window.h"
#include "title_window.h"
#include "tool_window.h"
#include "tool_window_messages.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT RECORD_MESSAGE = WM_APP + 1;
std::atomic<long> recordsFreed{0};

void FreeRecord(LPARAM record)
{
    delete reinterpret_cast<int*>(record);
    ++recordsFreed;
}

// A child that frees the records it receives, as the chat window does.
LRESULT CALLBACK RecordSinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RECORD_MESSAGE) {
        FreeRecord(lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* RecordSinkClass()
{
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordSinkProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ChildRecordSink";
        return RegisterClassA(&windowClass) != 0;
    }();
    return registered ? "ChildRecordSink" : "STATIC";
}

// Dispatches what waits, at most `limit` messages: workers may post faster than windows draw.
void DispatchWaiting(int limit = 1 << 30)
{
    MSG message;
    for (int n = 0; n < limit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++n)
        DispatchMessageA(&message);
}

} // namespace

TEST(ChildWindowTableTest, WorkersPostWhileTheInterfaceOpensAndClosesChildren10000Times)
{
    RecordingWindow parent;
    ChildWindowTable table;
    table.SetOwnedMessage(CWK_CHAT, RECORD_MESSAGE, FreeRecord);
    recordsFreed = 0;
    std::atomic<bool> stop{false};
    std::atomic<long> allocated{0};
    std::atomic<long> plainPosts{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w) {
        workers.emplace_back([&, w] {
            // Paced, so that the interface thread is not starved of the Wine server.
            for (int n = 0; !stop; ++n) {
                if (w % 2) {
                    ++allocated;
                    table.PostOwned(CWK_CHAT, 0, reinterpret_cast<LPARAM>(new int(w)));
                } else if (table.Post(CWK_TROOP_LIST, WM_NULL)) {
                    ++plainPosts;
                }
                if (n % 4 == 3)
                    Sleep(1);
            }
        });
    }
    for (int i = 0; i < 10000; ++i) {
        const ChildWindowKind kind = i % 2 ? CWK_CHAT : CWK_TROOP_LIST;
        HWND child = CreateWindowExA(0, RecordSinkClass(), "", WS_CHILD, 0, 0, 1, 1, parent.GetHandle(), nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        table.Set(kind, child);
        if (i % 16 == 0)
            DispatchWaiting();
        table.Clear(kind);
        DestroyWindow(child);
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    DispatchWaiting();
    // Every record was either received, drained when its window closed, or freed at the post.
    EXPECT_EQ(recordsFreed.load(), allocated.load());
    EXPECT_GT(allocated.load(), 0);
    EXPECT_GT(plainPosts.load(), 0);
}

TEST(ChildWindowTableTest, APostThatCannotBeDeliveredFreesItsRecord)
{
    RecordingWindow parent;
    ChildWindowTable table;
    table.SetOwnedMessage(CWK_CHAT, RECORD_MESSAGE, FreeRecord);
    recordsFreed = 0;
    // No chat window.
    EXPECT_FALSE(table.PostOwned(CWK_CHAT, 0, reinterpret_cast<LPARAM>(new int(1))));
    EXPECT_EQ(recordsFreed.load(), 1);
    // A handle left behind by a window destroyed without clearing its entry.
    HWND child = CreateWindowExA(0, RecordSinkClass(), "", WS_CHILD, 0, 0, 1, 1, parent.GetHandle(), nullptr, nullptr, nullptr);
    table.Set(CWK_CHAT, child);
    DestroyWindow(child);
    EXPECT_FALSE(table.PostOwned(CWK_CHAT, 0, reinterpret_cast<LPARAM>(new int(2))));
    EXPECT_EQ(recordsFreed.load(), 2);
    // Queued but not yet received when the window closes: freed by the close.
    child = CreateWindowExA(0, RecordSinkClass(), "", WS_CHILD, 0, 0, 1, 1, parent.GetHandle(), nullptr, nullptr, nullptr);
    table.Set(CWK_CHAT, child);
    EXPECT_TRUE(table.PostOwned(CWK_CHAT, 0, reinterpret_cast<LPARAM>(new int(3))));
    EXPECT_TRUE(table.PostOwned(CWK_CHAT, 0, reinterpret_cast<LPARAM>(new int(4))));
    table.Clear(CWK_CHAT);
    EXPECT_EQ(recordsFreed.load(), 4);
    DestroyWindow(child);
    EXPECT_FALSE(table.Post(static_cast<ChildWindowKind>(CWK_COUNT), WM_APP));
    EXPECT_FALSE(table.Post(static_cast<ChildWindowKind>(-1), WM_APP));
}

TEST(WeaponDetailSlotsTest, SlotsAreReusedInOrderAndTwoIsTheLimit)
{
    WeaponDetailSlots slots;
    EXPECT_EQ(slots.FreeSlot(), 0);
    EXPECT_EQ(slots.SetWeapon(0, 1), 0);   // no entries: 0
    slots.Add(nullptr, slots.FreeSlot(), 100);
    slots.Add(nullptr, slots.FreeSlot(), 200);
    EXPECT_EQ(slots.Entries()[1].slot, 1);
    EXPECT_TRUE(slots.IsFull());
    ASSERT_NE(slots.FindWeapon(200), nullptr);
    EXPECT_EQ(slots.FindWeapon(300), nullptr);
    // Closing slot 0 while slot 1 is open: the next window takes slot 0 again, after the open one.
    slots.Remove(0);
    EXPECT_FALSE(slots.IsFull());
    EXPECT_EQ(slots.FreeSlot(), 0);
    slots.Add(nullptr, 0, 300);
    EXPECT_EQ(slots.Entries()[0].weaponId, 200);
    EXPECT_EQ(slots.SetWeapon(0, 301), 1);
    EXPECT_EQ(slots.Entries()[1].weaponId, 301);
    EXPECT_EQ(slots.SetWeapon(42, 1), 2);   // no such slot: the number of entries
    // Slots 0..98 all taken: 99.
    WeaponDetailSlots crowded;
    for (int slot = 0; slot < 99; ++slot)
        crowded.Add(nullptr, slot, slot);
    EXPECT_EQ(crowded.FreeSlot(), 99);
}

namespace {

class ChildWindowsOfMainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteIniFile();
        MessageBoxScript::Begin(IDOK);
        ASSERT_NO_FATAL_FAILURE(CreateMainWindow(fixture.game, window, handle));
        // A click ends the title; the game screen is then laid out over the work area.
        ASSERT_TRUE(PumpUntil([&] { return VRHCTitleWindow::Current() != nullptr; }, 5000));
        SendMessageA(VRHCTitleWindow::Current()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ASSERT_TRUE(PumpUntil(
            [&] {
                RECT client{};
                GetClientRect(handle, &client);
                return IsWindowVisible(handle) && client.right > MAIN_WINDOW_MIN_WIDTH;
            },
            10000));
    }
    void TearDown() override
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        PumpMessages(50);
        MessageBoxScript::End();
        DeleteIniFile();
    }
    HWND Tool() { return FindWindowExA(handle, nullptr, VRHC_TOOLWINDOW_CNAME, nullptr); }
    std::string ShowTool()
    {
        std::string value;
        qfCIniEntry(INI_ENVIRONMENT, "ShowTool").ReadString(value);
        return value;
    }
    void Send(UINT message) { SendMessageA(handle, message, 0, 0); }

    FixtureGame fixture;
    VRHCMainWindow* window = nullptr;
    HWND handle = nullptr;
};

} // namespace

TEST_F(ChildWindowsOfMainWindowTest, TheToolWindowOpensAtEachRoundUnlessItsKeyIsZero)
{
    ASSERT_EQ(Tool(), nullptr);
    // ShowTool missing from the INI file: the round's start opens it and writes the key.
    Send(UM_MAIN_OPEN_INFO_WINDOWS);
    HWND tool = Tool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(IsWindowVisible(tool));
    EXPECT_EQ(ShowTool(), "1");
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowPicture(handle, ExecutableFolder() + "main_window_tool.bmp"));
    // A second start keeps the open one where it lies: under the computer's progress window over it.
    SendMessageA(handle, UM_MAIN_SHOW_AI_PROGRESS, 1, 0);
    HWND progress = FindWindowExA(handle, nullptr, VRHC_THINKPROGRESSWINDOW_CNAME, nullptr);
    ASSERT_NE(progress, nullptr);
    auto above = [&](HWND upper, HWND lower) {
        for (HWND child = GetWindow(upper, GW_HWNDNEXT); child; child = GetWindow(child, GW_HWNDNEXT))
            if (child == lower)
                return true;
        return false;
    };
    ASSERT_TRUE(above(progress, tool));
    Send(UM_MAIN_OPEN_INFO_WINDOWS);
    EXPECT_EQ(Tool(), tool);
    EXPECT_EQ(FindWindowExA(handle, tool, VRHC_TOOLWINDOW_CNAME, nullptr), nullptr);
    EXPECT_TRUE(above(progress, tool)) << "the round's start raised the tool window over the progress window";
    PumpMessages(100);
    EXPECT_TRUE(SaveWindowPicture(handle, ExecutableFolder() + "main_window_tool_under_progress.bmp"));
    SendMessageA(handle, UM_MAIN_HIDE_AI_PROGRESS, 0, 0);
    PumpMessages(50);
    // The tool window's close box: closed, the key 0, and the next round leaves it closed.
    SendMessageA(tool, WM_CLOSE, 0, 0);
    PumpMessages(50);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_FALSE(window->IsChildWindowOpen(CWK_TOOL));
    EXPECT_EQ(ShowTool(), "0");
    Send(UM_MAIN_OPEN_INFO_WINDOWS);
    EXPECT_EQ(Tool(), nullptr);
    // The menu command toggles it; the open message opens it.
    SendMessageA(handle, WM_COMMAND, IDM_TOOL, 0);
    EXPECT_NE(Tool(), nullptr);
    SendMessageA(handle, WM_COMMAND, IDM_TOOL, 0);
    EXPECT_EQ(Tool(), nullptr);
    Send(UM_MAIN_OPEN_TOOL);
    EXPECT_NE(Tool(), nullptr);
    EXPECT_EQ(ShowTool(), "1");
}

TEST_F(ChildWindowsOfMainWindowTest, AToolButtonShowsPushedWhileItsWindowIsOpen)
{
    Send(UM_MAIN_OPEN_TOOL);
    HWND tool = Tool();
    ASSERT_NE(tool, nullptr);
    auto* toolWindow = dynamic_cast<VRHCToolWindow*>(qfCWindow::FromHandle(tool));
    ASSERT_NE(toolWindow, nullptr);
    // The click flips the look at once; the main window's answer says whether the troop list opened.
    auto click = [&] {
        SendMessageA(tool, WM_COMMAND, MAKEWPARAM(TB_TROOP_LIST, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(tool, TB_TROOP_LIST)));
    };
    click();
    EXPECT_TRUE(toolWindow->IsPushed(TB_TROOP_LIST));
    PumpMessages(50);
    EXPECT_TRUE(window->IsChildWindowOpen(CWK_TROOP_LIST));
    EXPECT_TRUE(toolWindow->IsPushed(TB_TROOP_LIST));
    click();
    PumpMessages(50);
    EXPECT_FALSE(window->IsChildWindowOpen(CWK_TROOP_LIST));
    EXPECT_FALSE(toolWindow->IsPushed(TB_TROOP_LIST));
}

TEST_F(ChildWindowsOfMainWindowTest, TheTurnThreadsNotificationsMeetTheToolWindowOpeningAndClosing)
{
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread turnThread([&] {
        while (!stop) {
            window->NotifyPhaseChanged();
            window->NotifyProductionPhase();
            window->NotifyToolWindowAiWait();
            window->PostChatLine(0, "line", 1);
            ++rounds;
            Sleep(5);
        }
    });
    for (int i = 0; i < 20; ++i) {
        SendMessageA(handle, WM_COMMAND, IDM_TOOL, 0);
        DispatchWaiting(200);
    }
    stop = true;
    turnThread.join();
    PumpMessages(100);
    EXPECT_GT(rounds.load(), 0);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(Tool(), nullptr);   // an even number of toggles
}

namespace {

bool NoFileChosen(qfCWindow*, VRHCGame&, RemotePlayDialogs&, bool, bool, int, VRHCGameFileCommands::FileChoice&)
{
    return false;
}

} // namespace

// A new game started over a running one ends it with its views: its windows close and the map shows
// the idle background, even when the new game's dialog is then cancelled.
TEST_F(ChildWindowsOfMainWindowTest, StartingANewGameOverARunningOneClosesTheOldGamesWindows)
{
    fixture.game.turn.gameRunning = 1;
    fixture.game.refresh.unchangedSinceSave = 1;   // saved: no question
    Send(UM_MAIN_OPEN_TOOL);
    ASSERT_NE(Tool(), nullptr);
    VRHCGameFileCommands::SetFileChooser(NoFileChosen);
    SendMessageA(handle, WM_COMMAND, IDM_NEW_GAME, 0);
    VRHCGameFileCommands::SetFileChooser(nullptr);
    PumpMessages(100);
    EXPECT_EQ(fixture.game.turn.gameRunning, 0);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_FALSE(window->IsChildWindowOpen(CWK_TOOL));
}

// A change of the display mode makes the surfaces again and marks every hex of a running game for
// redrawing.
TEST_F(ChildWindowsOfMainWindowTest, ADisplayChangeMarksEveryHexForRedrawing)
{
    VRHCGame& game = fixture.game;
    game.hexBitGrid = std::make_unique<HexBitGrid>(game.GetMapWidth(), game.GetMapHeight());
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        game.turn.gameRunning = running;
        for (int row = 0; row < game.GetMapHeight(); ++row)
            for (int col = 0; col < game.GetMapWidth(); ++col)
                game.hexBitGrid->Clear(col, row);
        SendMessageA(handle, WM_DISPLAYCHANGE, 32, MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
        int marked = 0;
        for (int row = 0; row < game.GetMapHeight(); ++row)
            for (int col = 0; col < game.GetMapWidth(); ++col)
                marked += game.hexBitGrid->Test(col, row) ? 1 : 0;
        EXPECT_EQ(marked, running ? game.GetMapWidth() * game.GetMapHeight() : 0);
    }
    game.turn.gameRunning = 0;
}

namespace {

// The main window's chat operations reached from the receive thread: what a peer's message changes in
// the chat window the main window keeps.
class MainWindowChatTest : public ChildWindowsOfMainWindowTest {
protected:
    static constexpr int32_t HOST = 100, CLIENT = 200, THIRD = 300;

    void SetUp() override
    {
        // The session the program makes at its start, before the main window takes its chat events.
        fixture.game.netSession = std::make_unique<VRHCNetSession>(&fixture.game);
        ChildWindowsOfMainWindowTest::SetUp();
        NetParticipantTable& table = fixture.game.remotePlay.participants;
        table.sessionActive = 1;
        table.phase = NSP_SETUP;
        table.ownPlayerId = CLIENT;
        table.hostPlayerId = HOST;
        receive = std::make_unique<VRHCNetReceiveThread>(*fixture.game.netSession);
    }
    void TearDown() override
    {
        receive.reset();
        ChildWindowsOfMainWindowTest::TearDown();
    }
    template <typename Message>
    void Arrive(const Message& message, int32_t from)
    {
        std::vector<uint8_t> bytes(sizeof message);
        memcpy(bytes.data(), &message, sizeof message);
        receive->DispatchNetMessage(bytes.data(), static_cast<DWORD>(bytes.size()), from, CLIENT);
        PumpMessages(30);
    }
    // The host's list of the participants, each on the side given (8: none yet).
    void List(int32_t joined, uint8_t hostSide, uint8_t ownSide, bool third)
    {
        NetPlayerListMessage list{};
        list.type = NM_PLAYER_LIST;
        list.hostId = HOST;
        list.joinedId = joined;
        list.entries[0] = {HOST, PS_SETUP_DONE, hostSide, {'h', 'o', 's', 't'}};
        list.entries[1] = {CLIENT, PS_SETUP_DONE, ownSide, {'m', 'e'}};
        if (third)
            list.entries[2] = {THIRD, PS_SETUP_DONE, 6, {'j', 'i', 'r', 'o'}};
        Arrive(list, HOST);
    }
    VRHCChatWindow* Chat()
    {
        return dynamic_cast<VRHCChatWindow*>(qfCWindow::FromHandle(FindWindowA(CHAT_WINDOW_CLASS, nullptr)));
    }
    bool PairShown(int k)
    {
        HWND chat = Chat()->GetHandle();
        return IsWindowVisible(GetDlgItem(chat, CHAT_RECIPIENT + k)) && IsWindowVisible(GetDlgItem(chat, CHAT_MARK + k));
    }
    std::string LastLine() { return ChatLogText(Chat()->Lines().Line(Chat()->Lines().Count() - 1)); }

    std::unique_ptr<VRHCNetReceiveThread> receive;
};

} // namespace

TEST_F(MainWindowChatTest, WithoutAChatWindowTheOperationsPostNothing)
{
    window->RefreshChatControls();
    window->NotifyChatPlayerChange(1);
    window->NotifyChatSetup();
    window->RefreshChatPlayers();
    List(THIRD, 8, 8, true);
    PumpMessages(50);
    EXPECT_EQ(Chat(), nullptr);
    EXPECT_EQ(window->AddChatText(0, "x"), 0);
}

TEST_F(MainWindowChatTest, PeersJoiningLeavingAndTheGameStartingReachTheChatWindow)
{
    List(0, 8, 8, false);
    Send(1193);   // the connection dialog opens the chat window
    ASSERT_NE(Chat(), nullptr);
    EXPECT_TRUE(PairShown(0));
    EXPECT_FALSE(PairShown(2));
    EXPECT_EQ(Chat()->GetRecipientMask(), 0x01);

    // A third participant joins: its pair is shown checked and it is announced.
    List(THIRD, 8, 8, true);
    EXPECT_TRUE(PairShown(2));
    EXPECT_EQ(Chat()->GetRecipientMask(), 0x05);
    EXPECT_EQ(LastLine(), "<②jiro>さんが参加しました。");

    // The host hands the setup turns on.
    Arrive(NetSetupTurnMessage{NM_SETUP_TURN, 0}, HOST);
    EXPECT_EQ(LastLine(), "<★host>さんが条件設定を行っています。");
    Arrive(NetSetupTurnMessage{NM_SETUP_TURN, 1}, HOST);
    EXPECT_EQ(LastLine(), "条件設定を行ってください。");

    // Its line is lost during the setup: its slot's pair goes and it is no longer a recipient.
    std::vector<uint8_t> destroyed(sizeof(DPMSG_DESTROYPLAYERORGROUP), 0);
    auto* lost = reinterpret_cast<DPMSG_DESTROYPLAYERORGROUP*>(destroyed.data());
    lost->dwType = DPSYS_DESTROYPLAYERORGROUP;
    lost->dwPlayerType = DPPLAYERTYPE_PLAYER;
    lost->dpId = THIRD;
    receive->DispatchNetSystemMessage(destroyed.data(), static_cast<DWORD>(destroyed.size()), 0, CLIENT);
    PumpMessages(30);
    EXPECT_FALSE(PairShown(2));
    EXPECT_EQ(Chat()->GetRecipientMask(), 0x01);
    EXPECT_EQ(LastLine(), "<②jiro>さんの回線が切断されました。");

    // The sides are set and the last random block starts the game: the recipients become the sides.
    List(0, 3, 5, false);
    for (uint16_t block = 0; block < NET_RANDOM_BLOCKS; ++block) {
        NetRandomBlockMessage message{};
        message.type = NM_RANDOM_TABLE;
        message.block = block;
        Arrive(message, HOST);
    }
    EXPECT_EQ(fixture.game.remotePlay.participants.phase, NSP_STARTED);
    EXPECT_FALSE(PairShown(0));
    EXPECT_TRUE(PairShown(3));   // the host, on side 3
    EXPECT_TRUE(PairShown(5));   // this machine's own, disabled
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Chat()->GetHandle(), CHAT_RECIPIENT + 5)));
    EXPECT_EQ(Chat()->GetRecipientMask(), 0x01);

    // A new gathering: the setup's pairs, every one checked again.
    fixture.game.remotePlay.participants.phase = NSP_SETUP;
    CheckDlgButton(Chat()->GetHandle(), CHAT_RECIPIENT + 0, BST_UNCHECKED);
    window->NotifyChatSetup();
    PumpMessages(30);
    EXPECT_TRUE(PairShown(0));
    EXPECT_FALSE(PairShown(3));
    EXPECT_EQ(IsDlgButtonChecked(Chat()->GetHandle(), CHAT_RECIPIENT + 0), BST_CHECKED);
    EXPECT_EQ(Chat()->GetRecipientMask(), 0x01);
}
