// VRHCMapWindow: the mouse outside command states: hover and the quick-info popup, the production
// phase's click, and the hidden developer popup.
#include "bitmap.h"
#include "data_path.h"
#include "developer_edits.h"
#include "developer_switch.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_command_ui.h"
#include "map_sheets.h"
#include "map_window.h"
#include "names.h"
#include "produce_or_deploy_chooser.h"
#include "production_dialog.h"
#include "quick_info_layout.h"
#include "rule_option.h"
#include "setup_dialogs.h"
#include "type_icon.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Hovering runs through a chain: OnHoverMove notes a new hex and starts a timer, OnHoverTimer has
// BuildQuickInfo paint a picture off screen, and each present of the map then lays that picture
// over the window as long as QuickInfoAllowed agrees. hoverHex, quickInfoShown and
// quickInfoPicture carry the state between these steps, and the picture is exchanged under
// drawingLock because another thread may be presenting. A production click runs a dialog first,
// then marks changed hexes and refreshes the main window before the map is drawn again. The
// developer popup stores its click point, from which the chosen command finds its hex.
constexpr UINT_PTR HOVER_TIMER = 2;
// Pixels of this colour in the popup pictures are skipped by TransparentBlt, so the map shows
// through them.
constexpr COLORREF POPUP_KEY = RGB(255, 0, 255);

std::string Text(const char* field, size_t size)
{
    // The length is bounded by the field: a name that fills it completely has no terminating zero.
    return std::string(field, strnlen(field, size));
}

bool IsAnyTroopVisibleAt(const VRHCGame& game, int viewer, int col, int row)
{
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    for (const TroopRef& troop : troops)
        if (game.IsTroopVisibleTo(viewer, troop.code, troop.slot))
            return true;
    return false;
}

