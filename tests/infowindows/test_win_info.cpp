// The victory-condition dialog under Xvfb: every stored combination loaded and stored again, the
// transport share's limits, the availability of the building condition, and the read-only window.
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "win_info_dialog.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the victory-condition dialog modeless on the test thread and works its page controls
// directly. A test fills a record, opens the dialog on it, uses LoadPage to show a country's entry
// and StorePage to read the controls back into the working copy, which the checks then compare.
// Setup makes each country alive, computer-run and allied only with itself. The tests destroy the
// dialog's window themselves, and one of them relies on the corner saved at that moment.
class WinInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog's corner outlives its window, so the settings file is removed before and
        // after each test to keep one test's position out of the next.
        DeleteIniFile();
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            CountryRecord& country = game().countryTables.countries[c];
            country.control = CC_COMPUTER;
            country.status = CS_ALIVE;
            // Bit c stands for country c, and a country counts as its own ally: country 2 gets
            // 0x04.
            country.allianceMask = static_cast<uint8_t>(1u << c);
        }
    }
    void TearDown() override { DeleteIniFile(); }
    VRHCGame& game() { return fixture.game; }
    // A setting dialog made modeless, so that the test thread works on its pages itself.
    VRHCWinInfoDialog* Open(const VictoryConditionRecord& record, int modeless = 1, int readOnly = 0)
    {
        auto* dialog = new VRHCWinInfoDialog(&owner, game(), modeless, record, readOnly);
        dialog->Show();
        return dialog;
    }
    // The controls sit on a page that is itself a child of the dialog, so they need two lookups;
    // asking the dialog directly would not find them.
    static HWND PageItem(VRHCWinInfoDialog* dialog, int id) { return GetDlgItem(GetDlgItem(dialog->GetHandle(), WI_PAGE), id); }

    FixtureGame fixture;
    RecordingWindow owner;
};

TEST_F(WinInfoTest, EveryCombinationIsStoredAsItWasLoaded)
{
    // Three building values, three troop values, four shares, four mode bytes and three outcomes
    // give 432 entries.
    std::vector<VictoryConditionEntry> combinations;
    for (uint8_t building = 0; building <= 2; ++building)
        for (uint8_t troop = 0; troop <= 2; ++troop)
            for (uint8_t share : {0, 1, 55, 100})
                for (uint8_t mode : {0x00, 0x02, 0x81, 0x83})
                    for (uint8_t outcome = 0; outcome <= 2; ++outcome)
                        combinations.push_back({building, troop, share, mode, outcome});
    // Each dialog takes as many combinations as there are countries, one per entry, so far fewer
    // dialogs are opened than there are combinations.
    for (size_t first = 0; first < combinations.size(); first += COUNTRY_COUNT) {
        VictoryConditionRecord record{};
        // The second bound stops a last, partly filled batch from reading past the vector; the
        // entries left over stay zero.
        for (int c = 0; c < COUNTRY_COUNT && first + c < combinations.size(); ++c)
            record.entries[c] = combinations[first + c];
        VRHCWinInfoDialog* dialog = Open(record);
        for (int c = 0; c < COUNTRY_COUNT && first + c < combinations.size(); ++c) {
            const VictoryConditionEntry& in = record.entries[c];
            // The second argument names the page being left, which is stored first. With -1 there
            // is none, so only the loading happens here.
            ASSERT_TRUE(dialog->LoadPage(c, -1));
            ASSERT_TRUE(dialog->StorePage(c));
            const VictoryConditionEntry& out = dialog->GetWorking().entries[c];
            // The unary plus turns the bytes into ints; without it the stream would print them as
            // characters.
            SCOPED_TRACE(testing::Message() << +in.building << " " << +in.troop << " " << +in.transportPercent << " "
                                            << +in.modeBits << " " << +in.turnLimitOutcome);
            EXPECT_EQ(out.building, in.building);
            EXPECT_EQ(out.troop, in.troop);
            EXPECT_EQ(out.transportPercent, in.transportPercent);
            EXPECT_EQ(out.turnLimitOutcome, in.turnLimitOutcome);
            // Without any condition on, neither combination is chosen: bit 1 is cleared, the others kept.
            const bool anyOn = in.building || in.troop || in.transportPercent;
            // With all three conditions at zero, 0x83 comes back as 0x81 and 0x02 as 0x00; with
            // one of them on, the byte returns unchanged.
            EXPECT_EQ(out.modeBits, anyOn ? in.modeBits : (in.modeBits & ~VICTORY_ALL_CONDITIONS));
        }
        DestroyWindow(dialog->GetHandle());
    }
}

