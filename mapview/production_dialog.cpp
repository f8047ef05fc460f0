// The production dialog and the developer placement dialog: controls, list drawing and commands.
#include "production_dialog.h"
#include "arm_change_dialog.h"
#include "control.h"
#include "developer_switch.h"
#include "dialog_helpers.h"
#include "game.h"
#include "main_window_services.h"
#include "message_box.h"
#include "names.h"
#include "resource.h"
#include "rule_option.h"
#include "skin_button.h"
#include "type_icon.h"
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

// Static, so the count chosen for sorting by price outlives the dialog and applies when the next
// one opens.
int VRHCProductionDialog::priceMembers = PRODUCTION_DEFAULT_MEMBERS;

namespace {

// The main window opens a weapon's detail window on this request (wParam: the weapon id).
constexpr UINT UM_MAIN_OPEN_WEAPON_DETAIL = 1174;
constexpr int WEAPON_ROW_HEIGHT = 17;
// Room for two lines of text: DrawHousedRow ends the name at 16 and starts the state line at 17.
constexpr int HOUSED_ROW_HEIGHT = 33;

// Labels and values have separate ids, because ShowCounters rewrites the values while the captions
// stay.
enum ProductionControl {
    PC_TERRAIN_NAME = 1002,
    PC_FUNDS_LABEL = 1003,
    PC_TROOPS_LABEL = 1004,
    PC_FUNDS = 1005,
    PC_TROOPS = 1006,
    PC_PRODUCED_LABEL = 1007,
    PC_PRODUCED = 1008,
    PC_HOUSED_LABEL = 1011,
    PC_HOUSED_COUNT = 1015,
    PC_RATE_LABEL = 1021,
    PC_RATE = 1022,
    PC_MEMBERS_LABEL = 1023,
    PC_LAYER_UPPER = 1025,
    PC_LAYER_LOWER = 1026,
};

// The field may be full and then has no terminating zero, so the search for the end stops at its
// size.
std::string Text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// An owner-drawn list; the dialog draws its rows.
class DrawnList : public qfCControl {
public:
    // The list has no LBS_HASSTRINGS style, so the list box stores the number given with
    // LB_ADDSTRING instead of reading it as a string. The owner's callback turns that number into
    // a drawn row.
    DrawnList(qfCWindow* parent, int id, const ControlRect& rect, int rowHeight,
              std::function<void(const DRAWITEMSTRUCT&)> draw)
        : qfCControl("LISTBOX", parent, id,
                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                         LBS_NOINTEGRALHEIGHT),
          draw(std::move(draw))
    {
        // The dialogs create these lists with new and do not keep an owning pointer.
        deleteOnDestroy = 1;
        CreateAt(rect);
        SendMessageA(handle, LB_SETITEMHEIGHT, 0, rowHeight);
    }
    void OnDrawItem(DRAWITEMSTRUCT* item) override
    {
        // An empty list that gets the focus asks for item -1, which has no data to draw.
        if (item && item->itemID != static_cast<UINT>(-1))
            draw(*item);
    }

private:
    std::function<void(const DRAWITEMSTRUCT&)> draw;
};

// Returns -1 when no row is selected. The data is an index for the weapon list and a packed entry
// for the housed list.
int SelectedItemData(HWND list)
{
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(SendMessageA(list, LB_GETITEMDATA, index, 0));
}

} // namespace

// Measures the name in the font now selected in the row's DC. Null means that font is kept, which
// includes a name exactly as wide as the column.
HFONT WeaponTypeColumnFont(const VRHCGame& game, HDC rowDc, const char* typeName)
{
    SIZE size{};
    GetTextExtentPoint32A(rowDc, typeName, static_cast<int>(std::strlen(typeName)), &size);
    return size.cx > WEAPON_TYPE_COLUMN_WIDTH ? game.GetFont(6) : nullptr;
}

