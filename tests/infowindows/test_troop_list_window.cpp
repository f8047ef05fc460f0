// The troop list window under Xvfb over the fixture game: its rows and count, the header sort and its
// reversal, the display items, renumbering, and the rename dialog driven as a person would.
#include "display_items_window.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "message_box.h"
#include "troop_list_model.h"
#include "troop_list_window.h"
#include "troop_rename_dialog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace {

// Drives the real list window with the messages a user's clicks would cause, then checks both the
// controls and the game data behind them. A recording owner stands in for the main window: it
// notes requests but does not act on them, so tests carry out the answers themselves. The window's
// row order lives in the game's troop list for country 0, which the tests read to find and compare
// rows. Changes made directly to the game need a rebuild or UpdateButtons before the window shows
// them.
class TroopListWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        DeleteIniFile();
        // -1 sets every bit, so each test starts with all columns the rules allow.
        game().settings.troopListOption = -1;
        game().turn.state.viewpointCountry = 0;
        game().turn.state.phase = 5;
        // Together with the phase above this makes it the player's own action phase, without which
        // rename and disband stay disabled.
        game().command.waitingForPhase = 1;
        fixture.SetRule(11, 1);
        fixture.SetRule(12, 1);
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fixture.game; }
    // Finds the row by its packed entry, slot in the upper 16 bits and country in the lower, so
    // the plain shift matches country 0 only. A slot that is not listed leaves the selection as it
    // was.
    void Select(VRHCTroopListWindow& window, int slot)
    {
        const auto& rows = game().lists.troops[0];
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row] == (slot << 16))
                SendMessageA(window.GetList(), LB_SETCURSEL, row, 0);
        // LB_SETCURSEL sends no selection notice to the parent, so the buttons must be refreshed
        // by hand.
        window.UpdateButtons();
    }
    int Rows(const VRHCTroopListWindow& window) const
    {
        return static_cast<int>(SendMessageA(window.GetList(), LB_GETCOUNT, 0, 0));
    }
    int WindowWidth(HWND window) const
    {
        RECT outer{};
        GetWindowRect(window, &outer);
        return outer.right - outer.left;
    }
    FixtureGame fixture;
};

// Sends the notice a button gives its parent when pressed. The handler has finished when this
// returns, and the message arrives even if the button is disabled or hidden, so tests check the
// enabled state separately.
void Click(HWND window, int id)
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

} // namespace

