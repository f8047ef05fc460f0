// The game-file commands' tables and rules without their windows: folders, keys and patterns of the
// new-game dialog's seven uses, the thumbnail scale, the building summary, bounded previews, the save
// extensions, the end-of-game confirmation, failed saves, the conversion and the temporary file.
#include "fixture_game.h"
#include "fake_windows.h"
#include "game.h"
#include "game_file_commands.h"
#include "game_file_dialog.h"
#include "gui_support.h"
#include "ini.h"
#include "map_preview.h"
#include "message_box.h"
#include "new_game_dialog.h"
#include "new_game_files.h"
#include "new_game_preview.h"
#include "remote_play_dialogs.h"
#include "save_game.h"
#include "setup_dialogs.h"
#include "temp_dir.h"
#include "map_text.h"
#include <gtest/gtest.h>
#include <atomic>
#include <optional>
#include <vector>

namespace {

// Runs the three questions a file dialog asks about a use (ini key, default folder, search
// pattern) against one table, first in normal and then in simple mode. A use is the combination of
// network, resume and form; the kind is passed separately and affects just the pattern.
TEST(NewGameFiles, FoldersKeysAndPatternsOfTheSevenUsesInBothModes)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    std::string root;
    // The table's folders are appended straight to this root, so the expectations follow the
    // program's own data folder instead of a fixed path.
    BuildDataPath(root, "", DF_ROOT);
    // Resuming by mail is the one row with a null key. Resuming on the network and resuming a
    // network game by mail share a row's worth of values, and their pattern is the same in both
    // modes because *.xns has no simple-mode counterpart here.
    const struct {
        bool network, resume;
        int form, kind;
        const char* key;
        const char* folder;
        const char* normal;
        const char* simple;
    } uses[] = {
        {false, false, NGF_NORMAL, GFK_MAP, "NewGamePath", "map\\", "*.dxm", "*.xsm"},
        {false, false, NGF_NORMAL, GFK_SCENARIO, "NewGamePath", "map\\", "*.dxs", "*.xsm"},
        {false, false, NGF_NORMAL, GFK_CAMPAIGN, "NewGamePath", "map\\", "*.dxc", "*.xsm"},
        {true, false, NGF_NORMAL, GFK_MAP, "NewGamePath", "map\\", "*.dxm", "*.xsm"},
        {false, true, NGF_NORMAL, GFK_MAP, "SaveGamePath", "save\\", "*.gxm", "*.xss"},
        {false, true, NGF_NORMAL, GFK_SCENARIO, "SaveGamePath", "save\\", "*.gxs", "*.xss"},
        {false, true, NGF_NORMAL, GFK_CAMPAIGN, "SaveGamePath", "save\\", "*.gxc", "*.xss"},
        {true, true, NGF_NORMAL, GFK_MAP, "NetworkSaveGamePath", "NetSave\\", "*.xns", "*.xns"},
        {false, false, NGF_MAIL, GFK_MAP, "NewGamePath", "map\\", "*.dxm", "*.xsm"},
        {false, true, NGF_MAIL, GFK_MAP, nullptr, "mail\\", "*.mxs", "*.mxs"},
        {true, true, NGF_MAIL_FROM_NETWORK, GFK_MAP, "NetworkSaveGamePath", "NetSave\\", "*.xns", "*.xns"},
    };
    for (const auto& row : uses) {
        const NewGameUse use{row.network, row.resume, row.form};
        SCOPED_TRACE(std::string(row.normal) + (row.resume ? " resume" : " new"));
        // Other tests redirect a dialog to a temporary folder by writing to this key, which works
        // for uses that have one and not for the mail resume.
        if (row.key)
            EXPECT_STREQ(NewGameFolderKey(use), row.key);
        else
            EXPECT_EQ(NewGameFolderKey(use), nullptr);
        EXPECT_EQ(NewGameDefaultFolder(use), root + row.folder);
        // Set again for each row, because the simple-mode half below leaves the flag at 1.
        game.program.simpleMode = 0;
        EXPECT_EQ(NewGamePattern(game, use, row.kind), row.normal);
        game.program.simpleMode = 1;
        // Simple mode replaces every kind by 1 before the pattern is chosen.
        EXPECT_EQ(NewGamePattern(game, use, GFK_SCENARIO), row.simple);
    }
}