namespace {

// One row of a weapon list: icon, type, name and price; the tone decides the text colour.
void DrawWeaponListRow(const VRHCGame& game, const DRAWITEMSTRUCT& item, int weaponId, int country, int price,
                       ProductionRowTone tone)
{
    const WeaponRecord* weapon = game.GetWeapon(weaponId);
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, grey);
    MoveToEx(dc, box.left, box.bottom - 1, nullptr);
    LineTo(dc, box.right, box.bottom - 1);
    // Selecting the black pen also takes the grey one out of the DC, which must happen before the
    // grey pen is deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The two lines separate the columns: the type starts at 20, the name runs from 104 to 370 and
    // the price starts at 373.
    for (int x : {100, 372}) {
        MoveToEx(dc, box.left + x, box.top, nullptr);
        LineTo(dc, box.left + x, box.bottom);
    }
    SelectObject(dc, oldPen);
    DeleteObject(grey);
    // The white box and the lines are already drawn, so an unknown weapon shows as an empty row.
    if (!weapon)
        return;
    DrawTypeIcon16(game, dc, box.left + 2, box.top, weaponId, country);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tone == PRT_NO_LAYER ? RGB(128, 128, 128) : tone == PRT_TOO_DEAR ? RGB(255, 0, 0) : RGB(0, 0, 0));
    RECT typeBox{box.left + 20, box.top + 2, box.left + 20 + WEAPON_TYPE_COLUMN_WIDTH, box.bottom - 1};
    if (const char* typeName = GetWeaponTypeName(weapon->weaponType)) {
        // A small font is returned when the name is too wide. It is taken out of the DC again so
        // that the weapon name and the price keep the list's font.
        if (HFONT small = WeaponTypeColumnFont(game, dc, typeName)) {
            HGDIOBJ oldFont = SelectObject(dc, small);
            DrawTextA(dc, typeName, -1, &typeBox, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
            SelectObject(dc, oldFont);
        } else {
            DrawTextA(dc, typeName, -1, &typeBox, DT_LEFT | DT_SINGLELINE);
        }
    }
    RECT nameBox{box.left + 104, box.top + 2, box.left + 370, box.bottom - 1};
    DrawTextA(dc, Text(weapon->name, sizeof weapon->name).c_str(), -1, &nameBox, DT_LEFT | DT_SINGLELINE);
    // A negative price leaves the column empty; the placement dialog passes -1.
    if (price >= 0) {
        char text[16];
        snprintf(text, sizeof text, "%6d", price);
        RECT priceBox{box.left + 373, box.top + 2, box.right, box.bottom - 1};
        DrawTextA(dc, text, -1, &priceBox, DT_CENTER | DT_SINGLELINE);
    }
    // Inverting comes last, so that the selection covers the text and icon as well.
    if (item.itemState & ODS_SELECTED)
        InvertRect(dc, &box);
}

} // namespace

// ---- the production dialog ----

VRHCProductionDialog::VRHCProductionDialog(qfCWindow* parent, VRHCGame& game, int col, int row)
    : VRHCMapModalDialog(IDD_PRODUCTION, parent, game), order(game, col, row, game.turn.state.currentCountry)
{
    // Map input is switched off while this object lives. The old value is kept rather than
    // assumed, so the destructor brings back the state found here.
    savedMapInput = game.view.inputEnabled;
    game.view.inputEnabled = 0;
}

VRHCProductionDialog::~VRHCProductionDialog()
{
    game.view.inputEnabled = savedMapInput;
}