TEST_F(TroopListWindowTest, RowsCountAndTheHeaderSort)
{
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    ASSERT_TRUE(handle);
    EXPECT_EQ(0, window->GetCountry());
    EXPECT_EQ(game().GetTroopSlotCount(0), Rows(*window));
    EXPECT_EQ(TroopListCountLabel(game(), 0), DialogItemText(handle, TROOP_LIST_COUNT_ID));

    const int inPlay = game().CountTroopsInPlay(0);
    ASSERT_GT(inPlay, 2);
    // Reads the troop numbers of the first inPlay entries in list order. This works because
    // sorting keeps troops in play ahead of the other slots in both directions.
    auto numbers = [&] {
        std::vector<int> shown;
        for (int row = 0; row < inPlay; ++row)
            shown.push_back(game().GetTroop(0, game().lists.troops[0][static_cast<size_t>(row)] >> 16)->troopNumber);
        return shown;
    };
    // The list opens sorted by number, its header pushed: a click on it reverses.
    Click(handle, TROOP_LIST_FIRST_HEADER_ID);
    EXPECT_TRUE(window->IsDescending());
    // Sorting by another column first makes the next click on the number header start ascending
    // instead of reversing once more.
    Click(handle, TROOP_LIST_FIRST_HEADER_ID + 4);
    Click(handle, TROOP_LIST_FIRST_HEADER_ID);   // by troop number
    EXPECT_FALSE(window->IsDescending());
    std::vector<int> ascending = numbers();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    Click(handle, TROOP_LIST_FIRST_HEADER_ID);   // again: the troops in play reversed, empty slots last
    EXPECT_TRUE(window->IsDescending());
    std::vector<int> reversed(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(reversed, numbers());
    // Even in descending order the tail must be a slot that is not in play: only the troops in
    // play are reversed.
    const int32_t last = game().lists.troops[0].back();
    EXPECT_NE(1, game().GetTroop(0, last >> 16)->GetStatus());
    Click(handle, TROOP_LIST_FIRST_HEADER_ID + 4);   // another column starts ascending
    EXPECT_FALSE(window->IsDescending());
    // Sorting by any column may reorder the entries but must not drop or add one.
    for (int key = 0; key < TROOP_LIST_COLUMNS; ++key) {
        Click(handle, TROOP_LIST_FIRST_HEADER_ID + key);
        EXPECT_EQ(game().GetTroopSlotCount(0), static_cast<int>(game().lists.troops[0].size())) << key;
    }
    PumpMessages(100);
    SaveWindowPicture(handle, ExecutableFolder() + "troop_list_window.bmp");

    // A reserve row can be selected but no command acts on it.
    game().GetTroop(0, FX_HEADQUARTERS.slot)->SetStatus(1000);
    // The status was changed behind the window's back, so it has to rebuild its rows before the
    // selection means anything.
    SendMessageA(handle, UM_CHILD_REBUILD, 1, 0);
    Select(*window, FX_HEADQUARTERS.slot);
    EXPECT_EQ(-1, window->GetSelectedSlot());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_DETAILS_ID)));
    Select(*window, FX_TANK.slot);
    EXPECT_EQ(FX_TANK.slot, window->GetSelectedSlot());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_DETAILS_ID)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_RENAME_ID)));
    game().command.waitingForPhase = 0;   // not this machine's action phase: no rename
    window->UpdateButtons();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_RENAME_ID)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_DISBAND_ID)));

    // Closing only sends the owner a request; the window remains until the test destroys it.
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return owner.Count(UM_MAIN_CLOSE_TROOP_LIST) > 0; }, 2000));
    DestroyWindow(handle);
}

TEST_F(TroopListWindowTest, DisplayItemsFollowTheRulesAndNarrowTheWindow)
{
    // The rule must be off before the window is built, because the items window then has no
    // control for this column at all.
    fixture.SetRule(12, 0);   // no experience: no level column, even with its bit set
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    HWND options = window->GetOptionWindow()->GetHandle();
    EXPECT_FALSE(IsWindowVisible(options));
    EXPECT_FALSE(GetDlgItem(options, TROOP_LIST_FIRST_OPTION_ID + 7));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(handle, TROOP_LIST_FIRST_HEADER_ID + 7)));
    HWND weaponName = GetDlgItem(options, TROOP_LIST_FIRST_OPTION_ID + 5);
    ASSERT_TRUE(weaponName);
    EXPECT_EQ(BST_CHECKED, SendMessageA(weaponName, BM_GETCHECK, 0, 0));
    // Taken before the change, so the later check needs only the difference and not the absolute
    // width.
    const int before = WindowWidth(handle);

    // BM_SETCHECK changes the mark without telling the parent, so the click notice is sent
    // separately.
    SendMessageA(weaponName, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(options, WM_COMMAND, MAKEWPARAM(TROOP_LIST_FIRST_OPTION_ID + 5, BN_CLICKED),
                 reinterpret_cast<LPARAM>(weaponName));
    EXPECT_EQ(0, game().settings.troopListOption & (1 << 5));
    // The window narrows by exactly the width of the hidden column, 228. The resize is awaited
    // with messages pumped, as it need not be done when the click returns.
    ASSERT_TRUE(PumpUntil([&] { return WindowWidth(handle) == before - 228; }, 2000)) << WindowWidth(handle);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(handle, TROOP_LIST_FIRST_HEADER_ID + 5)));

    // The ">>" button asks the main window; its answer shows the items beside the list.
    Click(handle, TROOP_LIST_OPTIONS_BUTTON_ID);
    EXPECT_TRUE(PumpUntil([&] { return owner.Count(UM_MAIN_TOGGLE_TROOP_LIST_OPTIONS) > 0; }, 2000));
    // The recording owner does not answer the request, so the test makes the call that shows the
    // items.
    window->ShowOptions(true);
    EXPECT_TRUE(IsWindowVisible(options));
    EXPECT_EQ("<<", DialogItemText(handle, TROOP_LIST_OPTIONS_BUTTON_ID));
    RECT list{}, items{};
    GetWindowRect(handle, &list);
    GetWindowRect(options, &items);
    // The items window sits flush against the list's right edge, with no gap or overlap.
    EXPECT_EQ(list.right, items.left);
    DestroyWindow(handle);
    // The items window goes down with the list and needs no destroying of its own.
    EXPECT_FALSE(IsWindow(options));
}