// Six files and one folder are laid out so that the pattern, the file check and the sort order
// each have something to get wrong. Of the seven entries five must come back.
TEST(NewGameFiles, TheListHoldsFilesOnlySortedLikeLstrcmp)
{
    TempDir dir;
    // An ordinal sort would put "Ab" before "aa" because 'A' has the smaller code; lstrcmp
    // compares letters first and puts "aa" ahead. The numbers are compared as text, so "10.dxm"
    // precedes "9.dxm". The .dxs file must be dropped by the pattern.
    for (const char* name : {"b.dxm", "Ab.dxm", "aa.dxm", "10.dxm", "9.dxm", "other.dxs"})
        dir.Write(name, "x");
    // Its name matches the pattern, so nothing but its directory attribute can keep it out of the
    // list.
    CreateDirectoryA(dir.File("folder.dxm").c_str(), nullptr);
    const std::vector<std::string> names = ListGameFiles(dir.Path(), "*.dxm");
    // Fatal on purpose: the checks below call front(), which is undefined on an empty vector.
    ASSERT_EQ(names.size(), 5u);
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(lstrcmpA(names[i - 1].c_str(), names[i].c_str()), 0) << names[i - 1] << " " << names[i];
    EXPECT_EQ(names.front(), "10.dxm");
    // A folder that does not exist gives an empty list, not an error the caller has to handle.
    EXPECT_TRUE(ListGameFiles(dir.File("missing"), "*.dxm").empty());
    // The separator is added where the folder lacks one and not doubled where it is there, so
    // callers may pass either form.
    EXPECT_EQ(JoinFolder("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(JoinFolder("C:\\a\\", "b"), "C:\\a\\b");
}

// The expected numbers follow from a box of 144 x 144 pixels: the drawn area is columns times
// pixels by rows times pixels, and x0 and y0 are half of what is left, rounded down.
TEST(MapPreview, ThumbnailScaleFromAFileAndFromTheRunningGame)
{
    // 73 x 40 at one pixel leaves 71 and 104, hence 35 and 52. 140 x 140 is halved to 70 columns;
    // from a file that is drawn at two pixels, 140 in all, leaving 2 on each side. In the running
    // game the unhalved 140 decides, two pixels would need 280, so it stays at one and starts at
    // (144 - 70) / 2 = 37.
    const struct {
        int width, height;
        bool fromFile;
        int pixels, columns, rows, x0, y0;
    } cases[] = {
        {72, 72, true, 2, 72, 72, 0, 0},       // fills the box exactly
        {72, 72, false, 2, 72, 72, 0, 0},
        {73, 40, true, 1, 73, 40, 35, 52},     // one pixel, centred
        {73, 40, false, 1, 73, 40, 35, 52},
        {128, 10, true, 1, 128, 10, 8, 67},
        {140, 140, true, 2, 70, 70, 2, 2},     // halved first, then two pixels
        {140, 140, false, 1, 70, 70, 37, 37},  // the whole map decides the pixel size
        {200, 100, true, 1, 100, 50, 22, 47},
        {256, 256, true, 1, 128, 128, 8, 8},
        {0, 50, true, 0, 0, 0, 0, 0},          // nothing but the black box
        {50, 0, false, 0, 0, 0, 0, 0},
        {257, 1, true, 0, 0, 0, 0, 0},         // beyond the largest map
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + (row.fromFile ? " file" : " game"));
        const ThumbnailLayout layout = ComputeThumbnailLayout(row.width, row.height, row.fromFile);
        EXPECT_EQ(layout.columns, row.columns);
        EXPECT_EQ(layout.rows, row.rows);
        // An empty layout is recognised by its zero columns and rows; the remaining fields are not
        // part of what is checked for it.
        if (row.columns == 0)
            continue;
        EXPECT_EQ(layout.pixels, row.pixels);
        EXPECT_EQ(layout.x0, row.x0);
        EXPECT_EQ(layout.y0, row.y0);
    }
}

// Gives the preview tests a small blank map they can damage or build on hex by hex. Of a cell's
// bytes the tests use 0 for the terrain index, 1 for the owner and 5 for the object on the hex.
class PreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The preview looks up a building through the kind in the game's terrain table, not
        // through the terrain index, so the kinds are fixed here and the tests do not depend on
        // loaded data.
        fixture.Terrain(FT_PLAINS).kind = 0;
        fixture.Terrain(FT_CITY).kind = 13;     // a large city
        fixture.Terrain(FT_AIRPORT).kind = 16;
        fixture.Terrain(FT_SWAMP).kind = 11;
        header.width = 4;
        header.height = 2;
        // Sized for the largest map and not for 4 x 2, so a test may change the header without
        // reallocating. Zero bytes mean the first terrain, no owner and no object.
        cells.assign(static_cast<size_t>(MAP_MAX_HEXES) * PREVIEW_CELL_SIZE, 0);
    }
    // Uses the width in the header at the time of the call. Cell(1, 1) is cell 5 at width 4 but
    // cell 3 at width 2, so set the width before writing cells.
    uint8_t* Cell(int col, int row) { return cells.data() + (col + row * header.width) * PREVIEW_CELL_SIZE; }

    FixtureGame fixture;
    MapHeaderRecord header{};
    std::vector<uint8_t> cells;
};

