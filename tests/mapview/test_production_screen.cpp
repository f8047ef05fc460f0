// The map's production phase, hover popup and merge dialog on the data set's medium map under Xvfb:
// a click opens the production dialog, a double click on a weapon makes the troop and the map draws
// it; the pointer resting on a hex shows the quick-info popup; the merge dialog's arrows move members.
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "map_window.h"
#include "master_data_load.h"
#include "medium_map_screen.h"
#include "merge_dialog.h"
#include "message_box.h"
#include "names.h"
#include "produce_or_deploy_chooser.h"
#include "production_dialog.h"
#include "production_order.h"
#include "quick_info_layout.h"
#include "thread.h"
#include "rule_option.h"
#include "setup_dialogs.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared ground for the tests here: SetUp readies the map, FindProductionHex picks a place, and
// StartPersonPhase opens a phase with the view there; RestPointerUntilPopup builds on that to
// bring up the popup. Tests of dialogs set up a DialogDriver with the window title before the
// click or call that opens the dialog, and its callback then works the controls while the dialog
// is open.
class ProductionScreenTest : public MediumMapScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it change the game it prepares.
        MediumMapScreenTest::SetUp();
        game.view.options.layerMasks[0] = game.view.options.layerMasks[1] = 0xFF;   // every layer's troops shown
        // As a turn's start does: which buildings reach their owners' supply lines.
        game.RefreshSupplyLines();
    }

    // A person's phase of the country with the view on the hex.
    void StartPersonPhase(int phase, int country, HexPoint hex)
    {
        // Control is set before the phase starts, so the phase begins as a person's whatever the
        // country was before.
        game.countryTables.countries[country].control = CC_PERSON;
        StartPhase(phase, country, hex);
    }
    // In a person's action phase with both kinds of quick information, the pointer rests on the hex
    // until the popup shows; a copy of the map goes to the test folder.
    bool RestPointerUntilPopup(int country, HexPoint hex, const char* shot)
    {
        game.settings.showQuickTroop = 1;
        game.settings.showQuickLand = 1;
        game.settings.showTimeQuickInfo = 5;
        StartPersonPhase(FASE_ACTION, country, hex);
        // HexCentre gives client coordinates: WM_MOUSEMOVE takes them as they are, but
        // SetCursorPos needs screen ones, hence the converted copy. The real cursor is moved along
        // with the posted message so that both name the same hex.
        const POINT centre = HexCentre(hex.col, hex.row);
        POINT screen = centre;
        ClientToScreen(map->GetHandle(), &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(map->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        // Gives up with false when the popup does not come within the limit, so callers must check
        // the result before they read the popup's place.
        if (!PumpUntil([&] { return map->IsQuickInfoShown(); }, 5000))
            return false;
        PumpMessages(100);
        SaveWindowPicture(map->GetHandle(), ExecutableFolder() + shot);
        return true;
    }
    // A hex where the country may produce ground troops.
    bool FindProductionHex(int& country, HexPoint& hex)
    {
        // Countries, then rows, then columns are tried in order and the first hit wins, so the
        // same map gives the same hex. The edges are left out, more widely on the right: on a map
        // 40 wide, columns 2 to 31 are tried. When nothing is found, country ends at 8 and hex is
        // as the caller passed it, so neither may be used after false.
        for (country = 0; country < 8; ++country)
            for (int row = 2; row < game.GetMapHeight() - 2; ++row)
                for (int col = 2; col < game.GetMapWidth() - 8; ++col)
                    if ((game.GetProductionLayers(col, row, country, 1) & (1 << AL_GROUND)) &&
                        !ListProducibleWeapons(game, col, row, country).empty()) {
                        // The layer bit alone would not do: the tests use entries of the weapon
                        // list, such as its first row, so the list must not be empty either.
                        hex = {col, row};
                        return true;
                    }
        return false;
    }
};

// Records the my-unit deployments asked for and places a unit each time.
class DeployRecorder : public SetupDialogs {
public:
    void RunMapSettingList() override {}
    int RunMyUnitDeploy(qfCWindow*, int col, int row) override
    {
        asked.push_back({col, row});
        // After this answer the chooser test expects OnProductionClick to return true, although no
        // unit has been put on the map.
        return 1;
    }
    // In order of the calls and not cleared between them, so a test with several cases sees a
    // running total.
    std::vector<HexPoint> asked;
};

// Presses the left button twice on a row of a list box, as a double click arrives.
void DoubleClickRow(HWND list, int index)
{
    // The rectangle is asked for with SendMessage because it is needed at once; the clicks are
    // posted so that the list takes them from its queue. A row from (0, 0) to (200, 16) is clicked
    // at (100, 8).
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // Windows makes WM_LBUTTONDBLCLK from real mouse input, not from posted messages, so the
    // second press has to be posted as a double click itself. Two plain WM_LBUTTONDOWN messages
    // would be two single clicks.
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
}

} // namespace