void DrawPopupText(HDC dc, const std::string& text, RECT box, COLORREF colour)
{
    SetTextColor(dc, colour);
    // DT_NOPREFIX keeps an ampersand in a name from being taken as an underline mark.
    DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

// The troops of the hex, one row per layer (only layer 0's row without stacking).
void DrawQuickTroops(const VRHCGame& game, HDC dc, int col, int row, int viewer)
{
    const bool stacking = game.GetRuleOption(RO_STACK) != 0;
    for (int layer = 0; layer < 6; ++layer) {
        TroopRef troop{};
        // A pending occupant is looked up only when the layer has no present one.
        if (!game.GetOccupant(col, row, layer, troop) && !game.GetPendingOccupant(col, row, layer, troop))
            continue;
        // A viewer outside the country range sees no troops at all, and a hidden troop leaves its
        // row blank.
        if (viewer < 0 || viewer >= COUNTRY_COUNT || !game.IsTroopVisibleTo(viewer, troop.code, troop.slot))
            continue;
        const TroopRecord* record = game.GetTroop(troop.code, troop.slot);
        if (!record)
            continue;
        const int line = stacking ? layer : 0;
        // Missile codes are the country number raised by MISSILE_CODE_BASE, so base + 2 draws its
        // icon for country 2.
        const int country = troop.code >= MISSILE_CODE_BASE ? troop.code - MISSILE_CODE_BASE : troop.code;
        // Rows are 18 pixels apart: layer 3 with stacking has its icon at y = 58 and its text from
        // 62 to 74.
        DrawTypeIcon16(game, dc, 13, 4 + 18 * line, record->weaponId, country);
        COLORREF colour = RGB(255, 255, 255);
        if (troop.code == game.turn.state.currentCountry) {
            if (record->myUnitId > 0)
                colour = RGB(0, 255, 255);
            // Tested last, so it wins: a troop of the current country with both a myUnitId and the
            // autoMoveFlag is shown green, not cyan.
            if (record->autoMoveFlag || game.IsTroopInGroup(troop.code, troop.slot))
                colour = RGB(0, 255, 0);
        }
        DrawPopupText(dc, Text(record->name, sizeof record->name), {30, 8 + 18 * line, 222, 20 + 18 * line}, colour);
    }
}

// The terrain of the hex: tile, name and the three basing marks.
void DrawQuickTerrain(const VRHCGame& game, HDC dc, int col, int row, int y0)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    const TerrainRecord* terrain = cell ? game.GetTerrain(game.GetEffectiveTerrainId(col, row)) : nullptr;
    // Past this point cell is not null either, which the road test below relies on.
    if (!terrain)
        return;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    {
        qfCDC target(dc);
        game.DrawTerrainTile(target, 4, y0, game.GetEffectiveTerrainId(col, row), building ? building->owner : 0,
                             game.view.options.switches[MVS_HEX_FRAME] != 0, 16);
    }
    std::string name = Text(terrain->name, sizeof terrain->name);
    // Owners count from 1 and colour names from 0, so owner 3 reads name 2. A building with owner
    // 0 gets no suffix, not even the road one.
    if (building && building->owner != 0) {
        const char* side = GetSideColorName(building->owner - 1);
        char letter[8] = "";
        if (side && side[0]) {
            // The first letter of the side's colour name (a double-byte character in the names).
            const bool wide = (static_cast<unsigned char>(side[0]) >= 0x81 && static_cast<unsigned char>(side[0]) <= 0x9F) ||
                              static_cast<unsigned char>(side[0]) >= 0xE0;
            // Two bytes are copied only if a second one exists: a lead byte such as 0x90 at the
            // very end goes alone. The zero-filled buffer ends the string in both cases.
            memcpy(letter, side, wide && side[1] ? 2 : 1);
        }
        name += std::string("(") + letter + ")";
    } else if (!building && cell->HasRoad()) {
        name += "（道路）";
    }
    DrawPopupText(dc, name, {22, y0 + 4, 118, y0 + 16}, RGB(255, 255, 255));
    const bool anyOwner = game.GetRuleOption(RO_ANY_OWNER_BASING) != 0;
    auto basing = [&](bool allowed) -> const char* {
        if (!allowed)
            return "×";
        // Kinds below 12 get the circle whatever the rule says; the owner rule matters only from
        // 12 up.
        if (terrain->kind < 12)
            return "○";
        return anyOwner ? "全" : "味";
    };
    // This mark has just two states, as the basing rule does not apply to it. With y0 = 112 the
    // row of marks ends at 112 + 33 = 145.
    DrawPopupText(dc, game.IsAirDropHex(col, row) ? "○" : "×", {34, y0 + 21, 46, y0 + 33}, RGB(255, 255, 255));
    DrawPopupText(dc, basing(game.HexTerrainFlag8(col, row, -1)), {104, y0 + 21, 116, y0 + 33}, RGB(255, 255, 255));
    DrawPopupText(dc, basing(game.HexTerrainFlag4(col, row, -1)), {194, y0 + 21, 206, y0 + 33}, RGB(255, 255, 255));
}

} // namespace

void VRHCMapWindow::OnHoverMove(int x, int y)
{
    VRHCGame* game = GetGame();
    if (!game || !mapActive || !game->IsPlayerCountry(game->turn.state.currentCountry))
        return;
    const HexPoint hex = HexFromPoint(x, y);
    // Moving within the same hex leaves a running timer alone, so the delay counts from entering
    // the hex.
    if (hex == hoverHex)
        return;
    if (hoverTimerRunning) {
        KillTimer(handle, HOVER_TIMER);
        hoverTimerRunning = false;
    }
    // An off-map position is still stored in hoverHex below, so further moves there return early.
    if (!game->IsOnMap(hex.col, hex.row)) {
        HideQuickInfo(false);
    } else {
        const MapViewGeometry view = Geometry();
        const ViewPixel corner = view.HexToPoint(hex.col, hex.row);
        const QuickInfoPlace place =
            PlaceQuickInfo(corner.x, corner.y, view.d, client.right - client.left, client.bottom - client.top,
                           QuickInfoHeight(game->GetQuickInfoMode()));
        HideQuickInfo(false);
        // If no place was found for the popup, no timer starts and this hex stays without one.
        if (place.armed) {
            quickInfoAt = {place.x, place.y};
            // The setting counts in units of 10 milliseconds: 50 waits half a second, and a
            // negative value is taken as 0.
            SetTimer(handle, HOVER_TIMER, static_cast<UINT>(std::max(game->settings.showTimeQuickInfo, 0)) * 10, nullptr);
            hoverTimerRunning = true;
        }
    }
    hoverHex = hex;
}

