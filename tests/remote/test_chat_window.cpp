// The chat window driven as its player would: recipients from the participant table, lines arriving
// through posted records, typed public and private lines, Enter sending, the 50 kept lines, and the
// chime only for arriving lines while the window is hidden.
#include "chat_window.h"
#include "data_path.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;
constexpr int32_t THIRD = 300;

class ChatWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameServices services = fx.game.GetServices();
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
        NetParticipantTable& table = fx.game.remotePlay.participants;
        table.sessionActive = 1;
        table.isHost = 1;
        table.phase = NSP_DATA_READY;
        table.SetHostId(HOST);
        const int32_t players[] = {HOST, CLIENT, THIRD};
        const char* names[] = {"taro", "hana", "jiro"};
        for (int i = 0; i < 3; ++i) {
            ParticipantRecord record;
            record.playerId = players[i];
            table.AddParticipant(record, names[i], HOST);
        }
        fx.game.settings.networkChatBeep = 1;
        chat = new VRHCChatWindow(nullptr, fx.game);   // deletes itself with its window
        SendMessageA(chat->GetHandle(), UM_CHAT_SETUP, 0, 0);
    }
    void TearDown() override { DestroyWindow(chat->GetHandle()); }

    void Arrive(int32_t from, const char* text, int flags = 0)
    {
        auto* record = new ChatPostRecord{};
        std::strncpy(record->text, text, sizeof record->text - 1);
        record->value = flags;
        SendMessageA(chat->GetHandle(), UM_CHAT_LINE, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(record));
    }
    // Keys into the edit, as typed; Enter is the carriage return.
    void Type(const char* text)
    {
        HWND edit = GetDlgItem(chat->GetHandle(), CHAT_EDIT);
        for (const char* c = text; *c; ++c) {
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
        }
    }
    void Click(int id)
    {
        HWND item = GetDlgItem(chat->GetHandle(), id);
        SendMessageA(chat->GetHandle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    }
    int Chimes() const
    {
        const auto calls = mainWindow.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "PlaySoundEffect(17)"));
    }
    std::string LastLog() const { return ChatLogText(chat->Lines().Line(chat->Lines().Count() - 1)); }

    FixtureGame fx;
    FakeMainWindow mainWindow;
    VRHCChatWindow* chat = nullptr;
};

TEST_F(ChatWindowTest, RecipientsAreTheOtherParticipants)
{
    HWND window = chat->GetHandle();
    EXPECT_EQ(chat->GetRecipientMask(), 0x06);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, CHAT_RECIPIENT + 0)));   // the own pair
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, CHAT_RECIPIENT + 1)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, CHAT_RECIPIENT + 2)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CHAT_RECIPIENT + 3)));   // a free slot
    Click(CHAT_MARK + 2);   // a mark toggles its box and its bit
    EXPECT_EQ(chat->GetRecipientMask(), 0x02);
    EXPECT_EQ(IsDlgButtonChecked(window, CHAT_RECIPIENT + 2), BST_UNCHECKED);
    SendMessageA(window, UM_CHAT_PLAYER_GONE, 1, 0);
    EXPECT_EQ(chat->GetRecipientMask(), 0x00);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CHAT_RECIPIENT + 1)));
}

// The receive thread frees a lost player's slot right after it posts the player gone: the recipient
// bit of that slot goes all the same.
TEST_F(ChatWindowTest, APlayerGoneAfterItsSlotWasFreedLeavesTheRecipients)
{
    HWND window = chat->GetHandle();
    fx.game.remotePlay.participants.records[2].slotIndex = -1;
    SendMessageA(window, UM_CHAT_PLAYER_GONE, 2, 0);
    EXPECT_EQ(chat->GetRecipientMask(), 0x02);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CHAT_RECIPIENT + 2)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CHAT_MARK + 2)));
}