TEST_F(ProductionScreenTest, AClickOpensTheDialogAndADoubleClickProducesATroopOnTheMap)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex)) << "no hex to produce at on the medium map";
    // Troops stand on the map at once: no housing, no production turns.
    game.rules.options[RO_HOUSING] = 0;
    game.rules.options[RO_PRODUCTION_COUNT] = 0;
    // Ample funds and a high troop limit keep these two from causing a refusal, which would leave
    // the wait for the new troop to run out. The check on the charge at the end compares with this
    // same 1000000.
    game.countryTables.countries[country].funds = 1000000;
    game.countryTables.countries[country].troopLimit = 500;
    StartPersonPhase(FASE_PRODUCT, country, hex);
    // Taken after the phase has started, since that moves the view to the hex; pixels from another
    // view would differ without a new troop.
    const std::vector<COLORREF> before = HexPixels(hex.col, hex.row);
    const int troops = game.CountActiveTroops(country);
    const size_t producible = ListProducibleWeapons(game, hex.col, hex.row, country).size();

    std::atomic<int> listed{0};
    DialogDriver driver("生 産", [&](HWND dialog) {
        Sleep(300);
        SaveWindowPicture(dialog, ExecutableFolder() + "production_dialog.bmp");
        HWND list = GetDlgItem(dialog, PRODUCTION_WEAPON_LIST);
        listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        RECT client{};
        GetClientRect(dialog, &client);
        // A wrong client size is reported through the same variable: a client 600 wide gives -600,
        // which as a size_t matches no real row count, so the comparison with producible fails.
        if (client.right != 588 || client.bottom != 322)
            listed = -client.right;
        DoubleClickRow(list, 0);
    });
    const POINT centre = HexCentre(hex.col, hex.row);
    // The click is only queued here. PumpUntil handles it, and the dialog opens from there, so the
    // driver has to be in place already.
    PostMessageA(map->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    PostMessageA(map->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    // One more active troop ends the wait. The count before the click is the base, as the country
    // may own troops already.
    ASSERT_TRUE(PumpUntil([&] { return game.CountActiveTroops(country) == troops + 1; }, 10000));
    PumpMessages(300);
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_EQ(static_cast<size_t>(listed.load()), producible);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    // #32770 is the window class Windows gives to dialogs. FindWindowA also finds hidden windows,
    // so a null result means the dialog is gone and not just out of sight.
    EXPECT_EQ(FindWindowA("#32770", "生 産"), nullptr) << "the dialog closes after a troop is made";

    std::vector<TroopRef> here;
    game.GetHexTroops(hex.col, hex.row, here);
    ASSERT_FALSE(here.empty());
    EXPECT_LT(static_cast<int>(game.countryTables.countries[country].funds), 1000000) << "the real funds are charged";
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "production_done.bmp");
    EXPECT_NE(HexPixels(hex.col, hex.row), before) << "the new troop is not drawn";
    EXPECT_EQ(game.view.inputEnabled, 1) << "the map takes input again";
}