void VRHCProductionDialog::BuildControls()
{
    // The controls made by hand get the font of the dialog template.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    auto label = [&](const char* text, int x, int y, int w, int id, DWORD style = 0) {
        return MakeControl(handle, "STATIC", text, style, x, y, w, 14, id, font);
    };
    auto button = [&](const char* text, int x, int y, int id, bool enabled) {
        HWND control = MakeControl(handle, "BUTTON", text, WS_TABSTOP, x, y, 96, 24, id, font);
        EnableWindow(control, enabled);
        return control;
    };
    // The three column headers send their ids as commands, and SortList uses the same ids to
    // choose the sort order.
    new VRHCButton96x20(this, 0, PSH_TYPE, 12, 10);
    new VRHCButton272x20(this, 0, PSH_NAME, 108, 10);
    new VRHCButton68x20(this, 0, PSH_PRICE, 380, 10);
    new DrawnList(this, PRODUCTION_WEAPON_LIST, {8, 30, 456, 242}, WEAPON_ROW_HEIGHT,
                  [this](const DRAWITEMSTRUCT& item) { DrawWeaponRow(item); });
    new VRHCTileImageButton(this, PRODUCTION_TILE, 510, 8, order.col, order.row);

    const MapCellRecord* cell = game.GetCell(order.col, order.row);
    const TerrainRecord* terrain = cell ? game.GetTerrain(cell->terrainId) : nullptr;
    label(terrain ? Text(terrain->name, sizeof terrain->name).c_str() : "", 464, 44, 124, PC_TERRAIN_NAME, SS_CENTER);
    const BuildingRecord* building = game.GetBuildingAt(order.col, order.row);
    if (terrain && building) {
        const int mask = building->serviceLayerMask;
        // A mask of 0 means that each layer is served. With a mask of 2, an airport shows ○ for 高空
        // and × for 低空.
        auto mark = [mask](int bit) { return mask == 0 || (mask & bit) ? "○" : "×"; };
        // The two texts stay empty on terrain that is neither an airport nor a port.
        std::string upper, lower;
        if (terrain->kind == TK_AIRPORT) {
            upper = std::string("高空:") + mark(2);
            lower = std::string("低空:") + mark(4);
        } else if (terrain->kind == TK_PORT) {
            upper = std::string("海上:") + mark(0x10);
            lower = std::string("海中:") + mark(0x20);
        }
        label(upper.c_str(), 464, 62, 124, PC_LAYER_UPPER, SS_CENTER);
        label(lower.c_str(), 464, 78, 124, PC_LAYER_LOWER, SS_CENTER);
    }
    label("相場", 472, 196, 42, PC_RATE_LABEL);
    label("", 514, 196, 56, PC_RATE, SS_RIGHT);
    label("軍資金", 472, 216, 42, PC_FUNDS_LABEL);
    label("", 514, 216, 56, PC_FUNDS, SS_RIGHT);
    label("部隊数", 472, 236, 42, PC_TROOPS_LABEL);
    label("", 514, 236, 56, PC_TROOPS, SS_RIGHT);
    if (game.GetRuleOption(RO_PRODUCTION_LIMIT)) {
        label("生産数", 472, 256, 42, PC_PRODUCED_LABEL);
        label("", 514, 256, 56, PC_PRODUCED, SS_RIGHT);
    }
    // Where troops can be housed, production is collected in a queue: one button adds an entry,
    // one takes it back, and OK carries out the whole list. The buttons start disabled until
    // UpdateButtons sees a suitable selection.
    if (order.housing) {
        label("収納部隊", 588, 8, 56, PC_HOUSED_LABEL);
        new DrawnList(this, PRODUCTION_HOUSED_LIST, {588, 24, 244, 206}, HOUSED_ROW_HEIGHT,
                      [this](const DRAWITEMSTRUCT& item) { DrawHousedRow(item); });
        button(">>生産>>", 478, 100, PRODUCTION_PRODUCE, false);
        button("<<取消<<", 478, 150, PRODUCTION_UNQUEUE, false);
        label("", 762, 236, 70, PC_HOUSED_COUNT);
        button("Pack選択", 588, 236, PRODUCTION_PACK, false);
    }
    label("生産機数", 478, 128, 56, PC_MEMBERS_LABEL);
    HWND members = MakeControl(handle, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 534, 126, 40, 224,
                               PRODUCTION_MEMBERS, font);
    for (int n = 1; n <= 10; ++n) {
        char text[8];
        snprintf(text, sizeof text, "%2d", n);
        const LRESULT index = SendMessageA(members, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The number itself is stored with the entry, so ChosenMembers does not have to read it
        // from the text.
        SendMessageA(members, CB_SETITEMDATA, index, n);
    }
    // Index 9 is the entry for 10 members.
    SendMessageA(members, CB_SETCURSEL, 9, 0);
    // The bottom buttons are placed from the right edge, 112 apart and 96 wide, so the row ends 8
    // before the edge at both dialog widths.
    button("兵器詳細", width - 328, 290, PRODUCTION_DETAIL, true);
    // Without housing there is no queue, and the button in this place produces at once. It shares
    // its id with the queue button, so both lead to Produce.
    if (order.housing)
        button("OK", width - 216, 290, PRODUCTION_OK, true);
    else
        button("生産", width - 216, 290, PRODUCTION_PRODUCE, true);
    button("ｷｬﾝｾﾙ", width - 104, 290, PRODUCTION_CANCEL, true);
}