TEST_F(WinInfoTest, TheTransportShareTakesOneToAHundred)
{
    // The refusals below raise message boxes. The script answers them with OK and records them for
    // the checks, until End.
    MessageBoxScript::Begin(IDOK);
    VictoryConditionRecord record{};
    // A share of 40 loads with the transport condition checked. That matters because the share
    // text is only validated while the box is checked.
    record.entries[0] = {0, 0, 40, 0, 1};
    VRHCWinInfoDialog* dialog = Open(record);
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"1", true}, {"100", true}, {"101", false}, {"", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // Dropping the boxes of earlier rows lets each row expect exactly one box or none.
        MessageBoxScript::ClearTaken();
        SetWindowTextA(PageItem(dialog, WI_TRANSPORT_SHARE), row.text);
        EXPECT_EQ(dialog->StorePage(0), row.accepted);
        const auto boxes = MessageBoxScript::Taken();
        if (row.accepted) {
            EXPECT_TRUE(boxes.empty());
            // The number is parsed only for accepted rows; std::stoi would throw on the empty
            // text.
            EXPECT_EQ(dialog->GetWorking().entries[0].transportPercent, std::stoi(row.text));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "達成機数には1～100までを指定してください。");
            EXPECT_EQ(boxes[0].caption, "注意");
        }
    }
    // A refused share keeps the tab where it was and the entry as it stood.
    SetWindowTextA(PageItem(dialog, WI_TRANSPORT_SHARE), "101");
    // Leaving page 0 stores it first, and the refused 101 stops the change of tab. The entry still
    // holds 100 from the last accepted row, as 101 and the empty text were refused before.
    EXPECT_FALSE(dialog->LoadPage(1, 0));
    EXPECT_EQ(dialog->GetSelectedCountry(), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog->GetHandle(), WI_TABS, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(dialog->GetWorking().entries[0].transportPercent, 100);
    // An empty share shows as 100, and unchecked the share is stored as 0.
    SendMessageA(PageItem(dialog, WI_TRANSPORT), BM_SETCHECK, BST_UNCHECKED, 0);
    // The text is still 101, but with the box unchecked it is not looked at, so page 0 stores 0
    // and country 1 loads.
    EXPECT_TRUE(dialog->LoadPage(1, 0));
    EXPECT_EQ(dialog->GetWorking().entries[0].transportPercent, 0);
    char text[8] = "";
    GetWindowTextA(PageItem(dialog, WI_TRANSPORT_SHARE), text, sizeof text);
    EXPECT_STREQ(text, "100");
    DestroyWindow(dialog->GetHandle());
    MessageBoxScript::End();
}

TEST_F(WinInfoTest, TheBuildingConditionNeedsATargetBuildingNotHeldByTheCountryOrItsAllies)
{
    game().ClearPlaceNames();
    // 0x03 sets bits 0 and 1, so countries 0 and 1 are allied with each other. Both masks are set
    // to keep the alliance mutual.
    game().countryTables.countries[0].allianceMask = 0x03;
    game().countryTables.countries[1].allianceMask = 0x03;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        EXPECT_FALSE(IsBuildingConditionAvailable(game(), c)) << c;
    VictoryConditionRecord record{};
    record.entries[0] = {1, 0, 0, 0, 0};   // stored on although unavailable: still shown checked
    VRHCWinInfoDialog* dialog = Open(record);
    EXPECT_FALSE(IsWindowEnabled(PageItem(dialog, WI_BUILDING)));
    EXPECT_EQ(SendMessageA(PageItem(dialog, WI_BUILDING), BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(dialog->GetHandle());

    PlaceNameRecord place{};
    std::snprintf(place.name, sizeof place.name, "目標");
    place.col = 5;
    place.row = 5;
    // The flag makes the place a target. The building added below stands on the same square, 5, 5,
    // which is what ties its owner to the target.
    place.targetFlag = 1;
    game().AddPlaceName(place);
    fixture.AddBuilding(FT_CITY, 2, 5, 5);   // held by country 1
    EXPECT_FALSE(IsBuildingConditionAvailable(game(), 0));   // an ally's
    EXPECT_FALSE(IsBuildingConditionAvailable(game(), 1));   // its own
    // Country 2 is outside the alliance of 0 and 1, so the city held by country 1 is one it can
    // still take.
    EXPECT_TRUE(IsBuildingConditionAvailable(game(), 2));
    dialog = Open(record);
    EXPECT_FALSE(IsWindowEnabled(PageItem(dialog, WI_BUILDING)));
    // The availability is judged per country: the box was disabled for country 0 and becomes
    // enabled once the page shows country 2.
    EXPECT_TRUE(dialog->LoadPage(2, 0));
    EXPECT_TRUE(IsWindowEnabled(PageItem(dialog, WI_BUILDING)));
    DestroyWindow(dialog->GetHandle());
}

TEST_F(WinInfoTest, TheReadOnlyWindowOffersOneOkAndAsksTheMainWindowToClose)
{
    VictoryConditionRecord record{};
    record.entries[0] = {1, 2, 30, 0x02, 1};
    game().countryTables.countries[3].control = CC_OUT_OF_PLAY;
    VRHCWinInfoDialog* dialog = Open(record, 1, 1);
    HWND window = dialog->GetHandle();
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "勝利条件確認");
    // The read-only window has no WI_OK control; its single button carries the id WI_CANCEL, which
    // is why that one is measured and clicked below.
    EXPECT_EQ(GetDlgItem(window, WI_OK), nullptr);
    RECT ok{};
    GetWindowRect(GetDlgItem(window, WI_CANCEL), &ok);
    // Converts the rectangle from screen to window coordinates, treating it as two points, so the
    // expected 212 holds wherever the window stands.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&ok), 2);
    EXPECT_EQ(ok.left, 212);
    EXPECT_FALSE(IsWindowEnabled(PageItem(dialog, WI_BUILDING)));
    EXPECT_EQ(SendMessageA(PageItem(dialog, WI_COMBINE_ALL), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(PageItem(dialog, WI_TROOP_ANY), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Leaving a tab of a read-only view checks nothing and the window stays open until told.
    SendMessageA(window, WM_RBUTTONDOWN, 0, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(WI_CANCEL, BN_CLICKED), 0);
    PumpMessages(100);
    // The right click and the button each send one request. The dialog does not close itself, so
    // the window still exists afterwards.
    EXPECT_EQ(owner.Count(UM_MAIN_CLOSE_WIN_INFO), 2);
    EXPECT_TRUE(IsWindow(window));
    // Moves the window to a known corner before it is destroyed, since the position at that moment
    // is the one saved.
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DestroyWindow(window);
    // Its corner is saved under WinInfo when it goes, and the next one opens there.
    const POINT corner = FloatingWindowCorner(game(), nullptr, "WinInfo");
    EXPECT_EQ(corner.x, 40);
    EXPECT_EQ(corner.y, 30);
}

} // namespace