// Places four buildings and reads them back by summary row and owner column. The owner byte is the
// country number plus one and serves directly as the column, with column 0 for buildings nobody
// owns.
TEST_F(PreviewTest, BuildingsAreCountedByOwnerAndRowAndTheCapShowsRed)
{
    Cell(0, 0)[0] = FT_CITY;
    Cell(0, 0)[1] = 1;        // country 0
    Cell(1, 0)[0] = FT_CITY;
    Cell(1, 0)[1] = 1;
    Cell(2, 0)[0] = FT_AIRPORT;
    Cell(3, 1)[0] = FT_CITY;
    Cell(3, 1)[1] = 8;        // country 7
    // Checked first, so that a wrong count below cannot be blamed on cells the counter skipped.
    ASSERT_TRUE(IsPreviewSound(fixture.game, header, cells.data()));
    BuildingCounts counts;
    CountPreviewBuildings(fixture.game, header, cells.data(), counts);
    EXPECT_EQ(SummaryRowValue(counts, 1, 1), 2);   // cities of country 0
    EXPECT_EQ(SummaryRowValue(counts, 2, 0), 1);   // the airport without owner
    EXPECT_EQ(SummaryRowValue(counts, 1, 8), 1);
    EXPECT_EQ(SummaryRowValue(counts, 0, 1), 0);
    // Columns are 19 pixels apart: 38 + 7 * 19 = 171 for the eighth country. The unowned column
    // has index 0 but is drawn after the countries, at 171 + 19 = 190.
    EXPECT_EQ(SummaryColumnX(1), 38);
    EXPECT_EQ(SummaryColumnX(8), 171);
    EXPECT_EQ(SummaryColumnX(0), 190);

    // Values are padded to three characters. 999 is still an exact count and stays plain; from
    // 1000 on the text stops at 999 and the colour tells the player that it is cut off.
    const struct {
        int value;
        const char* text;
        bool red;
    } caps[] = {{0, "  0", false}, {7, "  7", false}, {999, "999", false}, {1000, "999", true}, {1234, "999", true}};
    for (const auto& cap : caps) {
        bool red = false;
        EXPECT_EQ(FormatSummaryValue(cap.value, red), cap.text) << cap.value;
        EXPECT_EQ(red, cap.red) << cap.value;
    }
}

// Breaks one thing at a time and repairs it before the next, so each refusal has a single cause.
// The values come from a file and are used as table indexes, which is why they must be checked
// before drawing.
TEST_F(PreviewTest, DamagedValuesMakeThePreviewUnreadable)
{
    ASSERT_TRUE(IsPreviewSound(fixture.game, header, cells.data()));
    // The highest valid owner byte, country 7.
    Cell(1, 1)[1] = 8;
    EXPECT_TRUE(IsPreviewSound(fixture.game, header, cells.data()));
    Cell(1, 1)[1] = 9;   // no ninth country
    EXPECT_FALSE(IsPreviewSound(fixture.game, header, cells.data()));
    BuildingCounts counts;
    CountPreviewBuildings(fixture.game, header, cells.data(), counts);   // skipped, not indexed
    Cell(1, 1)[1] = 0;
    Cell(2, 1)[0] = 250;   // no such terrain
    EXPECT_FALSE(IsPreviewSound(fixture.game, header, cells.data()));
    // Without this repair the bad terrain index would still be there and would hide whether the
    // kind check below works.
    Cell(2, 1)[0] = FT_PLAINS;
    // This time the cell's bytes are valid and the game's terrain table is not. Restoring the kind
    // below makes the same cells sound again, so the result depends on both.
    fixture.Terrain(FT_SWAMP).kind = 28;   // a kind beyond the table
    Cell(0, 1)[0] = FT_SWAMP;
    EXPECT_FALSE(IsPreviewSound(fixture.game, header, cells.data()));
    fixture.Terrain(FT_SWAMP).kind = 11;
    EXPECT_TRUE(IsPreviewSound(fixture.game, header, cells.data()));
    // The width must lie between 1 and 256; 0 and 257 are the nearest values outside, the same
    // limits the thumbnail layout keeps.
    header.width = 0;
    EXPECT_FALSE(IsPreviewSound(fixture.game, header, cells.data()));
    header.width = 257;
    EXPECT_FALSE(IsPreviewSound(fixture.game, header, cells.data()));
}

