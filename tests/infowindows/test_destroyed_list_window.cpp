// The destroyed-troop window under Xvfb over the fixture game: its 100 rows, the sort buttons'
// toggle, the cells as the viewer saw them, the snapped height and the country it shows.
#include "destroyed_troop_list_window.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "message_box.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Starts each test with the sort on column 0, ascending, and the lists of all countries in index
// order, so that a test can predict the order after its clicks.
class DestroyedListTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        DeleteIniFile();
        game().turn.state.viewpointCountry = 0;
        game().lists.destroyedSortColumn = 0;
        game().lists.destroyedSortDescending = 0;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            game().lists.destroyed[country].clear();
            // An entry packs the record's index into the high 16 bits and the country into the low
            // ones: index 2 of country 1 is 0x20001. Order shifts right by 16 to get the index
            // back.
            for (int index = 0; index < LOST_TROOP_ENTRIES; ++index)
                game().lists.destroyed[country].push_back(index << 16 | country);
        }
    }
    void TearDown() override { OverrideProgramFolder(""); }
    VRHCGame& game() { return fixture.game; }
    LostTroopRecord& Lost(int country, int index) { return game().troopTables.lostTroops[country][index]; }
    // Fills one loss record. The turn is index + 1, so sorting by turn gives index order, and the
    // row is the same for all. In seen, bit n stands for country n.
    void Book(int country, int index, int number, const char* name, int col, int seen)
    {
        LostTroopRecord& entry = Lost(country, index);
        entry.turn = static_cast<uint8_t>(index + 1);
        entry.troopNumber = static_cast<uint8_t>(number);
        std::strcpy(entry.name, name);
        entry.col = static_cast<uint8_t>(col);
        entry.row = 3;
        entry.seenByMask = static_cast<uint8_t>(seen);
    }
    std::vector<int> Order(int country, int count)
    {
        std::vector<int> indexes;
        for (int i = 0; i < count; ++i)
            indexes.push_back(game().lists.destroyed[country][static_cast<size_t>(i)] >> 16);
        return indexes;
    }
    FixtureGame fixture;
};

// Sends what a real button click would send, with the control's handle in lParam.
void Click(HWND window, int id)
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

} // namespace

TEST_F(DestroyedListTest, AfterAHundredLossesTheOldestIsGone)
{
    TroopRecord& troop = *game().GetTroop(0, 0);
    // One loss more than the table holds, numbered 1 to 101 for 100 entries. The first must drop
    // out and the rest move down, so index 0 holds number 2 and the last index 101.
    for (int loss = 1; loss <= LOST_TROOP_ENTRIES + 1; ++loss) {
        troop.troopNumber = static_cast<uint16_t>(loss);
        game().turn.state.turn = 1;
        game().AddLostTroop(0, 0);
    }
    EXPECT_EQ(2, Lost(0, 0).troopNumber);
    EXPECT_EQ(LOST_TROOP_ENTRIES + 1, Lost(0, LOST_TROOP_ENTRIES - 1).troopNumber);
    RecordingWindow owner(900, 600);
    auto* window = new VRHCDestroyedTroopListWindow(&owner, game());
    ASSERT_TRUE(window->GetHandle());
    EXPECT_EQ(LOST_TROOP_ENTRIES, SendMessageA(window->GetList(), LB_GETCOUNT, 0, 0));
    DestroyWindow(window->GetHandle());
}