// The order matters: BuildControls places buttons by width, the weapon ids must be listed before
// they are sorted, and the fill and update steps need the finished controls.
int VRHCProductionDialog::OnInitDialog()
{
    width = order.housing ? 836 : 588;
    SetClientSize(handle, width, 322);
    BuildControls();
    listMembers = PRODUCTION_DEFAULT_MEMBERS;
    weaponIds = ListProducibleWeapons(game, order.col, order.row, order.country);
    // Acts like a first click on the type header, so the list opens sorted by type.
    listOrder.Click(game, weaponIds, PSH_TYPE, priceMembers);
    FillWeaponList();
    FillHousedList(-1);
    ShowCounters();
    UpdateButtons();
    PlaceOnOwner();
    StartGamePoll();
    return 0;
}

void VRHCProductionDialog::FillWeaponList()
{
    HWND list = GetDlgItem(handle, PRODUCTION_WEAPON_LIST);
    const int selected = SelectedWeapon();
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < weaponIds.size(); ++i) {
        const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
        // The row's data is an index into weaponIds; SelectedWeapon and DrawWeaponRow turn it back
        // into a weapon id.
        SendMessageA(list, LB_SETITEMDATA, index, static_cast<LPARAM>(i));
        if (weaponIds[i] == selected)
            SendMessageA(list, LB_SETCURSEL, index, 0);
    }
}

// Rebuilds the rows in the order of order.housed, so a row's position is also its index there. A
// selection of -1 selects nothing.
void VRHCProductionDialog::FillHousedList(int selection)
{
    HWND list = GetDlgItem(handle, PRODUCTION_HOUSED_LIST);
    // The list exists only in a dialog with housing.
    if (!list)
        return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int32_t entry : order.housed) {
        const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, entry);
        SendMessageA(list, LB_SETITEMDATA, index, entry);
    }
    const int count = static_cast<int>(order.housed.size());
    // After the last of three entries is removed at position 2, two remain and the selection moves
    // to 1.
    if (selection >= 0 && count > 0)
        SendMessageA(list, LB_SETCURSEL, std::min(selection, count - 1), 0);
}

// Reads the running totals from the order, so it must be called after each change to the queue.
void VRHCProductionDialog::ShowCounters()
{
    // The mask keeps the index between 0 and 7.
    const CountryRecord& record = game.countryTables.countries[order.country & 7];
    char text[32];
    if (game.GetRuleOption(RO_MARKET))
        snprintf(text, sizeof text, "%d%%", record.marketRate);
    else
        snprintf(text, sizeof text, "--");
    SetDlgItemTextA(handle, PC_RATE, text);
    snprintf(text, sizeof text, "%d", order.funds);
    SetDlgItemTextA(handle, PC_FUNDS, text);
    snprintf(text, sizeof text, "%d/%-3d", order.troopCount, record.troopLimit);
    SetDlgItemTextA(handle, PC_TROOPS, text);
    // The controls for produced and housed troops may not have been created; setting the text of a
    // missing control has no effect.
    snprintf(text, sizeof text, "%d/%-3d", order.productionCount, record.productionLimit);
    SetDlgItemTextA(handle, PC_PRODUCED, text);
    snprintf(text, sizeof text, "収納数 %d/%d", static_cast<int>(order.housed.size()), order.capacity);
    SetDlgItemTextA(handle, PC_HOUSED_COUNT, text);
    // The rows take their colour from order.RowTone while they are drawn, so a change in the order
    // needs a repaint.
    InvalidateRect(GetDlgItem(handle, PRODUCTION_WEAPON_LIST), nullptr, FALSE);
}