TEST_F(TroopListWindowTest, RenumberOffersTheFreeNumbersAndTheOwn)
{
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    Select(*window, FX_TANK.slot);
    TroopRecord& tank = fixture.Troop(FX_TANK);
    const int own = tank.troopNumber;
    window->BeginRenumber();
    // The combo box is a child of the list box, not of the window, so it is searched for there.
    HWND combo = FindWindowExA(window->GetList(), nullptr, "ComboBox", nullptr);
    ASSERT_TRUE(combo);
    EXPECT_TRUE(IsWindowVisible(combo));
    std::vector<int> free;
    game().ListFreeTroopNumbers(0, free);
    // The expected choices are built from the same free numbers, before the renumbering changes
    // them.
    const RenumberChoices choices = BuildRenumberChoices(free, own);
    ASSERT_EQ(static_cast<LRESULT>(choices.numbers.size()), SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(choices.selected, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Picks an entry other than the troop's own number, so that a change can be seen. If the own
    // number is at 0, entry 1 exists, since it is placed only in front of a larger free one.
    const int pick = choices.selected == 0 ? 1 : 0;
    SendMessageA(combo, CB_SETCURSEL, pick, 0);
    // Selecting by message raises no notice from the combo box, so the end of the choice is sent
    // directly.
    SendMessageA(handle, UM_TROOPLIST_RENUMBER_DONE, 0, 0);
    EXPECT_EQ(choices.numbers[static_cast<size_t>(pick)], tank.troopNumber);
    EXPECT_FALSE(IsWindowVisible(combo));
    DestroyWindow(handle);
}

TEST_F(TroopListWindowTest, RenameThroughTheDialogRefusesBlanks)
{
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    Select(*window, FX_TANK.slot);
    TroopRecord& tank = fixture.Troop(FX_TANK);
    const std::string before(tank.name);
    // Message boxes are answered by the script from here on; an unanswered one would hold up the
    // test.
    MessageBoxScript::Begin(IDOK);
    std::string shownName;
    {
        // The driver works on the dialog while the click below is still waiting for it to close.
        // Leaving the block ends the driver before shownName is read.
        DialogDriver driver("", [&](HWND dialog) {
            shownName = DialogItemText(dialog, TROOP_RENAME_EDIT_ID);
            // A full-width space followed by an ordinary one: both must count as blank.
            SetDlgItemTextA(dialog, TROOP_RENAME_EDIT_ID, "　 ");   // blanks only: refused, stays open
            ClickDialogButton(dialog, TROOP_RENAME_OK_ID);
            // Gives the refusal box time to appear and be answered before the second name is
            // typed.
            Sleep(200);
            // The full-width space at the end is expected to be cut off, as the stored name shows.
            SetDlgItemTextA(dialog, TROOP_RENAME_EDIT_ID, "第9機甲　");
            ClickDialogButton(dialog, TROOP_RENAME_OK_ID);
        });
        Click(handle, TROOP_LIST_RENAME_ID);
        EXPECT_TRUE(driver.FoundDialog());
    }
    EXPECT_EQ(before, shownName);
    EXPECT_STREQ("第9機甲", tank.name);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("注意", boxes[0].caption);
    EXPECT_EQ("部隊名が空白です。\n部隊名を入力してください。", boxes[0].text);

    // Cancel leaves the name.
    {
        DialogDriver driver("", [&](HWND dialog) {
            SetDlgItemTextA(dialog, TROOP_RENAME_EDIT_ID, "Other");
            ClickDialogButton(dialog, TROOP_RENAME_CANCEL_ID);
        });
        Click(handle, TROOP_LIST_RENAME_ID);
    }
    EXPECT_STREQ("第9機甲", tank.name);
    DestroyWindow(handle);
}

// Showing the selected troop on the map, by its button or a double click, goes through the main
// window's relay, which shows it in the panel and finds it on the map.
TEST_F(TroopListWindowTest, ShowOnTheMapGoesThroughTheMainWindow)
{
    FakeMainWindow main;
    // Works on the current services and replaces only the main window, so the others stay
    // attached.
    GameServices services = game().GetServices();
    services.mainWindow = &main;
    game().AttachServices(services);
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    Select(*window, FX_TANK.slot);
    Click(handle, TROOP_LIST_SHOW_ID);
    // The same notice the list box sends on a double click, with its own control id and handle.
    SendMessageA(handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window->GetList()), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(window->GetList()));
    const std::string relay = "ShowAndCentreUnit(0," + std::to_string(FX_TANK.slot) + ")";
    const std::vector<std::string> calls = main.Calls();
    // One call from the button and one from the double click.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), relay), 2);
    // The list must leave the centring to the relay and not post to the map itself.
    EXPECT_EQ(main.mapWindow.PostedCount(UM_MAP_CENTER_HEX), 0);
    DestroyWindow(handle);
    // The fake is a local object, so the game must let go of it before it goes out of scope.
    services.mainWindow = nullptr;
    game().AttachServices(services);
}

TEST_F(TroopListWindowTest, DisbandAsksThenRemovesAndRefusesDuringACommand)
{
    RecordingWindow owner(900, 600);
    auto* window = new VRHCTroopListWindow(&owner, game());
    HWND handle = window->GetHandle();
    Select(*window, FX_INFANTRY.slot);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(handle, TROOP_LIST_DISBAND_ID)));

    // While a troop command runs the list refuses; "No" to the question keeps the troop.
    MessageBoxScript::Begin(IDOK);
    game().command.inProgress = 1;
    game().command.actingCountry = 0;
    // The acting troop is the tank while the infantry is selected, so the general refusal is
    // expected and not the one for the acting troop itself.
    game().command.actingSlot = FX_TANK.slot;
    Click(handle, TROOP_LIST_DISBAND_ID);
    game().command.inProgress = 0;
    // A pushed answer serves the next box only; the refusal above took the default OK.
    MessageBoxScript::PushAnswer(IDNO);
    Click(handle, TROOP_LIST_DISBAND_ID);
    EXPECT_EQ(1, fixture.Troop(FX_INFANTRY).GetStatus());
    MessageBoxScript::PushAnswer(IDYES);
    Click(handle, TROOP_LIST_DISBAND_ID);
    EXPECT_NE(1, fixture.Troop(FX_INFANTRY).GetStatus());
    const auto boxes = MessageBoxScript::Taken();
    // One box for each click: the refusal, the question answered No and the question answered Yes.
    // The infantry stays selected throughout, so it is not chosen again.
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ("部隊行動処理中は、部隊表から解散を行うことはできません。", boxes[0].text);
    EXPECT_EQ("注意", boxes[0].caption);
    EXPECT_EQ("部隊を解散します。\nよろしいですか？", boxes[1].text);
    EXPECT_EQ("解散確認", boxes[2].caption);
    DestroyWindow(handle);
}