// When a large map is halved, a block of 2 x 2 hexes shares one spot in the thumbnail. The pick
// prefers a building over plain ground, and the hexes are asked in a fixed order.
TEST_F(PreviewTest, AHalvedBlockShowsTheFirstBuildingByTheOrderOfItsHexes)
{
    header.width = 2;
    header.height = 2;
    // Two by two hexes make exactly one block, so block 0, 0 covers the whole map.
    const PreviewCellView view{cells.data(), 2, 2};
    // Start values outside the map, so a pick that writes nothing cannot pass for the top left
    // hex.
    int col = -1;
    int row = -1;
    // Column and row are folded into one number for the checks: 11 is the lower right hex and 1 is
    // the lower left. With no building in the block the top left hex stands for it, giving 0.
    PickPreviewHex(fixture.game, view, 0, 0, col, row);
    EXPECT_EQ(col * 10 + row, 0);
    Cell(1, 1)[0] = FT_CITY;       // lower right: kind 12 or more
    PickPreviewHex(fixture.game, view, 0, 0, col, row);
    EXPECT_EQ(col * 10 + row, 11);
    // The city at the lower right is still there with kind 13, so this shows that the order of the
    // hexes decides and not the higher kind.
    Cell(0, 1)[0] = FT_SWAMP;      // lower: kind 11 is enough before the lower right
    PickPreviewHex(fixture.game, view, 0, 0, col, row);
    EXPECT_EQ(col * 10 + row, 1);
    // The three values tried differ in their top two bits alone: 01 gives row 15, 10 gives row 26
    // and 11 gives row 14, whatever the terrain in byte 0.
    Cell(0, 0)[5] = 0x41;          // a bridge object on the top left shows terrain row 15
    EXPECT_EQ(PreviewTerrainRow(Cell(0, 0)), 15);
    Cell(0, 0)[5] = 0x81;
    EXPECT_EQ(PreviewTerrainRow(Cell(0, 0)), 26);
    Cell(0, 0)[5] = 0xC1;
    EXPECT_EQ(PreviewTerrainRow(Cell(0, 0)), 14);
}

// The new-game and resume dialogs open centred on their owner (the screen without one), and a file
// that cannot be read keeps the start button greyed with the reason in the description box.
TEST(NewGameDialog, OpensCentredAndSaysWhyAFileCannotBeChosen)
{
    FixtureGame fixture;
    MessageBoxScript::Begin(IDOK);
    TempDir dir;
    // One file for each mode's pattern, *.dxm for a new game and *.gxm for resuming, so either
    // dialog lists exactly one entry although both files share the folder.
    dir.Write("damaged.dxm", std::string(100, 'x'));
    dir.Write("damaged.gxm", std::string(52 * 1024, '\x7f'));
    std::string folder = dir.Path();
    // The ini entry takes the folder without its last character, which relies on TempDir ending
    // its path with a separator.
    folder.pop_back();
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "resume" : "new game");
        const NewGameUse use{false, resume, NGF_NORMAL};
        // The dialog finds its folder through this entry, so it has to be written before the
        // dialog runs. Both uses here have a key; a mail resume would pass null.
        qfCIniEntry(INI_ENVIRONMENT, NewGameFolderKey(use)).WriteString(folder.c_str());
        RemotePlayDialogs remote;
        VRHCNewGameDialog dialog(nullptr, fixture.game, false, resume, NGF_NORMAL, GFK_MAP, remote);
        // Filled in by the driver while the dialog is up and checked after ShowModal, when the
        // window no longer exists. startEnabled begins as true so that a callback that never ran
        // cannot satisfy the check.
        RECT frame{};
        int listed = 0;
        bool startEnabled = true;
        char reason[256] = "";
        // Has to exist before ShowModal, which blocks until the dialog closes. The driver looks
        // for the window by its title, which differs between the two modes.
        DialogDriver driver(resume ? "ゲーム再開" : "新規ゲーム", [&](HWND window) {
            GetWindowRect(window, &frame);
            HWND list = GetDlgItem(window, NG_LIST);
            listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE a mouse click would
            // cause is sent by hand. Without it the dialog would not try to read the file.
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(NG_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            startEnabled = IsWindowEnabled(GetDlgItem(window, NG_START)) != 0;
            GetDlgItemTextA(window, NG_DESCRIPTION, reason, sizeof reason);
            // The start button is expected to be greyed, so cancel is the way out; without it
            // ShowModal would not return.
            ClickDialogButton(window, NG_CANCEL);
        });
        dialog.ShowModal();
        ASSERT_TRUE(driver.FoundDialog());
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // One pixel of tolerance covers the rounding when an odd remainder is halved.
        EXPECT_NEAR(frame.left, (screenWidth - (frame.right - frame.left)) / 2, 1);
        EXPECT_NEAR(frame.top, (screenHeight - (frame.bottom - frame.top)) / 2, 1);
        EXPECT_EQ(listed, 1);
        EXPECT_FALSE(startEnabled);
        EXPECT_STRNE(reason, "") << "no reason for the unreadable file";
    }
    // Covers both passes: the reason belongs in the description box, and no message box may
    // interrupt browsing the list.
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    MessageBoxScript::End();
}