// Returns -1 when nothing is selected or the index lies outside weaponIds; callers pass that on or
// test for it.
int VRHCProductionDialog::SelectedWeapon() const
{
    const int index = SelectedItemData(GetDlgItem(handle, PRODUCTION_WEAPON_LIST));
    return index >= 0 && index < static_cast<int>(weaponIds.size()) ? weaponIds[static_cast<size_t>(index)] : -1;
}

// Returns 0 when the box has no selection, which OnCommand replaces with the default count.
int VRHCProductionDialog::ChosenMembers() const
{
    HWND combo = GetDlgItem(handle, PRODUCTION_MEMBERS);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, index, 0));
}

// Without housing, the production button is left enabled and order.Produce receives -1 if no
// weapon is selected.
void VRHCProductionDialog::UpdateButtons()
{
    if (order.housing)
        EnableWindow(GetDlgItem(handle, PRODUCTION_PRODUCE), SelectedWeapon() >= 0);
    HWND housed = GetDlgItem(handle, PRODUCTION_HOUSED_LIST);
    if (!housed)
        return;
    const int32_t entry = static_cast<int32_t>(SelectedItemData(housed));
    // The selection is checked separately, because the -1 that SelectedItemData returns for no row
    // would otherwise be tested as if it were an entry.
    const bool queued = SendMessageA(housed, LB_GETCURSEL, 0, 0) != LB_ERR && IsQueuedEntry(entry);
    // Troops already housed give no weapon here, so the cancel and pack buttons stay off for them.
    const WeaponRecord* weapon = queued ? game.GetWeapon(QueuedWeapon(entry)) : nullptr;
    EnableWindow(GetDlgItem(handle, PRODUCTION_UNQUEUE), queued);
    EnableWindow(GetDlgItem(handle, PRODUCTION_PACK), weapon && weapon->HasSeveralPacks());
}

// The focus goes back to the list, so the arrow keys move through the rows again after a click on
// a header.
void VRHCProductionDialog::SortList(int header)
{
    listOrder.Click(game, weaponIds, header, priceMembers);
    FillWeaponList();
    SetFocus(GetDlgItem(handle, PRODUCTION_WEAPON_LIST));
}

void VRHCProductionDialog::Warn(const char* text)
{
    ShowMessageBox(handle, text, "警告", MB_OK);
}

// Lets the order judge the request and acts on its verdict: a refusal shows a message, queueing
// refreshes the housed list, and creation places the troop and closes the dialog.
void VRHCProductionDialog::Produce()
{
    if (!game.turn.gameRunning)
        return;
    ProduceOutcome outcome = order.Produce(game, SelectedWeapon(), ChosenMembers());
    switch (outcome.verdict) {
    case PV_REFUSED: Warn(outcome.message); break;
    case PV_IGNORED: break;
    case PV_QUEUED:
        // The new entry is the last one, so it becomes the selected row.
        FillHousedList(static_cast<int>(order.housed.size()) - 1);
        ShowCounters();
        break;
    case PV_CREATE: {
        const int weaponId = SelectedWeapon();
        const int slot = order.CreateNow(game, weaponId, outcome.members);
        // A negative slot means that no troop was created; the dialog stays open for another try.
        if (slot < 0) {
            Warn("この地点に兵器を生産することができませんでした。");
            break;
        }
        const WeaponRecord* weapon = game.GetWeapon(weaponId);
        int pack = 0;
        // The pack is asked for when the weapon has several. The game can stop while that dialog
        // runs its own message loop, so the running state is tested again afterwards.
        if (weapon && weapon->HasSeveralPacks() && RunArmChangeDialog(this, game, order.country, slot, -1, pack) &&
            game.turn.gameRunning)
            if (TroopRecord* troop = game.GetTroop(order.country, slot))
                troop->SelectArmamentPack(pack);
        // Published after the pack is set, so the troop already carries the chosen pack.
        if (game.turn.gameRunning)
            ProductionOrder::Publish(game, slot, false, outcome.members);
        End(1);
        return;
    }
    }
    // Reached after a refusal, an ignored request, a queued entry or a failed creation; a created
    // troop returns above.
    UpdateButtons();
}