// Every weapon type's name fits the list's type column in the font its row draws it with, measured
// with the font the list really paints in.
TEST_F(ProductionScreenTest, EveryTypeNameFitsTheListsTypeColumn)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    game.countryTables.countries[country].funds = 0;
    // Has to come before the dialog opens, because the callback reads the font the list was given
    // when it was made.
    game.GetServices().graphics->CreateGameFont(6, 12, FW_NORMAL);   // as the program's set-up makes it
    StartPersonPhase(FASE_PRODUCT, country, hex);
    std::atomic<HFONT> listFont{nullptr};
    std::atomic<bool> found{false};
    DialogDriver driver("生 産", [&](HWND dialog) {
        Sleep(200);
        // WM_GETFONT answers null for a control that uses the system font, which is why the
        // measuring code below has a fallback. The handle is used after the dialog has closed, so
        // the font must outlive the dialog.
        listFont = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dialog, PRODUCTION_WEAPON_LIST), WM_GETFONT, 0, 0));
        found = true;
        PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    });
    // Called directly instead of through a posted click: it returns after the dialog has closed,
    // so found and listFont are set by the next line.
    map->OnProductionClick(hex.col, hex.row);
    ASSERT_TRUE(found);
    HDC dc = CreateCompatibleDC(nullptr);
    // Without a font of its own a list paints in the system font.
    HGDIOBJ original = SelectObject(dc, listFont ? static_cast<HGDIOBJ>(listFont.load()) : GetStockObject(SYSTEM_FONT));
    int names = 0;
    for (int type = 0; type < 57; ++type) {
        const char* name = GetWeaponTypeName(type);
        if (!name || !*name)
            continue;
        ++names;
        HFONT chosen = WeaponTypeColumnFont(game, dc, name);
        // A null font means the name is measured in the list's own font, which is already selected
        // in the device context.
        HGDIOBJ old = chosen ? SelectObject(dc, chosen) : nullptr;
        SIZE size{};
        GetTextExtentPoint32A(dc, name, static_cast<int>(strlen(name)), &size);
        // The list's font goes back before the next name, since WeaponTypeColumnFont is handed
        // this same device context.
        if (old)
            SelectObject(dc, old);
        EXPECT_LE(size.cx, WEAPON_TYPE_COLUMN_WIDTH) << "type " << type << " " << name;
    }
    // A device context should hold its first font again before it is deleted, so that the list's
    // font is not left selected in it.
    SelectObject(dc, original);
    DeleteDC(dc);
    // Types without a name are skipped, so with no names loaded the loop would pass without
    // measuring one. This makes sure that more than 40 were measured.
    EXPECT_GT(names, 40);
    MessageBoxScript::ClearTaken();
}

TEST_F(ProductionScreenTest, ARefusalKeepsTheDialogOpenAndCancelMakesNothing)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    game.rules.options[RO_HOUSING] = 0;
    // With no money the double click on the first row must be refused, which is what brings up the
    // single warning checked below.
    game.countryTables.countries[country].funds = 0;
    StartPersonPhase(FASE_PRODUCT, country, hex);
    const int troops = game.CountActiveTroops(country);
    std::atomic<bool> stillOpen{false};
    DialogDriver driver("生 産", [&](HWND dialog) {
        Sleep(200);
        DoubleClickRow(GetDlgItem(dialog, PRODUCTION_WEAPON_LIST), 0);
        // Leaves time for a dialog that closes by mistake to disappear before it is looked at. The
        // look must come before the right click, which closes the dialog in any case.
        Sleep(500);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    });
    EXPECT_FALSE(map->OnProductionClick(hex.col, hex.row));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(game.CountActiveTroops(country), troops);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "兵器を購入するための軍資金が足りません。");
    EXPECT_EQ(boxes[0].caption, "警告");
}