void VRHCMapWindow::OnHoverTimer()
{
    // A window timer repeats until it is killed, and the popup needs only one tick.
    KillTimer(handle, HOVER_TIMER);
    hoverTimerRunning = false;
    VRHCGame* game = GetGame();
    if (!QuickInfoAllowed() || !game->IsOnMap(hoverHex.col, hoverHex.row))
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The pointer may have moved onto another window while the timer ran, without a further move
    // message here.
    if (WindowFromPoint(cursor) != handle)
        return;
    BuildQuickInfo(hoverHex.col, hoverHex.row);
    // No picture exists when the mode is 0 or its file could not be read.
    if (!quickInfoPicture)
        return;
    quickInfoShown = true;
    // The map itself has not changed, so presenting is enough; it draws the popup as its last
    // step.
    Present();
}

void VRHCMapWindow::BuildQuickInfo(int col, int row)
{
    VRHCGame* game = GetGame();
    int mode = game ? game->GetQuickInfoMode() : 0;
    // A missing game also gives mode 0, so game is not null after this block.
    if (mode == 0) {
        EnterCriticalSection(&drawingLock);
        quickInfoPicture.reset();
        LeaveCriticalSection(&drawingLock);
        return;
    }
    const int viewer = game->turn.state.viewpointCountry;
    // Mode bits are 1 for troops and 2 for terrain. Mode 3 on a hex where the viewer sees no troop
    // falls back to 2, the terrain picture alone.
    if (mode == 3 && !(viewer >= 0 && viewer < COUNTRY_COUNT && IsAnyTroopVisibleAt(*game, viewer, col, row)))
        mode = 2;
    static const char* const files[] = {"", "quicktroop.bmp", "quickland.bmp", "quicktroopland.bmp"};
    // Painted as a local object and handed over only when finished, so a presenting thread never
    // meets a half-drawn picture.
    auto picture = std::make_unique<qfCBitmap>();
    try {
        std::string path;
        picture->LoadFromFile(BuildDataPath(path, files[mode & 3], DF_BMP).c_str(), 0);
    } catch (qfCError* error) {
        delete error;
        EnterCriticalSection(&drawingLock);
        // The former picture goes too; otherwise the popup would show another hex's data here.
        quickInfoPicture.reset();
        LeaveCriticalSection(&drawingLock);
        return;
    }
    HDC screen = GetDC(handle);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ oldBitmap = SelectObject(dc, picture->GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, game->GetFont(6));
    SetBkMode(dc, TRANSPARENT);
    if (mode & 1)
        DrawQuickTroops(*game, dc, col, row, viewer);
    // Below the six troop rows, whose last text box ends at 20 + 18 * 5 = 110; terrain alone
    // starts at the top.
    if (mode & 2)
        DrawQuickTerrain(*game, dc, col, row, mode == 2 ? 4 : 112);
    SelectObject(dc, oldFont);
    // The bitmap must leave this device context, as it can be selected into only one at a time and
    // DrawQuickInfoPopup selects it again.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ReleaseDC(handle, screen);
    // Presenting from the turn thread's animations draws the picture under this lock.
    EnterCriticalSection(&drawingLock);
    quickInfoPicture = std::move(picture);
    LeaveCriticalSection(&drawingLock);
}

// Unlike HideQuickInfo this does not repaint: ResetForGame and EndGameView, which call it, draw
// the view anew themselves.
void VRHCMapWindow::DropQuickInfo()
{
    if (hoverTimerRunning) {
        KillTimer(handle, HOVER_TIMER);
        hoverTimerRunning = false;
    }
    // Makes the next move over a map hex count as new, even at the coordinates hovered before.
    hoverHex = {-1, -1};
    EnterCriticalSection(&drawingLock);
    quickInfoShown = false;
    quickInfoPicture.reset();
    LeaveCriticalSection(&drawingLock);
}

void VRHCMapWindow::HideQuickInfo(bool keepScreen)
{
    if (!quickInfoShown)
        return;
    quickInfoShown = false;
    VRHCGame* game = GetGame();
    if (game && game->hexBitGrid)
        game->hexBitGrid->SetAll();
    // With keepScreen the popup's pixels stay until the caller renders and presents, as ScrollTo
    // does right after.
    if (!keepScreen) {
        RenderView(false);
        Present();
    }
}