void VRHCProductionDialog::CancelQueued()
{
    HWND housed = GetDlgItem(handle, PRODUCTION_HOUSED_LIST);
    const int position = static_cast<int>(SendMessageA(housed, LB_GETCURSEL, 0, 0));
    if (position == LB_ERR) {
        Warn("生産を取り消す収納部隊を選択してください。");
        return;
    }
    // When the order refuses, as it may for a troop that was already housed, nothing has to be
    // redrawn.
    if (!order.CancelQueued(game, position))
        return;
    // The same position now holds the entry that followed the cancelled one.
    FillHousedList(position);
    ShowCounters();
    UpdateButtons();
}

void VRHCProductionDialog::SelectPack()
{
    HWND housed = GetDlgItem(handle, PRODUCTION_HOUSED_LIST);
    const int position = static_cast<int>(SendMessageA(housed, LB_GETCURSEL, 0, 0));
    // Pack choices are kept by position in order.packs, so a row at or beyond
    // PRODUCTION_QUEUE_PACKS has no place to store one.
    if (position < 0 || position >= static_cast<int>(order.housed.size()) || position >= PRODUCTION_QUEUE_PACKS)
        return;
    const int32_t entry = order.housed[static_cast<size_t>(position)];
    const WeaponRecord* weapon = IsQueuedEntry(entry) ? game.GetWeapon(QueuedWeapon(entry)) : nullptr;
    if (!weapon || !weapon->HasSeveralPacks())
        return;
    int pack = 0;
    // A queued entry has no troop yet, so country -1 is passed together with the weapon id where
    // Produce passes a slot. The stored pack changes only when the choice is accepted.
    if (RunArmChangeDialog(this, game, -1, QueuedWeapon(entry), order.packs[static_cast<size_t>(position)], pack))
        order.packs[static_cast<size_t>(position)] = pack;
    // If the game stopped during the pack dialog, this one closes without committing the queue.
    if (!game.turn.gameRunning)
        End(0);
}

// The queue takes effect here: until OK, entries can still be taken back, and cancel ends the
// dialog without this call.
void VRHCProductionDialog::CommitQueue()
{
    if (!game.turn.gameRunning)
        return;
    order.CommitQueue(game);
    End(1);
}

void VRHCProductionDialog::ShowWeaponDetail()
{
    const int weaponId = SelectedWeapon();
    if (weaponId < 0) {
        Warn("詳細を表示する兵器を選択してください。");
        return;
    }
    // The dialog stays open; the request goes to the main window.
    game.services.mainWindow->PostRequest(UM_MAIN_OPEN_WEAPON_DETAIL, static_cast<WPARAM>(weaponId), 0);
}

// Buttons and list notifications meet here. A double click does the same as the matching button,
// and a changed selection just updates the buttons.
int VRHCProductionDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    message.result = 0;
    switch (id) {
    case PSH_TYPE:
    case PSH_NAME:
    case PSH_PRICE:
        SortList(id);
        return 1;
    case PRODUCTION_WEAPON_LIST:
        if (code == LBN_DBLCLK)
            Produce();
        else if (code == LBN_SELCHANGE)
            UpdateButtons();
        return 1;
    case PRODUCTION_HOUSED_LIST:
        if (code == LBN_DBLCLK)
            CancelQueued();
        else if (code == LBN_SELCHANGE)
            UpdateButtons();
        return 1;
    case PRODUCTION_MEMBERS:
        if (code == CBN_SELCHANGE) {
            // listMembers sets the prices shown in the rows and priceMembers those used for
            // sorting, so both change together.
            priceMembers = listMembers = ChosenMembers() > 0 ? ChosenMembers() : PRODUCTION_DEFAULT_MEMBERS;
            listOrder.MembersChanged(game, weaponIds, priceMembers);
            // Refilling the list also draws the rows again with the new prices.
            FillWeaponList();
        }
        return 1;
    case PRODUCTION_PRODUCE: Produce(); return 1;
    case PRODUCTION_UNQUEUE: CancelQueued(); return 1;
    case PRODUCTION_OK: CommitQueue(); return 1;
    case PRODUCTION_DETAIL: ShowWeaponDetail(); return 1;
    case PRODUCTION_PACK: SelectPack(); return 1;
    case PRODUCTION_CANCEL:
    case IDCANCEL: End(0); return 1;
    default: return 0;
    }
}