namespace {

// A 3 x 2 map file of the map tool with the given number of sides in play.
std::string WriteSidesMap(const TempDir& dir, const char* name, int sides)
{
    // The size line and the two terrain rows of three must agree. Each country section with a
    // person in control adds one side in play, so the loop sets the number the dialog later
    // reports.
    std::string description = "[map]\nname sides\nsize 3 2\nturn-limit 10\n";
    for (int country = 0; country < sides; ++country)
        description += "[country " + std::to_string(country) + "]\ncontrol person\n";
    description += "[terrain]\n1 1 1\n1 1 1\n";
    ScenarioImage image;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_TRUE(ParseMapDescription(description, "", image, error)) << error;
    EXPECT_TRUE(WriteBytesToFile(dir.File(name).c_str(), WriteScenarioImage(image), error)) << error;
    return dir.File(name);
}

// Fixes the number of players at three, so the map's sides are the one thing that varies between
// the cases.
class ThreeParticipants : public RemotePlayDialogs {
public:
    int CountParticipants() override { return 3; }
};

} // namespace

// A network host's map must hold a side for every participant: three on three sides start, three on two
// are refused with the notice and the dialog stays open.
TEST(NewGameDialog, TheHostsMapMustHoldEveryParticipant)
{
    FixtureGame fixture;
    MessageBoxScript::Begin(IDOK);
    struct Case { int sides; bool starts; };
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.sides);
        // A fresh folder per case keeps a single map in the list, so selecting entry 0 picks the
        // right one.
        TempDir dir;
        WriteSidesMap(dir, "sides.dxm", c.sides);
        std::string folder = dir.Path();
        folder.pop_back();
        const NewGameUse use{true, false, NGF_NORMAL};
        qfCIniEntry(INI_ENVIRONMENT, NewGameFolderKey(use)).WriteString(folder.c_str());
        ThreeParticipants remote;
        VRHCNewGameDialog dialog(nullptr, fixture.game, true, false, NGF_NORMAL, GFK_MAP, remote);
        std::atomic<bool> stayedOpen{false};
        DialogDriver driver("新規ゲーム", [&](HWND window) {
            HWND list = GetDlgItem(window, NG_LIST);
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(NG_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            ClickDialogButton(window, NG_START);
            // Gives an accepted start time to destroy the window. A window still there afterwards
            // counts as refused and is then cancelled, since ShowModal would otherwise never
            // return.
            Sleep(200);
            if (IsWindow(window)) {
                stayedOpen = true;
                ClickDialogButton(window, NG_CANCEL);
            }
        });
        MessageBoxScript::ClearTaken();
        dialog.ShowModal();
        ASSERT_TRUE(driver.FoundDialog());
        // Shows that the map was read and its sides counted, so a refusal comes from the
        // comparison with the participants and not from an unreadable file.
        EXPECT_EQ(dialog.GetPreview().sides, c.sides);
        EXPECT_EQ(dialog.GetResult() == 1, c.starts);
        EXPECT_EQ(stayedOpen.load(), !c.starts);
        const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        // Fatal, because the text check below reads the first box.
        ASSERT_EQ(boxes.size(), c.starts ? 0u : 1u);
        if (!c.starts)
            EXPECT_EQ(boxes[0].text, "参加人数が多すぎます。\nマップを選択しなおしてください。");
    }
    MessageBoxScript::End();
}