// The popup belongs to a person's phase waiting for input: not to the computer's turn, nor under a
// command's window or a menu of the map.
bool VRHCMapWindow::QuickInfoAllowed() const
{
    const VRHCGame* game = GetGame();
    // The popup is drawn on the map: with the unit command window open it would lie under it.
    const HWND commandWindow = commands ? commands->GetCommandWindow() : nullptr;
    // The game is tested first, so a true result also tells OnHoverTimer that GetGame gave one.
    return game && game->turn.gameRunning && game->command.waitingForPhase && game->view.inputEnabled &&
           !HasWeaponPopup() && !(commandWindow && IsWindowVisible(commandWindow)) &&
           !!game->IsPlayerCountry(game->turn.state.currentCountry);
}

// PresentArea calls this while the drawing lock is held, so the picture cannot be exchanged during
// the copy.
void VRHCMapWindow::DrawQuickInfoPopup()
{
    if (!quickInfoShown || !quickInfoPicture || quickInfoPicture->IsEmpty())
        return;
    // Presenting has drawn the map without it: a popup whose phase has ended is simply not drawn again.
    if (!QuickInfoAllowed()) {
        quickInfoShown = false;
        return;
    }
    // Draws on the window, not into the back buffer, so the next present of that area wipes the
    // popup without rendering the map.
    HDC dc = GetDC(handle);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, quickInfoPicture->GetHandle());
    // At the picture's own height, at most the taller popup's: the troops-and-terrain rows end at 145.
    const SIZE size = quickInfoPicture->GetSize();
    const int width = std::clamp<int>(size.cx, 1, QUICK_INFO_WIDTH);
    const int height = std::clamp<int>(size.cy, 1, QUICK_INFO_BOTH_HEIGHT);
    TransparentBlt(dc, quickInfoAt.x, quickInfoAt.y, width, height, source, 0, 0, width, height, POPUP_KEY);
    SelectObject(source, old);
    DeleteDC(source);
    ReleaseDC(handle, dc);
}

// ---- the production phase ----

bool VRHCMapWindow::OnProductionClick(int col, int row)
{
    VRHCGame* game = GetGame();
    if (!game)
        return false;
    const int country = game->turn.state.currentCountry;
    if (game->GetProductionLayers(col, row, country, 1) == 0)
        return false;
    // Where a roster unit may be placed too, the player chooses beside the hex.
    ProduceOrDeploy choice = ProduceOrDeploy::PRODUCE;
    if (game->CanDeployAnyMyUnitAt(col, row, country))
        choice = ChooseProduceOrDeploy(this, *game, PlacePopupBeside(col, row));
    if (choice == ProduceOrDeploy::NEITHER)
        return false;
    const bool produced = choice == ProduceOrDeploy::PRODUCE;
    // The two dialogs report differently: production gives a truth value, while the deployment
    // counts as made only with a result of 1.
    const bool made = produced ? RunProductionDialog(this, *game, col, row)
                               : game->services.setupDialogs->RunMyUnitDeploy(this, col, row) == 1;
    // The game may have stopped while the dialog was open; then nothing is refreshed.
    if (!made || !game->turn.gameRunning)
        return made;
    // With this rule only the clicked hex is marked; without it the visibility grid is reset and
    // the whole map is marked.
    if (game->GetRuleOption(RO_HOUSING)) {
        if (game->hexBitGrid)
            game->hexBitGrid->Set(col, row);
    } else {
        game->ResetVisibilityGrid();
        if (game->hexBitGrid)
            game->hexBitGrid->SetAll();
    }
    MainWindowServices& main = *game->services.mainWindow;
    main.RefreshInfoPanel();
    main.RefreshTroopLists(1);
    main.RefreshCountryViews();
    main.RefreshConditionInfo();
    main.RefreshBattleResults();
    main.RefreshHistory();
    RenderView(false);
    Present();
    game->refresh.unchangedSinceSave = 0;
    const CountryRecord& record = game->countryTables.countries[country & 7];
    // Only production leads to the notice, not deployment. With a limit of 10 it appears once the
    // count reaches 10.
    if (produced && game->GetRuleOption(RO_PRODUCTION_LIMIT) && record.troopsProduced >= record.productionLimit)
        MessageBoxWithMapInputOff(*game, GetParent(handle), "生産制限数に達しました。\n以降生産フェイズはスキップされます。",
                                  "報告", MB_OK);
    return true;
}