namespace {

// The 18 × 14 normal face of column k of a mark strip, as the file holds it.
std::vector<COLORREF> StripFace(const char* strip, int k)
{
    std::string path;
    BuildDataPath(path, strip, DF_BMP);
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    std::vector<COLORREF> pixels;
    if (!picture)
        return pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    for (int y = 14; y < 28; ++y)
        for (int x = 18 * k; x < 18 * k + 18; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return pixels;
}

// What the mark button shows on the screen.
std::vector<COLORREF> ShownFace(HWND mark)
{
    RedrawWindow(mark, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessages(50);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 18; ++x)
            pixels.push_back(ScreenPixel(mark, x, y));
    return pixels;
}

} // namespace

// While the participants set up the marks are the numbered slots; once the game runs they are the plain
// marks of the sides the participants play.
TEST_F(ChatWindowTest, TheMarksAreNumberedDuringTheSetupAndPlainInTheGame)
{
    HWND window = chat->GetHandle();
    SetForegroundWindow(window);
    ASSERT_FALSE(StripFace("cmark_num18_14.bmp", 1).empty());
    ASSERT_NE(StripFace("cmark_num18_14.bmp", 1), StripFace("cmark18_14.bmp", 1));
    EXPECT_EQ(ShownFace(GetDlgItem(window, CHAT_MARK + 1)), StripFace("cmark_num18_14.bmp", 1));

    NetParticipantTable& table = fx.game.remotePlay.participants;
    table.records[0].side = 3;
    table.records[1].side = 5;
    table.records[2].side = 6;
    table.phase = NSP_STARTED;
    SendMessageA(window, UM_CHAT_REFRESH_PLAYERS, 0, 0);
    EXPECT_EQ(chat->GetRecipientMask(), 0x06);   // slots, addressed through their sides
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CHAT_MARK + 1)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, CHAT_MARK + 5)));
    EXPECT_EQ(ShownFace(GetDlgItem(window, CHAT_MARK + 5)), StripFace("cmark18_14.bmp", 5));

    // A new gathering sends everyone back to the setup with its numbered marks.
    table.phase = NSP_SETUP;
    SendMessageA(window, UM_CHAT_SETUP, 0, 0);
    EXPECT_EQ(ShownFace(GetDlgItem(window, CHAT_MARK + 1)), StripFace("cmark_num18_14.bmp", 1));
}

TEST_F(ChatWindowTest, TypedLinesArePublicUntilABoxIsCleared)
{
    HWND window = chat->GetHandle();
    Type("yo");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, CHAT_SEND)));
    Click(CHAT_SEND);
    EXPECT_EQ(LastLog(), ">:yo");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, CHAT_SEND)));
    EXPECT_EQ(DialogItemText(window, CHAT_EDIT), "");
    Click(CHAT_RECIPIENT + 2);   // jiro left out
    Type("psst");
    Click(CHAT_SEND);
    EXPECT_EQ(LastLog(), ">>①hana:psst");
    // Enter sends.
    Type("abc\r");
    EXPECT_EQ(LastLog(), ">>①hana:abc");
    // An empty line is dropped.
    const size_t count = chat->Lines().Count();
    Type("\r");
    Click(CHAT_SEND);
    EXPECT_EQ(chat->Lines().Count(), count);
    EXPECT_EQ(Chimes(), 0);   // typed lines never ring
}

TEST_F(ChatWindowTest, ArrivingLinesRingOnlyWhileHiddenAndFiftyAreKept)
{
    HWND window = chat->GetHandle();
    chat->Show(SW_HIDE);
    Arrive(CLIENT, "hello");
    EXPECT_EQ(LastLog(), "<①hana>:hello");
    EXPECT_EQ(Chimes(), 1);
    SendMessageA(GetDlgItem(window, CHAT_CHIME), BM_SETCHECK, BST_UNCHECKED, 0);
    Arrive(CLIENT, "again");
    EXPECT_EQ(Chimes(), 1);   // the box is cleared
    for (int i = 0; i < 60; ++i)
        Arrive(0, std::to_string(i).c_str(), CL_NOTICE);
    EXPECT_EQ(chat->Lines().Count(), 50u);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, CHAT_LIST), LB_GETCOUNT, 0, 0), 50);
    EXPECT_EQ(LastLog(), "59");
    Arrive(THIRD, "bye", CL_PRIVATE);
    EXPECT_EQ(LastLog(), "②jiro>>:bye");
}

} // namespace