// Ties together the extension a save gets, the filter shown in the save dialog and the extensions
// for which the open dialog draws a preview.
TEST(SaveFiles, ExtensionsFiltersAndThePreviewTest)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    const struct {
        int kind;
        const char* normal;
    } kinds[] = {{GK_MAP, "gxm"}, {GK_SCENARIO, "gxs"}, {GK_CAMPAIGN, "gxc"}};
    for (const auto& row : kinds) {
        game.program.simpleMode = 0;
        // GetSaveExtension is handed the kind, while SaveFilterText is not and has to take it from
        // the running game, so both are set to the same value.
        game.turn.state.gameKind = static_cast<uint16_t>(row.kind);
        EXPECT_STREQ(game.GetSaveExtension(row.kind), row.normal);
        EXPECT_EQ(VRHCGameFileDialog::SaveFilterText(game, false), std::string("Varnhold2.0DX(*.") + row.normal + ")");
        game.program.simpleMode = 1;
        EXPECT_STREQ(game.GetSaveExtension(row.kind), "xss");
        EXPECT_EQ(VRHCGameFileDialog::SaveFilterText(game, false), "Varnhold2.0DXｼﾝﾌﾟﾙﾓｰﾄﾞ(*.xss)");
    }
    // Simple mode is still on from the last pass of the loop: a network save keeps its own
    // extension regardless.
    EXPECT_EQ(VRHCGameFileDialog::SaveFilterText(game, true), "Varnhold2.0DXﾈｯﾄﾜｰｸ(*.xns)");
    // The second argument selects the simple-mode set. A full path is accepted because just the
    // ending counts.
    for (const char* accepted : {"a.dxt", "a.dxm", "a.dxs", "a.gxm", "a.gxs", "a.gxc", "C:\\x\\a.xns"})
        EXPECT_TRUE(VRHCGameFileDialog::IsPreviewExtension(accepted, false)) << accepted;
    // The comparison is case-sensitive, needs the whole extension and needs the dot: "a.GXM",
    // "a.gx" and "agxm" each miss one of these.
    for (const char* refused : {"a.xss", "a.GXM", "a.gx", "a", "agxm", "a.mxs"})
        EXPECT_FALSE(VRHCGameFileDialog::IsPreviewExtension(refused, false)) << refused;
    EXPECT_TRUE(VRHCGameFileDialog::IsPreviewExtension("a.xsm", true));
    EXPECT_TRUE(VRHCGameFileDialog::IsPreviewExtension("a.xst", true));
    // A simple-mode save does not pass: its panel stays clear.
    EXPECT_FALSE(VRHCGameFileDialog::IsPreviewExtension("a.xss", true));
    EXPECT_FALSE(VRHCGameFileDialog::IsPreviewExtension("a.gxm", true));
}

// Loading a preview happens while the user moves through the list, so a failure is reported
// through the return value and never through a box. Tried with a broken save, a file that does not
// exist and a broken file read as a new map.
TEST(SaveFiles, AnUnreadablePreviewShowsNoBox)
{
    FixtureGame fixture;
    MessageBoxScript::Begin(IDOK);
    TempDir dir;
    dir.Write("broken.gxm", "VARNHOLD2DXGDE04 and nothing else");
    NewGamePreview preview;
    std::string message;
    const NewGameUse resume{false, true, NGF_NORMAL};
    EXPECT_FALSE(LoadNewGamePreview(fixture.game, NoRemotePlayDialogs(), resume, GFK_MAP, dir.File("broken.gxm"),
                                    preview, message));
    EXPECT_FALSE(LoadNewGamePreview(fixture.game, NoRemotePlayDialogs(), resume, GFK_MAP, dir.File("none.gxm"),
                                    preview, message));
    const NewGameUse fresh{false, false, NGF_NORMAL};
    EXPECT_FALSE(LoadNewGamePreview(fixture.game, NoRemotePlayDialogs(), fresh, GFK_MAP, dir.File("broken.gxm"),
                                    preview, message));
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    MessageBoxScript::End();
}

// ---- the commands ----

class RecordingSetupDialogs : public SetupDialogs {
public:
    void RunMapSettingList() override {}
    int RunGameConditions(int kind, std::string&) override
    {
        kinds.push_back(kind);
        return conditionsAnswer;
    }
    // 0 stands for a cancelled conditions dialog and is the default, so a test that wants to get
    // past it has to say so.
    int conditionsAnswer = 0;
    std::vector<int> kinds;
};