TEST_F(DestroyedListTest, HeadersSortToggleAndTheViewerSeesWhatItSaw)
{
    Book(0, 0, 30, "Charlie", 9, 0x01);
    Book(0, 1, 10, "Alpha", 2, 0x01);
    Book(0, 2, 20, "Bravo", 5, 0x00);   // lost unseen
    RecordingWindow owner(900, 600);
    auto* window = new VRHCDestroyedTroopListWindow(&owner, game());
    ASSERT_TRUE(window->GetHandle());
    HWND handle = window->GetHandle();
    EXPECT_EQ(0, window->GetCountry());   // the current country, a person's
    // The count does not depend on how many records are filled: three are booked here, and the
    // empty ones take rows too.
    EXPECT_EQ(LOST_TROOP_ENTRIES, SendMessageA(window->GetList(), LB_GETCOUNT, 0, 0));

    Click(handle, DESTROYED_FIRST_HEADER_ID + 1);   // by troop number
    EXPECT_EQ(1, game().lists.destroyedSortColumn);
    EXPECT_EQ(0, game().lists.destroyedSortDescending);
    // Numbers 30, 10 and 20 sort to indexes 1, 2, 0. The empty records come after the booked ones.
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(0, 3));
    Click(handle, DESTROYED_FIRST_HEADER_ID + 1);   // again: descending
    EXPECT_EQ(1, game().lists.destroyedSortDescending);
    // Descending turns the whole list round, empty records included, so the booked ones are now
    // the last three and are read from the end.
    const std::vector<int32_t>& order = game().lists.destroyed[0];
    EXPECT_EQ((std::vector<int>{0, 2, 1}),
              (std::vector<int>{order[order.size() - 3] >> 16, order[order.size() - 2] >> 16, order.back() >> 16}));
    Click(handle, DESTROYED_FIRST_HEADER_ID + 2);   // another column: ascending again
    EXPECT_EQ(2, game().lists.destroyedSortColumn);
    EXPECT_EQ(0, game().lists.destroyedSortDescending);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(0, 3));
    Click(handle, DESTROYED_FIRST_HEADER_ID + 3);   // by name
    EXPECT_EQ((std::vector<int>{1, 2, 0}), Order(0, 3));
    // Book gave turns 1, 2 and 3, so this restores index order. The pixel checks below rely on it:
    // rows 0 and 1 are seen losses, row 2 is the unseen one.
    Click(handle, DESTROYED_FIRST_HEADER_ID);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order(0, 3));

    // The drawn rows: the column lines and the point between column and row.
    PumpMessages(100);
    SaveWindowPicture(handle, ExecutableFolder() + "destroyed_list_window.bmp");
    HWND list = window->GetList();
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(list, 23, 5));
    // Rows are 18 pixels high, so this y lies in row 2: the column line must be there even for the
    // unseen loss.
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(list, 95, 18 * 2 + 5));
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(list, 72, 15));
    // The unseen loss (row 2) is drawn as the empty rows are; a seen one is not.
    auto sameRows = [&](int a, int b) {
        for (int y = 2; y < 16; y += 3)
            for (int x = 0; x < 324; ++x)
                if (ScreenPixel(list, x, 18 * a + y) != ScreenPixel(list, x, 18 * b + y))
                    return false;
        return true;
    };
    // Row 5 was never booked and serves as the empty pattern.
    EXPECT_TRUE(sameRows(2, 5));
    EXPECT_FALSE(sameRows(1, 5));

    // A computer's turn outside network and mail games leaves the list without a country.
    game().turn.state.currentCountry = 1;
    SendMessageA(handle, UM_CHILD_REDRAW, 0, 0);
    EXPECT_EQ(-1, window->GetCountry());
    // Asking for a country by number works even where the redraw has just chosen none.
    SendMessageA(handle, UM_DESTROYED_SHOW_COUNTRY, 1, 0);
    EXPECT_EQ(1, window->GetCountry());

    SendMessageA(handle, WM_CLOSE, 0, 0);
    // The window passes the close request to its owner and stays open, so the test destroys it
    // itself.
    EXPECT_TRUE(PumpUntil([&] { return owner.Count(UM_MAIN_CLOSE_DESTROYED_LIST) > 0; }, 2000));
    DestroyWindow(handle);
}

TEST_F(DestroyedListTest, SizingKeepsTheWidthAndSnapsToWholeRows)
{
    RecordingWindow owner(900, 600);
    auto* window = new VRHCDestroyedTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    RECT outer{}, client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    // A client rectangle starts at 0, so its bottom is the client height and the difference is
    // what the frame adds.
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    const int width = outer.right - outer.left;
    // The window height at which the list has no room for a row; the expected heights below are
    // this plus 18 for each whole row.
    const int base = frameHeight + 2 * GetSystemMetrics(SM_CYBORDER) + 20;
    // A row needs its full 18 pixels: 17 spare give none, 18 give one, and 5 * 18 + 17 = 107 give
    // five. A height below the base is raised to it.
    struct Case {
        int asked;
        int rows;
    } cases[] = {{base + 17, 0}, {base + 18, 1}, {base + 18 * 5 + 17, 5}, {base - 30, 0}};
    for (const Case& c : cases) {
        // The extra 40 pixels of width must be taken back, as the width is fixed.
        RECT rect{100, 100, 100 + width + 40, 100 + c.asked};
        SendMessageA(handle, WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(base + 18 * c.rows, rect.bottom - rect.top) << c.asked;
        EXPECT_EQ(100, rect.top);
        EXPECT_EQ(width, rect.right - rect.left);
    }
    // Dragging the top edge must leave the bottom where it is. The height asked is base + 59,
    // which snaps to base + 54, so the top moves down by 5.
    RECT top{100, 100, 100 + width, 100 + base + 18 * 3 + 5};
    SendMessageA(handle, WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&top));
    EXPECT_EQ(100 + base + 18 * 3 + 5, top.bottom);
    EXPECT_EQ(base + 18 * 3, top.bottom - top.top);
    MINMAXINFO info{};
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Equal minimum and maximum widths keep the window from being widened.
    EXPECT_EQ(width, info.ptMinTrackSize.x);
    EXPECT_EQ(width, info.ptMaxTrackSize.x);
    EXPECT_EQ(base, info.ptMinTrackSize.y);
    // The tallest window has one row for each troop slot of country 0.
    EXPECT_EQ(base + 18 * game().GetTroopSlotCount(0), info.ptMaxTrackSize.y);
    DestroyWindow(handle);
}
