// The terrain list: its columns under the rules in force and the texts a terrain shows (tables of
// cases), and the window with its display-items window driven through their own messages under Xvfb.
#include "display_items_window.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "land_list_items.h"
#include "land_list_window.h"
#include "land_table_window.h"
#include "land_tables.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so rules, settings and terrains changed
// through game() end with that test. The tests write straight into this game, then either call the
// formatting and mask functions on it or open a window over it and drive that window with
// messages.
class LandWindowsTest : public testing::Test {
protected:
    // The program folder is set through a free function and not held in the fixture, which is why
    // TearDown has to set it again. landListOption at -1 has every bit set, so the user's choice
    // hides no column until a test changes it.
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        game().settings.landListOption = -1;
    }
    void TearDown() override { OverrideProgramFolder(""); }
    VRHCGame& game() { return fixture.game; }
    // Marks the game as running, which brings the rules into force for the columns, and sets just
    // the options listed. Options left out keep their earlier value, so a test that needs a known
    // state lists each one it depends on.
    void RunGame(std::initializer_list<std::pair<int, int>> options)
    {
        game().turn.gameRunning = 1;
        for (auto [option, value] : options)
            game().rules.options[option] = static_cast<uint8_t>(value);
    }
    FixtureGame fixture;
};

// Builds a zeroed record with a few figures filled in. Whatever is not set here, such as
// durability, move costs and service masks, stays 0, and several expected texts rely on that.
TerrainRecord Terrain(int kind)
{
    TerrainRecord terrain{};
    terrain.kind = static_cast<uint8_t>(kind);
    terrain.income = 30;
    terrain.occupationPoints = 7;
    terrain.housingCapacity = 4;
    // The highest value, 5, stands in the middle, so a text that took the first or last layer
    // instead of the maximum would fail.
    const uint8_t sight[6] = {1, 2, 5, 3, 0, 4};
    std::copy(sight, sight + 6, terrain.sight);
    return terrain;
}

} // namespace

TEST_F(LandWindowsTest, OutsideAGameEveryColumnIsOfferedAndTheListIs820Wide)
{
    // Valid items run from 0 to LAND_LIST_ITEM_COUNT - 1; the count itself is already out of range
    // and must be refused.
    for (int item = 0; item < LAND_LIST_ITEM_COUNT; ++item)
        EXPECT_TRUE(IsLandListItemOffered(game(), item)) << item;
    EXPECT_FALSE(IsLandListItemOffered(game(), LAND_LIST_ITEM_COUNT));
    EXPECT_EQ(GetLandListMask(game()), 0xFFFFu);
    EXPECT_EQ(GetLandListWidth(GetLandListMask(game())), 820);
    // With no column chosen, 96 pixels remain as the fixed part. Each set bit adds its own
    // column's width: bit 1 adds 76, giving 172.
    EXPECT_EQ(GetLandListWidth(0), 96);
    EXPECT_EQ(GetLandListWidth(1u << 1), 96 + 76);
}

TEST_F(LandWindowsTest, ColumnsFollowTheRulesOfTheGameInPlayAndTheUserChoiceStays)
{
    // Each row switches off one condition and names the one column that must vanish with it.
    struct Case {
        int option;   // switched off; -1: the map's building income off
        int item;
    } cases[] = {{RO_SEARCH, 1},    {RO_CAPTURE_DURABILITY, 2}, {RO_BOMBING, 3},    {RO_HOUSING, 4},
                 {RO_REPLENISH, 5}, {RO_REPAIR, 6},             {RO_CONCEALMENT, 9}, {-1, 0}};
    for (const Case& c : cases) {
        // Every rule is switched on again in each round, because the round before left one of them
        // off.
        RunGame({{RO_SEARCH, 1}, {RO_CAPTURE_DURABILITY, 1}, {RO_BOMBING, 1}, {RO_HOUSING, 1}, {RO_REPLENISH, 1},
                 {RO_REPAIR, 1}, {RO_CONCEALMENT, 1}});
        game().map.header.buildingIncome = 1;
        EXPECT_EQ(GetLandListMask(game()), 0xFFFFu) << c.item;
        if (c.option < 0)
            game().map.header.buildingIncome = 0;
        else
            game().rules.options[c.option] = 0;
        EXPECT_FALSE(IsLandListItemOffered(game(), c.item)) << c.item;
        // Only the bit of the affected item may drop out: for housing, item 4, 0xFFFF becomes
        // 0xFFEF. The user's setting must stay -1, since the rules mask it without being written
        // into it.
        EXPECT_EQ(GetLandListMask(game()), 0xFFFFu & ~(1u << c.item)) << c.item;
        EXPECT_EQ(game().settings.landListOption, -1);
    }
    // The user's own choice is kept beside the rules.
    game().map.header.buildingIncome = 1;
    // 0x0011 chooses items 0 and 4. With housing off, bit 4 is masked away and 0x0001 is left.
    game().settings.landListOption = 0x0011;
    game().rules.options[RO_HOUSING] = 0;
    EXPECT_EQ(GetLandListMask(game()), 0x0001u);
}