// ---- the hidden developer popup ----

bool VRHCMapWindow::OpenDeveloperPopup(int x, int y, WPARAM keys)
{
    VRHCGame* game = GetGame();
    if (!game || !mapActive || placementMode || !(keys & MK_SHIFT) || game->command.inProgress || HasWeaponPopup() || !IsDreamsComeSet())
        return false;
    static const char* const countries[] = {"青国部隊", "赤国部隊", "緑国部隊", "黄国部隊",
                                            "紫国部隊", "水国部隊", "橙国部隊", "桃国部隊"};
    HMENU place = CreatePopupMenu();
    for (int c = 0; c < 8; ++c)
        AppendMenuA(place, MF_STRING, DEV_PLACE_FIRST + c, countries[c]);
    HMENU members = CreatePopupMenu();
    for (int n = 1; n <= 10; ++n) {
        char text[16];
        snprintf(text, sizeof text, "%d機", n);
        // The menu keeps its own copy of the text, so the buffer can be reused. Entry 3 gets the
        // number DEV_MEMBERS_FIRST + 2, and OnDeveloperCommand adds the 1 back.
        AppendMenuA(members, MF_STRING, DEV_MEMBERS_FIRST + n - 1, text);
    }
    HMENU fuel = CreatePopupMenu();
    for (int k = 0; k <= 10; ++k) {
        char text[16];
        snprintf(text, sizeof text, "%d%%", k * 10);
        AppendMenuA(fuel, MF_STRING, DEV_FUEL_FIRST + k, text);
    }
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(place), "部隊配置");
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(members), "部隊機数");
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(fuel), "部隊燃料");
    AppendMenuA(popup, MF_STRING, DEV_DESTROY_BUILDING, "建物破壊");
    // Kept in client pixels, because the pointer has moved onto the menu by the time an entry is
    // chosen.
    developerPoint = {x, y};
    POINT screen{x, y};
    ClientToScreen(handle, &screen);
    // TPM_RETURNCMD makes the call return the chosen number, or 0 when the menu is dismissed,
    // instead of posting a command message.
    const int command = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTBUTTON, screen.x, screen.y, 0, handle, nullptr);
    // Destroying the popup also destroys the three submenus attached to it.
    DestroyMenu(popup);
    if (command > 0)
        OnDeveloperCommand(command);
    // A dismissed menu counts as handled too.
    return true;
}

void VRHCMapWindow::OnDeveloperCommand(int command)
{
    VRHCGame* game = GetGame();
    const HexPoint hex = HexFromPoint(developerPoint.x, developerPoint.y);
    if (!game || !game->IsOnMap(hex.col, hex.row))
        return;
    if (command >= DEV_PLACE_FIRST && command < DEV_PLACE_FIRST + 8) {
        // A placement that was not carried out leaves the map and the panel as they are.
        if (!RunPlacementDialog(this, *game, hex.col, hex.row, command - DEV_PLACE_FIRST))
            return;
        if (game->hexBitGrid)
            game->hexBitGrid->Set(hex.col, hex.row);
        game->services.mainWindow->RefreshInfoPanel();
        RenderView(false);
        Present();
    } else if (command == DEV_DESTROY_BUILDING) {
        DevDestroyBuilding(*game, hex.col, hex.row);
    } else if (command >= DEV_MEMBERS_FIRST && command < DEV_MEMBERS_FIRST + 10) {
        DevSetMembers(*game, hex.col, hex.row, command - DEV_MEMBERS_FIRST + 1);
    } else if (command >= DEV_FUEL_FIRST && command <= DEV_FUEL_FIRST + 10) {
        // The upper bound is included because there are eleven steps, 0 to 10; the 70% entry
        // passes 7.
        DevSetFuel(*game, hex.col, hex.row, command - DEV_FUEL_FIRST);
    }
}