void VRHCProductionDialog::DrawWeaponRow(const DRAWITEMSTRUCT& item)
{
    const size_t index = static_cast<size_t>(item.itemData);
    // A row whose index no longer fits the weapon list is left undrawn.
    if (index >= weaponIds.size())
        return;
    const int weaponId = weaponIds[index];
    const WeaponRecord* weapon = game.GetWeapon(weaponId);
    if (!weapon)
        return;
    // The price is worked out on each draw from the chosen member count and the country's record,
    // and the same price decides the row's colour.
    const int price = ComputeProductionCost(*weapon, game.countryTables.countries[order.country & 7], listMembers, weapon->unitSize);
    DrawWeaponListRow(game, item, weaponId, order.country, price, order.RowTone(*weapon, price));
}

// Draws two kinds of entry: one queued in this dialog, which packs a weapon and a member count,
// and a troop that already exists, which is looked up by country and slot.
void VRHCProductionDialog::DrawHousedRow(const DRAWITEMSTRUCT& item)
{
    const int32_t entry = static_cast<int32_t>(item.itemData);
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    int weaponId = -1;
    int members = 0;
    std::string name;
    std::string state;
    char turns[16] = "";
    if (IsQueuedEntry(entry)) {
        weaponId = QueuedWeapon(entry);
        members = QueuedMembers(entry);
        const WeaponRecord* weapon = game.GetWeapon(weaponId);
        name = weapon ? Text(weapon->name, sizeof weapon->name) : "";
        state = "生産中";
        if (weapon && game.GetRuleOption(RO_PRODUCTION_COUNT)) {
            // With initial production on, turn 1 shows a single turn whatever the weapon normally
            // needs.
            const int count = game.GetRuleOption(RO_INITIAL_PRODUCTION) && game.turn.state.turn == 1 ? 1
                                                                                                    : weapon->productionTurns;
            snprintf(turns, sizeof turns, "%3dﾀｰﾝ", count);
        }
        SetTextColor(dc, RGB(0, 0, 0));
    } else {
        // The upper bits hold the country plus one and the lower 16 bits the slot: 0x30005 is slot
        // 5 of country 2.
        const int country = (entry >> 16 & 0x7FFF) - 1;
        const TroopRecord* troop = game.GetTroop(country, entry & 0xFFFF);
        // If the troop is gone, weaponId stays -1: no icon is drawn and the name and state are
        // empty.
        if (troop) {
            weaponId = troop->weaponId;
            members = troop->GetMemberCount();
            name = Text(troop->name, sizeof troop->name);
            if (troop->HasFlag(TF_IN_PRODUCTION)) {
                state = "生産中";
                snprintf(turns, sizeof turns, "%3dﾀｰﾝ", troop->productionTurns);
            } else {
                state = "収納中";
            }
        }
        // Grey sets existing troops apart from the black entries that are still in the queue.
        SetTextColor(dc, RGB(160, 160, 160));
    }
    if (weaponId >= 0) {
        qfCDC target(dc);
        game.DrawUnitIcon(target, box.left, box.top, order.country, weaponId, false);
    }
    RECT nameBox{box.left + 36, box.top + 2, box.right - 4, box.top + 16};
    DrawTextA(dc, name.c_str(), -1, &nameBox, DT_LEFT | DT_SINGLELINE);
    RECT stateBox{box.left + 36, box.top + 17, box.left + 90, box.bottom};
    DrawTextA(dc, state.c_str(), -1, &stateBox, DT_LEFT | DT_SINGLELINE);
    RECT turnBox{box.left + 92, box.top + 17, box.left + 150, box.bottom};
    DrawTextA(dc, turns, -1, &turnBox, DT_LEFT | DT_SINGLELINE);
    char count[16];
    snprintf(count, sizeof count, "%2d機", members);
    RECT countBox{box.left + 150, box.top + 17, box.right - 4, box.bottom};
    DrawTextA(dc, count, -1, &countBox, DT_RIGHT | DT_SINGLELINE);
    if (item.itemState & ODS_SELECTED)
        InvertRect(dc, &box);
}