TEST_F(LandWindowsTest, NaturalTerrainShowsDashesAndBuildingsTheirFigures)
{
    // This record carries the same income, sight and housing figures as the building, so its
    // dashes come from its kind and not from empty fields.
    const TerrainRecord natural = Terrain(3);
    TerrainRecord ruin = Terrain(10);
    ruin.durability = 5;
    const TerrainRecord building = Terrain(11);
    struct Case {
        const TerrainRecord* terrain;
        int item;
        const char* text;
    } cases[] = {
        {&natural, 0, "-"},       {&natural, 1, "-"}, {&natural, 2, "-"}, {&natural, 3, "-"}, {&natural, 4, "-"},
        {&ruin, 3, " 5"},         {&building, 0, "  30"},                 {&building, 2, " 7"},
        {&building, 3, " 0"},     {&building, 4, "4"},
    };
    // Numbers are padded on the left to their column: income to four places, occupation points and
    // durability to two. The building's durability was never set, and it shows as " 0", not as a
    // dash.
    for (const Case& c : cases)
        EXPECT_EQ(FormatLandListValue(game(), *c.terrain, c.item), c.text) << c.item;
    // Sight: the highest of the six layers, or all six with layered search.
    RunGame({{RO_SEARCH, 1}, {RO_LAYERED_SEARCH, 0}});
    // The layers hold 1, 2, 5, 3, 0 and 4, so the single figure is 5; the layered form lists them
    // in record order.
    EXPECT_EQ(FormatLandListValue(game(), building, 1), "5");
    game().rules.options[RO_LAYERED_SEARCH] = 1;
    EXPECT_EQ(FormatLandListValue(game(), building, 1), "1/2/5/3/0/4");
}

TEST_F(LandWindowsTest, MarksFollowTheKindAndTheAlliedServiceRules)
{
    TerrainRecord plain = Terrain(11);
    TerrainRecord city = Terrain(12);
    for (TerrainRecord* terrain : {&plain, &city}) {
        terrain->replenishMask = terrain->repairMask = terrain->rearmMask = terrain->refuelMask = 1;
        // Bit 2 is left clear, which is why item 10 reads "×" for the city while items 9, 11 and
        // 12 show a mark.
        terrain->flags = 1 | 4 | 8;   // concealment, VTOL and helicopter landing
    }
    TerrainRecord none = Terrain(12);
    // Kind 11 gets the plain "○", while kind 12 names who is served. Replenishing reads "味" only
    // at rule value 1; both 0 and 2 give "自". Item 8 does not follow the rearm rule: at value 0 it
    // still reads "味" where item 7 reads "自". Concealment shows "○" even with its rule at 0, as
    // hiding that column is the mask's work, not the formatter's.
    struct Case {
        const TerrainRecord* terrain;
        int item;
        int rule;
        int value;
        const char* text;
    } cases[] = {
        {&plain, 5, RO_ALLIED_REPLENISH, 0, "○"}, {&city, 5, RO_ALLIED_REPLENISH, 1, "味"},
        {&city, 5, RO_ALLIED_REPLENISH, 0, "自"}, {&city, 5, RO_ALLIED_REPLENISH, 2, "自"},
        {&city, 6, RO_ALLIED_REPAIR, 1, "味"},    {&city, 7, RO_ALLIED_REARM, 0, "自"},
        {&city, 8, RO_ALLIED_REARM, 0, "味"},     {&plain, 8, RO_ALLIED_REARM, 0, "○"},
        {&none, 5, RO_ALLIED_REPLENISH, 1, "×"},  {&none, 8, RO_ALLIED_REARM, 0, "×"},
        {&plain, 11, RO_ANY_OWNER_BASING, 1, "○"}, {&city, 11, RO_ANY_OWNER_BASING, 1, "全"},
        {&city, 12, RO_ANY_OWNER_BASING, 0, "味"}, {&none, 12, RO_ANY_OWNER_BASING, 1, "×"},
        {&city, 9, RO_CONCEALMENT, 0, "○"},       {&city, 10, RO_CONCEALMENT, 0, "×"},
    };
    for (const Case& c : cases) {
        // Values set by earlier rows stay in the game, so each row sets the rule its own text
        // depends on.
        game().rules.options[c.rule] = static_cast<uint8_t>(c.value);
        EXPECT_EQ(FormatLandListValue(game(), *c.terrain, c.item), c.text)
            << "kind " << int(c.terrain->kind) << " item " << c.item << " rule value " << c.value;
    }
}