// Mail data that the import writes into the temporary save before the password is asked.
class ScriptedRemote : public RemotePlayDialogs {
public:
    MailSlotChoice RunMailSlotDialog(int, int) override
    {
        MailSlotChoice choice;
        // The first run picks slot 3; later runs return an unfilled choice. A command that asks
        // again after a refusal therefore does not get the same slot for ever.
        if (slotRuns++ > 0)
            return choice;
        choice.slot = 3;
        choice.inUse = true;
        choice.dataFile = "match.mxs";
        return choice;
    }
    bool IsMailMatchAwaitingSide(const char*, int, int32_t) override { return true; }
    bool ImportMailMatch(int, const char*, int32_t, bool, bool writeTemporary) override
    {
        // The file is created before the result is returned, so even a refused import leaves
        // something behind that the command has to remove.
        if (writeTemporary) {
            std::string temporary;
            VRHCGame::GetNetworkTempSavePath(temporary);
            HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(file);
        }
        return importSucceeds;
    }
    bool RunMailPasswordDialog(int, MailSlotChoice&) override { return passwordPassed; }
    bool importSucceeds = true;
    bool passwordPassed = true;
    int slotRuns = 0;
};

// Runs the commands against a temporary program folder, a fake main window and scripted dialogs.
// SetUp changes just two of the services the fixture attached and hands the rest back as they
// were.
class CommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin(IDOK);
        OverrideProgramFolder(dir.Path());
        GameServices services = fixture.game.GetServices();
        services.mainWindow = &mainWindow;
        services.setupDialogs = &setup;
        fixture.game.AttachServices(services);
    }
    // Runs before the members are destroyed, so the override is lifted while the temporary folder
    // still exists.
    void TearDown() override
    {
        OverrideProgramFolder("");
        MessageBoxScript::End();
    }

    // Declared first and so destroyed last, after the game that has its files in it.
    TempDir dir;
    FixtureGame fixture;
    FakeMainWindow mainWindow;
    RecordingSetupDialogs setup;
};