TEST_F(ProductionScreenTest, ThePointerRestingOnAHexShowsTheQuickInfoPopupBesideIt)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    ASSERT_TRUE(RestPointerUntilPopup(country, hex, "quick_info.bmp"));
    const POINT centre = HexCentre(hex.col, hex.row);

    // Right of the hex, and drawn there: the popup's frame matches its picture.
    const MapViewGeometry view = map->Geometry();
    const ViewPixel corner = view.HexToPoint(hex.col, hex.row);
    RECT client{};
    GetClientRect(map->GetHandle(), &client);
    // The expected place is worked out from the map's present geometry and client size, so the
    // test holds no fixed coordinates and follows the view wherever the phase start put it.
    const QuickInfoPlace expected = PlaceQuickInfo(corner.x, corner.y, view.d, client.right, client.bottom);
    const POINT place = map->GetQuickInfoPlace();
    EXPECT_EQ(place.x, expected.x);
    EXPECT_EQ(place.y, expected.y);
    std::string path;
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(nullptr, VRHCGame::BuildDataPath(path, "quickland.bmp", DF_BMP).c_str(),
                                                      IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(picture, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    int matching = 0;
    int probes = 0;
    // Samples one row of the picture at x 2, 39, 76 and so on. Magenta pixels are left out of the
    // comparison; each of the others must appear on the screen in exactly the same colour.
    for (int x = 2; x < QUICK_INFO_WIDTH - 2; x += 37) {
        COLORREF expectedPixel = GetPixel(memory, x, 1);
        if (expectedPixel == RGB(255, 0, 255))
            continue;
        ++probes;
        matching += ScreenPixel(map->GetHandle(), place.x + x, place.y + 1) == expectedPixel ? 1 : 0;
    }
    // GDI does not delete a bitmap that is still selected in a device context, so the old one is
    // put back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    // If each sample were magenta, 0 of 0 would count as a full match; this rules that out.
    EXPECT_GT(probes, 0);
    EXPECT_EQ(matching, probes) << "the popup's top row is not drawn at its place";

    // A click hides it again.
    PostMessageA(map->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    PostMessageA(map->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    PumpMessages(200);
    EXPECT_FALSE(map->IsQuickInfoShown());
}

// Over a troop with both kinds shown, the popup is the taller troops-and-terrain picture, and it is
// drawn whole: its frame's sides reach down past the terrain rows (y 112 to 145), to its last row. It
// goes when the person's phase ends.
TEST_F(ProductionScreenTest, TheTroopAndTerrainPopupShowsItsTerrainRowsWhole)
{
    int country = 0;
    // A column of -1 means nothing found yet; it keeps the loop going and is what the assertion
    // after it tests.
    HexPoint hex{-1, -1};
    for (int slot = 0; slot < game.GetTroopCount(country) && hex.col < 0; ++slot) {
        const TroopRecord* troop = game.GetTroop(country, slot);
        // Leaves room around the troop for the tall popup: on a map 40 wide and 30 high, columns 3
        // to 31 and rows 3 to 23 qualify.
        if (troop && troop->IsUsed() && troop->col > 2 && troop->row > 2 && troop->col + 8 < game.GetMapWidth() &&
            troop->row + 6 < game.GetMapHeight())
            hex = {troop->col, troop->row};
    }
    ASSERT_GE(hex.col, 0) << "no troop of country 0 away from the map's edges";
    ASSERT_TRUE(RestPointerUntilPopup(country, hex, "quick_info_both.bmp"));

    std::string path;
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(nullptr, VRHCGame::BuildDataPath(path, "quicktroopland.bmp", DF_BMP).c_str(),
                                                      IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    GetObjectA(picture, sizeof info, &info);
    // The probe loops run to the picture's own height, so it has to agree with the height the
    // program uses for this popup.
    EXPECT_EQ(info.bmHeight, QUICK_INFO_BOTH_HEIGHT);
    const POINT place = map->GetQuickInfoPlace();
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    int probes = 0;
    int matching = 0;
    // Every fourth row is compared at the left and right sides, from y 100 on. The probes at 100,
    // 104 and 108 lie above the terrain rows and 112 is the first within them, so a popup cut off
    // there loses matches.
    for (int y = 100; y < info.bmHeight; y += 4)
        for (int x : {1, QUICK_INFO_WIDTH - 2}) {
            const COLORREF expected = GetPixel(memory, x, y);
            if (expected == RGB(255, 0, 255))
                continue;
            ++probes;
            matching += ScreenPixel(map->GetHandle(), place.x + x, place.y + y) == expected ? 1 : 0;
        }
    EXPECT_GT(probes, 0);
    EXPECT_EQ(matching, probes) << "the popup is cut off above its terrain rows";

    // The phase ends (the computer's turn begins) with the pointer still there: the next picture of the
    // map has no popup left on it.
    game.command.waitingForPhase = 0;
    // The test posts no mouse message here, so the popup has to go through the change of phase and
    // the redraw, not through a move of the pointer.
    map->Refresh();
    PumpMessages(100);
    EXPECT_FALSE(map->IsQuickInfoShown());
    int left = 0;
    for (int y = 100; y < info.bmHeight; y += 4)
        for (int x : {1, QUICK_INFO_WIDTH - 2}) {
            const COLORREF expected = GetPixel(memory, x, y);
            if (expected != RGB(255, 0, 255))
                left += ScreenPixel(map->GetHandle(), place.x + x, place.y + y) == expected ? 1 : 0;
        }
    // Some map pixels may happen to have the frame's colour, so a few matches are allowed: with 20
    // probes, 9 pass and 10 fail.
    EXPECT_LT(left, probes / 2) << "the popup stays on the map after its phase";
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
}

TEST_F(ProductionScreenTest, TheMergeDialogsArrowsMoveMembersAndOkReturnsThePartnersCount)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    const std::vector<int32_t> weapons = ListProducibleWeapons(game, hex.col, hex.row, country);
    int weaponId = -1;
    // There is no break, so the last weapon that fits is taken. Four members are the least that
    // let a partner with one member receive three.
    for (int32_t id : weapons)
        if (game.GetWeapon(id)->unitSize >= 4)
            weaponId = id;
    ASSERT_GE(weaponId, 0) << "no weapon of four members";
    StartPersonPhase(FASE_ACTION, country, hex);
    TroopRecord& a = PlaceFullTroop(game, country, 900, weaponId, 1, 1);
    TroopRecord& b = PlaceFullTroop(game, country, 901, weaponId, 2, 1);
    // The length is in bytes, so this relies on each member taking one byte: the first is kept and
    // the rest of the array is cleared.
    memset(b.members + 1, 0, sizeof b.members - 1);   // one member: three places free
    const int unitSize = game.GetWeapon(weaponId)->unitSize;
    ASSERT_EQ(a.GetMemberCount(), unitSize);

    std::atomic<bool> startDisabled{false};
    std::atomic<bool> okAfterArrow{false};
    DialogDriver driver("合流", [&](HWND dialog) {
        Sleep(200);
        // Nothing has been given yet, so there is nothing to confirm and nothing to take back;
        // both buttons must start disabled.
        startDisabled = !IsWindowEnabled(GetDlgItem(dialog, MERGE_OK)) && !IsWindowEnabled(GetDlgItem(dialog, MERGE_TO_A));
        // With a unit size of 4, B goes from 1 to 4 while A goes from 4 to 1; the one click back
        // leaves B at 3 and A at 2. The pauses let the dialog deal with each click before the
        // next.
        for (int i = 0; i < 3; ++i) {
            ClickDialogButton(dialog, MERGE_TO_B);
            Sleep(100);
        }
        ClickDialogButton(dialog, MERGE_TO_A);
        Sleep(200);
        okAfterArrow = IsWindowEnabled(GetDlgItem(dialog, MERGE_OK)) != FALSE;
        SaveWindowPicture(dialog, ExecutableFolder() + "merge_dialog.bmp");
        ClickDialogButton(dialog, MERGE_OK);
    });
    int members = 0;
    ASSERT_TRUE(RunMergeDialog(map, game, country, 900, 901, {1, 1}, members));
    EXPECT_TRUE(startDisabled);
    EXPECT_TRUE(okAfterArrow);
    EXPECT_EQ(members, 3) << "1 of its own, 3 given, 1 taken back";
    EXPECT_EQ(b.GetMemberCount(), 1) << "the dialog changes only copies";

    // A right click cancels.
    DialogDriver cancel("合流", [&](HWND dialog) {
        Sleep(100);
        PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    });
    // The same two troops serve again, because the first run left their records unchanged.
    EXPECT_FALSE(RunMergeDialog(map, game, country, 900, 901, {1, 1}, members));
}

namespace {

// Records how the troop list is switched.
class TroopListRecorder : public FakeMainWindow {
public:
    // Each call adds 1 for enable or 0 for disable, so one dialog opened and closed should leave
    // 0, 1.
    void EnableTroopList(bool enable) override { calls.push_back(enable ? 1 : 0); }
    std::vector<int> calls;
};

} // namespace

TEST_F(ProductionScreenTest, TheMergeDialogHoldsTheTroopListAndOpensWhereItWasLastClosed)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    StartPersonPhase(FASE_ACTION, country, hex);
    const int weaponId = ListProducibleWeapons(game, hex.col, hex.row, country).front();
    PlaceFullTroop(game, country, 900, weaponId, 1, 1);
    PlaceFullTroop(game, country, 901, weaponId, 2, 1);
    TroopListRecorder mainWindow;
    const GameServices saved = game.GetServices();
    // A copy with just the main window replaced, so the other services go on working while the
    // recorder listens.
    GameServices services = saved;
    services.mainWindow = &mainWindow;
    game.AttachServices(services);

    std::vector<int> whileOpen;
    RECT moved{};
    DialogDriver first("合流", [&](HWND dialog) {
        Sleep(100);
        // A copy made while the dialog is open. The recorder's own list gains the closing call
        // later, so reading it afterwards could not show that the troop list was still disabled at
        // this point.
        whileOpen = mainWindow.calls;
        // SWP_NOSIZE makes the call ignore the zero width and height. The rectangle is read back
        // afterwards, so the comparison uses where the window really ended up.
        SetWindowPos(dialog, nullptr, 13, 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(dialog, &moved);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    int members = 0;
    EXPECT_FALSE(RunMergeDialog(map, game, country, 900, 901, {1, 1}, members));
    EXPECT_EQ(whileOpen, std::vector<int>({0})) << "the troop list is disabled while the dialog is open";
    EXPECT_EQ(mainWindow.calls, std::vector<int>({0, 1})) << "and enabled again when it closes";

    RECT reopened{};
    // The second dialog is the split dialog, not the merge dialog again, so the test also shows
    // that the two share the remembered place.
    DialogDriver second("分散", [&](HWND dialog) {
        Sleep(100);
        GetWindowRect(dialog, &reopened);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(RunSplitDialog(map, game, country, 900, {1, 1}, {1, 2}, members));
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
    // The recorder is a local object and must not stay attached when the test ends. The checks
    // since it was attached are EXPECTs, which do not leave the test early, so this line is still
    // reached when one fails.
    game.AttachServices(saved);
}

TEST_F(ProductionScreenTest, WithHousingTheQueueIsMadeInsideTheBuildingOnOk)
{
    game.rules.options[RO_HOUSING] = 1;
    game.rules.options[RO_PRODUCTION_COUNT] = 0;
    int country = -1;
    HexPoint hex;
    for (const BuildingRecord& building : game.map.buildings) {
        const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
        // Owners are stored one higher than the country index: owner 3 is country 2, and 0, for no
        // owner, becomes -1 and is skipped.
        const int owner = building.owner - 1;
        if (owner < 0 || !terrain || terrain->housingCapacity == 0 || building.CountGarrison() >= terrain->housingCapacity)
            continue;
        // Any production layer will do here, unlike in FindProductionHex, which asks for the
        // ground layer.
        if (game.GetProductionLayers(building.col, building.row, owner, 1) &&
            !ListProducibleWeapons(game, building.col, building.row, owner).empty()) {
            country = owner;
            hex = {building.col, building.row};
            break;
        }
    }
    ASSERT_GE(country, 0) << "no building to produce in on the medium map";
    game.countryTables.countries[country].funds = 1000000;
    game.countryTables.countries[country].troopLimit = 500;
    StartPersonPhase(FASE_PRODUCT, country, hex);
    // Counted before the dialog opens, as the base for the list length, the garrison and the flags
    // checked afterwards.
    const int housed = game.GetBuildingAt(hex.col, hex.row)->CountGarrison();
    const int troops = game.CountActiveTroops(country);

    std::atomic<int> queued{0};
    std::atomic<bool> cancelEnabled{false};
    std::atomic<int> width{0};
    DialogDriver driver("生 産", [&](HWND dialog) {
        Sleep(200);
        RECT client{};
        GetClientRect(dialog, &client);
        width = client.right;
        // With housing on, the double click just adds an entry to the housed list; the troop is
        // made when OK is pressed.
        DoubleClickRow(GetDlgItem(dialog, PRODUCTION_WEAPON_LIST), 0);
        Sleep(300);
        HWND list = GetDlgItem(dialog, PRODUCTION_HOUSED_LIST);
        queued = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        // The new entry is the last row: with 2 troops housed the list has 3 rows and row 2 is
        // selected. LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the notification is
        // posted by hand; without it the dialog would not learn of the selection.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(queued - 1), 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRODUCTION_HOUSED_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        Sleep(200);
        cancelEnabled = IsWindowEnabled(GetDlgItem(dialog, PRODUCTION_UNQUEUE)) != FALSE;
        SaveWindowPicture(dialog, ExecutableFolder() + "production_housing.bmp");
        ClickDialogButton(dialog, PRODUCTION_OK);
    });
    EXPECT_TRUE(map->OnProductionClick(hex.col, hex.row));
    // The dialog without housing is 588 wide in the first test; with the housed list it is 248
    // wider.
    EXPECT_EQ(width, 836);
    EXPECT_EQ(queued, housed + 1) << "the building's troops, then the queued entry";
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(game.GetBuildingAt(hex.col, hex.row)->CountGarrison(), housed + 1);
    EXPECT_EQ(game.CountActiveTroops(country), troops + 1);
    std::vector<TroopRef> inside;
    game.GetBuildingOccupants(hex.col, hex.row, inside);
    int housedFlags = 0;
    for (const TroopRef& ref : inside)
        housedFlags += game.GetTroop(ref.code, ref.slot)->HasFlag(TF_HOUSED) ? 1 : 0;
    // The troops already inside and the new one must all carry the flag, so a troop put in the
    // building without it is noticed even when the garrison count is right.
    EXPECT_EQ(housedFlags, housed + 1);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

// The popup stands beside its hex: every way the view moves or changes size takes it away.
TEST_F(ProductionScreenTest, ScrollingOrResizingTheViewHidesTheQuickInfoPopup)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    ASSERT_TRUE(RestPointerUntilPopup(country, hex, "quick_info_before_scroll.bmp"));
    HWND window = map->GetHandle();
    const POINT centre = HexCentre(hex.col, hex.row);
    const MapViewGeometry view = map->Geometry();
    struct Case { const char* name; std::function<void()> act; };
    const Case cases[] = {
        {"scroll bar", [&] { PostMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0); }},
        {"arrow key", [&] { PostMessageA(window, UM_MAP_KEY_SCROLL, VK_RIGHT, 0); }},
        {"scroll to", [&] { PostMessageA(window, UM_MAP_SCROLL_TO, MAKEWPARAM(view.c0 + 1, view.r0), 0); }},
        {"centre on a hex", [&] { PostMessageA(window, UM_MAP_CENTER_HEX, hex.col + 3, hex.row); }},
        {"drag", [&] {
             // Press, move and release are queued in the order of a real drag, with the pointer
             // going left by three times view.d.
             PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
             PostMessageA(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(centre.x - 3 * view.d, centre.y));
             PostMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(centre.x - 3 * view.d, centre.y));
         }},
        {"resize", [&] { map->OnParentResize(780, 580); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view back where the popup was armed, and the pointer resting there again.
        map->ScrollTo(view.c0, view.r0);
        // Undoes the size a case may have left and gives the resize case a real change, from 800
        // by 600 to 780 by 580.
        map->OnParentResize(800, 600);
        // The pointer goes to the corner first, so that the message after it is a real move onto
        // the hex even when the last one was already there.
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        // The popup must be up before the action; otherwise the check that it is hidden would pass
        // without testing a thing.
        ASSERT_TRUE(PumpUntil([&] { return map->IsQuickInfoShown(); }, 5000));
        c.act();
        PumpMessages(150);
        EXPECT_FALSE(map->IsQuickInfoShown());
    }
}

// With a roster unit that fits, a production click asks beside the hex: "配置" runs the deployment,
// "生産" the production dialog, and a right click neither.
TEST_F(ProductionScreenTest, WhereARosterUnitFitsTheClickAsksProductionOrDeployment)
{
    int country = 0;
    HexPoint hex;
    ASSERT_TRUE(FindProductionHex(country, hex));
    game.rules.options[RO_HOUSING] = 0;
    game.countryTables.countries[country].troopLimit = 500;
    // The empty parentheses zero each record, so the roster starts without units.
    game.myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    MyUnitRecord unit{};
    unit.state = 1;
    // The first ground weapon is kept, since a weaponId other than 0 blocks later ones. That is
    // also why 0 afterwards means that none was found.
    for (int32_t id : ListProducibleWeapons(game, hex.col, hex.row, country))
        if (const WeaponRecord* weapon = game.GetWeapon(id); weapon && weapon->GetLayer() == AL_GROUND && !unit.weaponId)
            unit.weaponId = static_cast<uint16_t>(id);
    ASSERT_NE(unit.weaponId, 0);
    unit.members[0] = 10;
    unit.memberLimit = 1;
    ASSERT_EQ(game.StoreMyUnit(unit), 0);
    StartPersonPhase(FASE_PRODUCT, country, hex);
    // Checked on its own so that a unit that does not fit is reported here, not as a chooser that
    // never opened.
    ASSERT_TRUE(game.CanDeployAnyMyUnitAt(hex.col, hex.row, country));
    DeployRecorder recorder;
    GameServices services = game.GetServices();
    services.setupDialogs = &recorder;
    game.AttachServices(services);

    struct Case {
        int button;   // 0: a right click on the chooser
        bool made;
        // A running total over the cases: the deployment in the first case makes it 1, and the two
        // after it must leave it there.
        size_t deployments;
    } cases[] = {{CHOOSE_DEPLOY, true, 1}, {0, false, 1}, {CHOOSE_PRODUCE, false, 1}};
    for (const Case& c : cases) {
        std::atomic<bool> production{false};
        DialogDriver chooser(PRODUCE_OR_DEPLOY_TITLE, [&](HWND dialog) {
            Sleep(100);
            if (c.button == 0) {
                PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
                return;
            }
            if (c.button == CHOOSE_DEPLOY) {
                ClickDialogButton(dialog, c.button);
                return;
            }
            // The closer has to exist before the button is pressed, as the production dialog opens
            // in answer to it.
            DialogDriver closer("生 産", [&](HWND productionDialog) {
                production = true;
                PostMessageA(productionDialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
            });
            ClickDialogButton(dialog, c.button);
            // Keeps the closer in scope until it has seen the production dialog, for at most 300
            // waits of 10 ms, about 3 seconds, so a dialog that fails to open does not hang the
            // test.
            for (int i = 0; i < 300 && !production; ++i)
                Sleep(10);
        });
        EXPECT_EQ(map->OnProductionClick(hex.col, hex.row), c.made) << c.button;
        EXPECT_TRUE(chooser.FoundDialog()) << c.button;
        EXPECT_EQ(recorder.asked.size(), c.deployments) << c.button;
        EXPECT_EQ(production.load(), c.button == CHOOSE_PRODUCE) << c.button;
    }
    // Stops the test before asked[0] is read from an empty list.
    ASSERT_FALSE(recorder.asked.empty());
    EXPECT_EQ(recorder.asked[0].col, hex.col);
    EXPECT_EQ(recorder.asked[0].row, hex.row);
    MessageBoxScript::ClearTaken();
}