TEST_F(LandWindowsTest, TheListWindowSizesToItsColumnsAndSnapsToWholeRows)
{
    RecordingWindow owner;
    auto* window = new VRHCLandListWindow(&owner, game());
    ASSERT_TRUE(window->GetHandle());
    HWND handle = window->GetHandle();
    EXPECT_EQ(window->GetListWidth(), 820);
    RECT client{};
    GetClientRect(handle, &client);
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // The scroll bar's width is added outside the columns, so it covers none of them.
    EXPECT_EQ(client.right, 820 + scroll);
    PumpMessages(200);
    SaveWindowPicture(handle, ExecutableFolder() + "land_list_window.bmp");

    // Rows in the order of their list number, each holding its terrain index.
    HWND list = window->GetList();
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    ASSERT_EQ(count, static_cast<int>(game().catalogue.terrains.size()));
    // Item data is an index into the catalogue, not a row number, so it must be used to reach the
    // terrain. Neighbours with equal listOrder are allowed.
    for (int row = 1; row < count; ++row) {
        const auto above = SendMessageA(list, LB_GETITEMDATA, row - 1, 0);
        const auto here = SendMessageA(list, LB_GETITEMDATA, row, 0);
        EXPECT_LE(game().catalogue.terrains[above].listOrder, game().catalogue.terrains[here].listOrder);
    }

    // The display-items window offers all sixteen; unchecking "収納" narrows the window by 32 pixels
    // and keeps its right edge.
    HWND options = window->GetOptions();
    ASSERT_TRUE(options);
    EXPECT_FALSE(IsWindowVisible(options));
    RECT before{};
    GetWindowRect(handle, &before);
    // A check box's control id is the first option id plus the item number, so housing is item 4
    // here as in the mask.
    HWND housing = GetDlgItem(options, LAND_LIST_FIRST_OPTION_ID + 4);
    ASSERT_TRUE(housing);
    SendMessageA(housing, BM_CLICK, 0, 0);
    // The click is sent, not posted, so the setting has already lost bit 4 when the call returns.
    // The new width is waited for with a message pump.
    EXPECT_EQ(game().settings.landListOption, ~(1 << 4));
    ASSERT_TRUE(PumpUntil([&] { return window->GetListWidth() == 820 - 32; }, 2000));
    RECT after{};
    GetWindowRect(handle, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.right - after.left, before.right - before.left - 32);

    // A game without housing neither offers its box nor shows its column, whatever the user chose.
    game().settings.landListOption = -1;
    // The other rules are on, so the missing 32 pixels can come only from housing, although the
    // user's choice is back at -1.
    RunGame({{RO_SEARCH, 1}, {RO_CAPTURE_DURABILITY, 1}, {RO_BOMBING, 1}, {RO_HOUSING, 0}, {RO_REPLENISH, 1},
             {RO_REPAIR, 1}, {RO_CONCEALMENT, 1}});
    game().map.header.buildingIncome = 1;
    SendMessageA(handle, 1129, 0, 0);
    EXPECT_EQ(window->GetListWidth(), 820 - 32);
    // The options window is asked for again after the message instead of using the handle fetched
    // earlier.
    EXPECT_FALSE(GetDlgItem(window->GetOptions(), LAND_LIST_FIRST_OPTION_ID + 4));
    EXPECT_TRUE(GetDlgItem(window->GetOptions(), LAND_LIST_FIRST_OPTION_ID + 5));

    // Dragging the bottom edge snaps to whole rows; the top edge moves when it is dragged.
    RECT outer{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    // The client height is a 20-pixel part plus 18 per row. The 17 spare pixels are one short of a
    // sixth row, so the height must round down to five rows. The handler changes the rectangle in
    // place, and the test reads the result back from it.
    RECT drag{100, 100, 400, 100 + frameHeight + 20 + 18 * 5 + 17};
    SendMessageA(handle, WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(drag.bottom, 100 + frameHeight + 20 + 18 * 5);
    // Nine pixels too tall at the top: the excess is taken off the dragged edge, so top goes from
    // 91 to 100 and the bottom stays.
    RECT top{100, 91, 400, 100 + frameHeight + 20 + 18 * 5};
    SendMessageA(handle, WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&top));
    EXPECT_EQ(top.top, 100);
    MINMAXINFO limits{};
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // Equal limits fix the width, which belongs to the columns; the height may grow until every
    // terrain has its row and no further.
    EXPECT_EQ(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    EXPECT_EQ(limits.ptMaxTrackSize.y, frameHeight + 20 + 18 * count);

    // A right click in the list asks the main window to close the list.
    SendMessageA(handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, LAND_LIST_BOX_ID), MAKELPARAM(30, 30));
    // The owner only records the request and closes nothing, so the test destroys the window
    // itself.
    EXPECT_TRUE(PumpUntil([&] { return owner.Last(UM_MAIN_CLOSE_LAND_LIST) != nullptr; }, 2000));
    DestroyWindow(handle);
    EXPECT_FALSE(IsWindow(options));
}

TEST(LandTables, RowsShrinkInSimpleMode)
{
    EXPECT_EQ(GetLandTableRows(LTK_MOVE, false).size(), 26u);
    // Simple mode leaves rows out but does not renumber them. The numbers returned are still those
    // of the full table, so a row's position in this list must not be used as its number.
    EXPECT_EQ(GetLandTableRows(LTK_AVOID, true),
              (std::vector<int>{0, 1, 2, 3, 6, 7, 9, 10, 11, 14, 17, 18, 19, 20, 22}));
    EXPECT_EQ(GetLandTableRows(LTK_TRANSPORT, false).size(), 11u);
    EXPECT_EQ(GetLandTableRows(LTK_TRANSPORT, true), (std::vector<int>{0, 1, 3, 4, 7, 8, 9, 10}));
    // The label is looked up by row number: 9 is the hovercraft row, although it stands at
    // position 6 of the simple list.
    EXPECT_STREQ(GetLandTableRowLabel(LTK_TRANSPORT, 9), "ﾎﾊﾞｰｸﾗﾌﾄ");
}

TEST(LandTables, TheTransportTableCoversItsTerrainsAndIsBlankBeyond)
{
    // Inside the table the values are 1 or 2 alone; 9 is kept for cells outside it.
    for (int terrain = 0; terrain < LAND_TABLE_TRANSPORT_TERRAINS; ++terrain)
        for (int row = 0; row < LAND_TABLE_CARRIER_ROWS; ++row) {
            const int value = GetTerrainTransportValue(terrain, row);
            EXPECT_TRUE(value == 1 || value == 2) << terrain << " " << row;
        }
    // Terrain 53 is the last one covered and 54 the first beyond. Negative and too large terrains
    // or rows must give 9 as well, without reading outside the table.
    struct Case {
        int terrain, row, value;
    } cases[] = {{35, 0, 1}, {36, 0, 1}, {34, 0, 2}, {28, 4, 1}, {28, 6, 2}, {39, 10, 1}, {49, 8, 2},
                 {53, 2, 1}, {54, 2, 9}, {-1, 0, 9}, {1000, 3, 9}, {0, -1, 9}, {0, 11, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(GetTerrainTransportValue(c.terrain, c.row), c.value) << c.terrain << " " << c.row;
}

TEST_F(LandWindowsTest, CellsShowCostsAvoidanceAndCarriers)
{
    std::vector<TerrainRecord>& terrains = game().catalogue.terrains;
    // Sets the catalogue to indices 0 to 55, so that 55 is a real terrain past the transport table
    // and 56 is no terrain at all. Both must give an empty text, each for its own reason.
    terrains.resize(56);
    terrains[1] = Terrain(3);
    terrains[1].moveCost[2] = 3;
    terrains[1].avoidance[2] = 20;
    // The move cost for type 4 is still 0, which means no entry, so the 15 set here must not show.
    terrains[1].avoidance[4] = 15;   // move type 4 cannot enter: no avoidance either
    terrains[29] = Terrain(14);      // a port: carriers by the basing rule
    terrains[55] = Terrain(12);      // past the built-in transport table
    struct Case {
        LandTableKind kind;
        int terrain, row, basing;
        const char* text;
    } cases[] = {
        {LTK_MOVE, 1, 2, 0, "3"},       {LTK_AVOID, 1, 2, 0, "20"},     {LTK_MOVE, 1, 4, 0, "-"},
        {LTK_AVOID, 1, 4, 0, "-"},      {LTK_TRANSPORT, 1, 1, 0, "○"}, {LTK_TRANSPORT, 1, 0, 0, "×"},
        {LTK_TRANSPORT, 29, 4, 1, "全"}, {LTK_TRANSPORT, 29, 4, 0, "味"}, {LTK_TRANSPORT, 55, 4, 1, ""},
        {LTK_MOVE, 56, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Only the port's carrier cells change with this rule: "全" at 1 and "味" at 0.
        game().rules.options[RO_ANY_OWNER_BASING] = static_cast<uint8_t>(c.basing);
        EXPECT_EQ(FormatLandTableValue(game(), c.kind, c.terrain, c.row), c.text)
            << c.kind << " " << c.terrain << " " << c.row;
    }
}

TEST_F(LandWindowsTest, TheTablesFollowTheirRowsAndSnapToWholeColumns)
{
    RecordingWindow owner;
    struct Case {
        bool simple;
        int rows;
    } cases[] = {{false, 26}, {true, 15}};
    for (const Case& c : cases) {
        // The mode is set before the window is built, since its height is checked straight after
        // construction.
        game().program.simpleMode = c.simple ? 1 : 0;
        auto* window = new VRHCLandMoveListWindow(&owner, game());
        HWND handle = window->GetHandle();
        ASSERT_TRUE(handle);
        RECT client{};
        GetClientRect(handle, &client);
        // Each row takes 20 pixels under a 96-pixel part: 616 for 26 rows and 396 for 15, with the
        // horizontal scroll bar added. The list box holds one item per terrain, so terrains run
        // across and rows run down.
        EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYHSCROLL) + 96 + 20 * c.rows) << c.simple;
        EXPECT_EQ(SendMessageA(window->GetList(), LB_GETCOUNT, 0, 0),
                  static_cast<LRESULT>(game().catalogue.terrains.size()));
        if (!c.simple) {
            PumpMessages(200);
            SaveWindowPicture(handle, ExecutableFolder() + "land_move_window.bmp");
        }
        DestroyWindow(handle);
    }
    game().program.simpleMode = 1;
    auto* transport = new VRHCLandTransportListWindow(&owner, game());
    HWND handle = transport->GetHandle();
    EXPECT_EQ(transport->GetRowsHeight(), 96 + 20 * 8);
    // The window stays open while the mode goes back; its row height was read before this.
    game().program.simpleMode = 0;

    // Dragging the right edge snaps to whole 20-pixel columns; the left edge moves when it is dragged.
    RECT outer{}, client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    // The client width is a 64-pixel part plus 20 per column. The 19 spare pixels are one short of
    // an eighth column, so seven remain.
    RECT drag{100, 100, 100 + frameWidth + 64 + 20 * 7 + 19, 300};
    SendMessageA(handle, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(drag.right, 100 + frameWidth + 64 + 20 * 7);
    // The same 19 pixels too many, now on the left: left goes from 81 to 100 and the right edge
    // stays.
    RECT left{81, 100, 100 + frameWidth + 64 + 20 * 7, 300};
    SendMessageA(handle, WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&left));
    EXPECT_EQ(left.left, 100);
    MINMAXINFO limits{};
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // Here the height is the fixed side, and the narrowest width leaves just the 64-pixel part
    // with no column.
    EXPECT_EQ(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
    EXPECT_EQ(limits.ptMinTrackSize.x, frameWidth + 64);

    // A right click inside its list closes this table only.
    SendMessageA(handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, LAND_TABLE_LIST_ID), MAKELPARAM(90, 30));
    EXPECT_TRUE(PumpUntil([&] { return owner.Last(UM_MAIN_CLOSE_LAND_TRANSPORT_LIST) != nullptr; }, 2000));
    // The same owner served both move tables above, so a null here also shows that neither of them
    // sent this request.
    EXPECT_EQ(owner.Last(UM_MAIN_CLOSE_LAND_MOVE_LIST), nullptr);
    DestroyWindow(handle);
}