TEST_F(CommandTest, AFailedSaveLeavesTheGameMarkedAsChanged)
{
    VRHCGame& game = fixture.game;
    VRHCGameFileCommands commands(nullptr, game, NoRemotePlayDialogs());
    // A folder in place of the save: the write fails and is shown.
    CreateDirectoryA(dir.File("taken.gxm").c_str(), nullptr);
    game.files.savePath = dir.File("taken.gxm");
    // 0 means there are changes not yet saved. The failed write must leave it so, or the player
    // could quit later without being asked.
    game.refresh.unchangedSinceSave = 0;
    EXPECT_FALSE(commands.OverwriteSave());
    EXPECT_EQ(game.refresh.unchangedSinceSave, 0);
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);

    // The same command with a usable path, to show that the mark does change once the file is
    // written.
    game.files.savePath = dir.File("good.gxm");
    EXPECT_TRUE(commands.OverwriteSave());
    EXPECT_EQ(game.refresh.unchangedSinceSave, 1);
    EXPECT_NE(GetFileAttributesA(dir.File("good.gxm").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CommandTest, EndOfGameConfirmation)
{
    VRHCGame& game = fixture.game;
    CreateDirectoryA(dir.File("taken.gxm").c_str(), nullptr);
    // Three routes are covered: during deployment a message box asks and no save is offered, a
    // saved game ends without a question, and an unsaved one gets the prompt. The prompt is a
    // dialog of its own and does not count as a box; the one box of a failed save is the error
    // notice, and it also stops the end of the game.
    const struct {
        const char* name;
        bool deployment;
        bool saved;
        int answer;        // the box's or the prompt's button
        bool saveWorks;
        bool goesOn;
        int savedAfter;
        size_t boxes;      // message boxes shown
    } cases[] = {
        {"deployment, yes", true, false, IDYES, true, true, 0, 1},
        {"deployment, no", true, true, IDNO, true, false, 1, 1},
        {"saved: nothing asked", false, true, IDCANCEL, true, true, 1, 0},
        {"prompt yes, save written", false, false, IDYES, true, true, 1, 0},
        {"prompt yes, save failed", false, false, IDYES, false, false, 0, 1},
        {"prompt no", false, false, IDNO, true, true, 0, 0},
        {"prompt cancel", false, false, IDCANCEL, true, false, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MessageBoxScript::ClearTaken();
        // State is set afresh for each row, since a row may leave the game marked as saved.
        game.deployment.active = row.deployment ? 1 : 0;
        game.refresh.unchangedSinceSave = row.saved ? 1 : 0;
        game.view.inputEnabled = 1;
        game.files.savePath = dir.File(row.saveWorks ? "end.gxm" : "taken.gxm");
        // An answer is queued just where a box will ask for it; a leftover one would be used up by
        // a later row.
        if (row.deployment)
            MessageBoxScript::PushAnswer(row.answer);
        VRHCGameFileCommands commands(nullptr, game, NoRemotePlayDialogs());
        const int button = row.answer;
        std::optional<DialogDriver> driver;
        // The prompt blocks inside ConfirmEndGame, so its driver must be in place before the call.
        // The rows without a prompt get none.
        if (!row.deployment && !row.saved)
            driver.emplace("確認", [button](HWND dialog) { ClickDialogButton(dialog, button); });
        EXPECT_EQ(commands.ConfirmEndGame(), row.goesOn);
        EXPECT_EQ(game.refresh.unchangedSinceSave, row.savedAfter);
        EXPECT_EQ(MessageBoxScript::Taken().size(), row.boxes);
        // The player must be able to go on playing after a cancel, so input has to be enabled
        // again on return whatever the answer was.
        EXPECT_EQ(game.view.inputEnabled, 1);
    }
}

TEST_F(CommandTest, TheTemporaryNetworkSaveIsGoneAfterEveryOutcome)
{
    std::string temporary;
    VRHCGame::GetNetworkTempSavePath(temporary);
    // The rows stop at successive steps: import, password, conditions. After a refusal the caller
    // is told to ask again with 1, after a cancel it gets 0. The first two rows have the
    // conditions accepted, so skipping their check would start a game and be noticed.
    const struct {
        const char* name;
        bool import, password;
        int conditions;
        bool started;
        int again;
    } cases[] = {
        {"import refused", false, true, 1, false, 1},
        {"password refused", true, false, 1, false, 1},
        {"conditions cancelled", true, true, 0, false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedRemote remote;
        remote.importSucceeds = row.import;
        remote.passwordPassed = row.password;
        setup.conditionsAnswer = row.conditions;
        VRHCGameFileCommands commands(nullptr, fixture.game, remote);
        // A value the command does not return in these cases, so an output left unwritten shows
        // up.
        int again = -1;
        EXPECT_EQ(commands.LoadMailDataIntoNetworkGame(again), row.started);
        EXPECT_EQ(again, row.again);
        EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// Conversion copies the .mx_ file to the same name with .mxs and then deletes the source. The
// three parts cover the success, a wrong extension and a failed copy.
TEST_F(CommandTest, ConversionWritesOnlyTheNamedFileAndReportsFailure)
{
    dir.Write("a.mx_", "new data");
    // An older result under the target name must be overwritten, not block the conversion.
    dir.Write("a.mxs", "old data");
    EXPECT_TRUE(ConvertMailDataFile(nullptr, dir.File("a.mx_")));
    EXPECT_EQ(dir.Read("a.mxs"), "new data");
    EXPECT_EQ(GetFileAttributesA(dir.File("a.mx_").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(MessageBoxScript::Taken().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Taken()[0].text, "履歴なしデータへの変換を完了しました。");

    // Another kind would be copied onto itself and deleted: it is refused and kept.
    MessageBoxScript::ClearTaken();
    dir.Write("b.mxs", "keep");
    EXPECT_FALSE(ConvertMailDataFile(nullptr, dir.File("b.mxs")));
    EXPECT_EQ(dir.Read("b.mxs"), "keep");
    EXPECT_EQ(MessageBoxScript::Taken()[0].caption, "警告");

    // A copy that fails keeps the source and says so.
    MessageBoxScript::ClearTaken();
    dir.Write("c.mx_", "data");
    // A folder holding the target name makes the copy fail. The source may be deleted only after
    // the copy has succeeded, otherwise the player's data would be lost here.
    CreateDirectoryA(dir.File("c.mxs").c_str(), nullptr);
    EXPECT_FALSE(ConvertMailDataFile(nullptr, dir.File("c.mx_")));
    EXPECT_EQ(dir.Read("c.mx_"), "data");
    EXPECT_EQ(MessageBoxScript::Taken()[0].text, "履歴なしデータへの変換に失敗しました。");
}

} // namespace