bool RunProductionDialog(qfCWindow* parent, VRHCGame& game, int col, int row)
{
    VRHCProductionDialog dialog(parent, game, col, row);
    return dialog.ShowModal() && dialog.GetResult() == 1;
}

// ---- the developer placement dialog ----

VRHCPlacementDialog::VRHCPlacementDialog(qfCWindow* parent, VRHCGame& game, int col, int row, int country)
    : VRHCMapModalDialog(IDD_PRODUCTION, parent, game), col(col), row(row), country(country)
{
}

int VRHCPlacementDialog::OnInitDialog()
{
    SetClientSize(handle, 556, 300);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    // Filled before the list is created, because the drawing callback reads weaponIds.
    weaponIds = ListAllWeapons(game);
    auto* list = new DrawnList(this, PRODUCTION_WEAPON_LIST, {8, 8, 420, 242}, WEAPON_ROW_HEIGHT,
                               [this](const DRAWITEMSTRUCT& item) {
                                   const size_t index = static_cast<size_t>(item.itemData);
                                   if (index < weaponIds.size())
                                       DrawWeaponListRow(game, item, weaponIds[index], country, -1, PRT_NORMAL);
                               });
    for (size_t i = 0; i < weaponIds.size(); ++i) {
        const LRESULT index = SendMessageA(list->GetHandle(), LB_ADDSTRING, 0, static_cast<LPARAM>(i));
        SendMessageA(list->GetHandle(), LB_SETITEMDATA, index, static_cast<LPARAM>(i));
    }
    new VRHCTileImageButton(this, PRODUCTION_TILE, 432, 8, col, row);
    const MapCellRecord* cell = game.GetCell(col, row);
    const TerrainRecord* terrain = cell ? game.GetTerrain(cell->terrainId) : nullptr;
    MakeControl(handle, "STATIC", terrain ? Text(terrain->name, sizeof terrain->name).c_str() : "", 0, 464, 17, 84, 14,
                PC_TERRAIN_NAME, font);
    MakeControl(handle, "BUTTON", "OK", WS_TABSTOP, 340, 268, 96, 24, PRODUCTION_OK, font);
    MakeControl(handle, "BUTTON", "ｷｬﾝｾﾙ", WS_TABSTOP, 452, 268, 96, 24, PRODUCTION_CANCEL, font);
    PlaceOnOwner();
    return 0;
}

// Closes the dialog only after the troop has been placed. Without a selection, or when the game
// refuses the hex, a warning appears and another weapon can be chosen.
void VRHCPlacementDialog::Place()
{
    const int index = SelectedItemData(GetDlgItem(handle, PRODUCTION_WEAPON_LIST));
    if (index < 0 || index >= static_cast<int>(weaponIds.size())) {
        ShowMessageBox(handle, "配置する兵器を選択してください。", "警告", MB_OK);
        return;
    }
    if (game.PlaceNewTroop(col, row, country, weaponIds[static_cast<size_t>(index)])) {
        End(1);
        return;
    }
    ShowMessageBox(handle, "この地点に兵器を配置することができませんでした。", "警告", MB_OK);
}

int VRHCPlacementDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    message.result = 0;
    if (id == PRODUCTION_OK || (id == PRODUCTION_WEAPON_LIST && code == LBN_DBLCLK)) {
        Place();
        return 1;
    }
    if (id == PRODUCTION_CANCEL || id == IDCANCEL) {
        End(0);
        return 1;
    }
    // Other notifications from the list count as handled and need no action.
    return id == PRODUCTION_WEAPON_LIST ? 1 : 0;
}

bool RunPlacementDialog(qfCWindow* parent, VRHCGame& game, int col, int row, int country)
{
    VRHCPlacementDialog dialog(parent, game, col, row, country);
    return dialog.ShowModal() && dialog.GetResult() == 1;
}
