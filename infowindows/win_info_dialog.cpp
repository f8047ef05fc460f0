// VRHCWinInfoDialog: layout, loading and storing one country's conditions, the enable rules, and the
// modal and modeless endings.
#include "win_info_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "ini.h"
#include "message_box.h"
#include "names.h"
#include "resource.h"
#include "troop_visit.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int CLIENT_WIDTH = 316;
constexpr int CLIENT_HEIGHT = 280;
constexpr const char* WINDOW_NAME = "WinInfo";

// A country can be in play yet already beaten, so both fields are tested.
bool InPlayAndAlive(const CountryRecord& country)
{
    return country.control != CC_OUT_OF_PLAY && country.status == CS_ALIVE;
}

} // namespace

// One flagged place is enough if its building is neutral or held by a country not allied with c.
// Owners count from 1 with 0 for neutral, so owner 3 is country 2. A flagged place without a
// building does not count.
bool IsBuildingConditionAvailable(const VRHCGame& game, int c)
{
    if (!game.map.placeNames)
        return false;
    for (int index = 0; index < PLACE_NAME_SLOTS; ++index) {
        if (!game.IsPlaceNameUsed(index) || !game.map.placeNames[index].targetFlag)
            continue;
        const PlaceNameRecord& place = game.map.placeNames[index];
        const BuildingRecord* building = game.GetBuildingAt(place.col, place.row);
        if (building && (building->owner == 0 || !game.IsAllied(c, building->owner - 1)))
            return true;
    }
    return false;
}

bool IsTroopConditionAvailable(const VRHCGame& game, int c)
{
    bool available = false;
    // The visitor returns nothing and so cannot stop the walk; a match just sets the flag. Troops
    // of c itself, of its allies and of countries out of play or beaten are passed over, as is a
    // troop with neither condition flag.
    ForEachUsedTroop(game, [&](int country, int, const TroopRecord& troop) {
        if (country != c && InPlayAndAlive(game.countryTables.countries[country]) && !game.IsAllied(c, country) &&
            (troop.conditionFlags & (TCF_CONDITION_A | TCF_CONDITION_B)))
            available = true;
    });
    return available;
}

POINT FloatingWindowCorner(const VRHCGame& game, HWND mainWindow, const char* name)
{
    // The default corner is in client coordinates and must be turned into screen coordinates
    // before the ini entries are read, because it serves as their fallback. Left and top are read
    // separately, so one can come from the ini file and the other from the default.
    POINT corner{game.settings.leftInfoPanel == 1 ? 216 : GetSystemMetrics(SM_CXVSCROLL), 0};
    if (mainWindow)
        ClientToScreen(mainWindow, &corner);
    corner.x = qfCIniEntry(INI_WINDOW_INFO, (std::string(name) + "WindowPosLeft").c_str()).ReadInt(corner.x);
    corner.y = qfCIniEntry(INI_WINDOW_INFO, (std::string(name) + "WindowPosTop").c_str()).ReadInt(corner.y);
    return corner;
}

// The conditions are copied into working, and the pages edit that copy. The caller's record stays
// as it was until the caller takes the result itself.
VRHCWinInfoDialog::VRHCWinInfoDialog(qfCWindow* parent, VRHCGame& game, int modeless,
                                     const VictoryConditionRecord& source, int readOnly)
    : qfCModalOrModelessDialog(MAKEINTRESOURCEA(modeless == 1 ? IDD_WIN_INFO_WINDOW : IDD_WIN_INFO), parent, modeless,
                               nullptr),
      game(game), readOnly(readOnly), working(source)
{
}

// The condition controls are children of the page, the tabs and buttons children of the dialog.
// The split relies on the ids from WI_GROUP to WI_DRAW being one unbroken range that holds page
// controls, so a new page control needs an id inside it.
HWND VRHCWinInfoDialog::Item(int id) const
{
    if (id >= WI_GROUP && id <= WI_DRAW && page)
        return GetDlgItem(page->GetHandle(), id);
    return GetDlgItem(handle, id);
}

bool VRHCWinInfoDialog::Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
void VRHCWinInfoDialog::Check(int id, bool on)
{
    SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

int VRHCWinInfoDialog::OnInitDialog()
{
    if (modeless == 1) {
        // The client size is set first, so that the frame measured next already has its final
        // width and height, borders included, for the move.
        SetClientSize(handle, CLIENT_WIDTH, CLIENT_HEIGHT);
        RECT frame{};
        GetWindowRect(handle, &frame);
        const POINT corner = FloatingWindowCorner(game, OwnerHandle(parent), WINDOW_NAME);
        MoveInWorkArea(corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top, TRUE, WAF_WHOLE);
    } else {
        PlaceOnOwner(*this, CLIENT_WIDTH, CLIENT_HEIGHT);
    }
    HFONT big = game.GetFont(4);
    HFONT small = game.GetFont(6);
    // The page is a sibling lying over the tab control; WS_CLIPSIBLINGS keeps the tabs from
    // painting across it.
    HWND tabs = MakeControl(handle, WC_TABCONTROLA, "", TCS_MULTILINE | TCS_FOCUSNEVER | WS_CLIPSIBLINGS, 0, 0,
                            CLIENT_WIDTH, 242, WI_TABS, big);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        // The structure wants a writable pointer, but inserting an item does not change the text.
        item.pszText = const_cast<char*>(GetSideColorName(c));
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    }
    // The page must exist before its controls are made or looked up, since they use its window as
    // their parent.
    page = new VRHCCommandPage(this, WI_PAGE, {4, 44, 308, 190}, false);
    HWND panel = page->GetHandle();
    // The order of this table is also the tab order and the radio grouping. WS_GROUP starts a
    // group that lasts until the next control with that style, and automatic radio buttons clear
    // the others in their group. Moving a row or dropping the style would make unrelated choices
    // cancel each other.
    const struct {
        int id;
        const char* className;
        const char* text;
        DWORD style;
        int x, y, width, height;
    } controls[] = {
        {WI_GROUP, "Button", "勝利条件", BS_GROUPBOX, 0, 0, 308, 124},
        {WI_BUILDING, "Button", "建物勝利条件", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 16, 96, 14},
        {WI_BUILDING_ALL, "Button", "すべて", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 112, 16, 60, 14},
        {WI_BUILDING_ANY, "Button", "どれかひとつ", BS_AUTORADIOBUTTON, 172, 16, 96, 14},
        {WI_TROOP, "Button", "部隊勝利条件", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 16, 36, 96, 14},
        {WI_TROOP_ALL, "Button", "すべて", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 112, 36, 60, 14},
        {WI_TROOP_ANY, "Button", "どれかひとつ", BS_AUTORADIOBUTTON, 172, 36, 96, 14},
        {WI_TRANSPORT, "Button", "輸送勝利条件", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 16, 56, 96, 14},
        {WI_TRANSPORT_LABEL, "Static", "達成機数", SS_LEFT, 112, 56, 48, 12},
        {WI_TRANSPORT_UNIT, "Static", "%以上", SS_LEFT, 190, 56, 30, 12},
        {WI_COMBINE_ANY, "Button", "上記どれかひとつの条件を満たすと勝利となる。", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
         16, 92, 288, 12},
        {WI_COMBINE_ALL, "Button", "上記すべての条件を満たすと勝利となる。", BS_AUTORADIOBUTTON, 16, 106, 276, 12},
        {WI_TURN_OVER_GROUP, "Button", "ターンオーバー", BS_GROUPBOX | WS_GROUP, 0, 132, 308, 54},
        {WI_TURN_OVER_LABEL, "Static", "ターン制限を越えた場合", SS_LEFT, 16, 148, 132, 12},
        {WI_WIN, "Button", "勝利", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 32, 166, 48, 14},
        {WI_LOSE, "Button", "敗北", BS_AUTORADIOBUTTON, 80, 166, 48, 14},
        {WI_DRAW, "Button", "引分", BS_AUTORADIOBUTTON, 128, 166, 48, 14},
    };
    for (const auto& control : controls)
        MakeControl(panel, control.className, control.text, control.style, control.x, control.y, control.width,
                    control.height, control.id, small);
    HWND share = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT, 160, 53,
                                 30, 18, panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(WI_TRANSPORT_SHARE)),
                                 nullptr, nullptr);
    SendMessageA(share, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
    // Three characters are enough for 100. Values such as 0 or 999 and an empty field can still be
    // entered, so StorePage checks the range.
    SendMessageA(share, EM_LIMITTEXT, 3, 0);
    (new qfCEdit(page, WI_TRANSPORT_SHARE))->SetAllowedChars("0123456789");
    if (readOnly) {
        // The single button of a read-only view says OK but carries the cancel id, so it closes
        // without storing.
        MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 212, 248, 96, 24, WI_CANCEL, big);
    } else {
        MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 108, 248, 96, 24, WI_OK, big);
        MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 212, 248, 96, 24, WI_CANCEL, big);
    }
    // A previous tab of -1 means there is nothing to store yet: the controls are still blank and
    // would overwrite a country's conditions.
    LoadPage(selected, -1);
    SetWindowTextA(handle, readOnly ? "勝利条件確認" : "勝利条件設定");
    return 1;
}

// Switches to country c, first storing the page being left. On a refused value it goes back to the
// previous tab and returns false, with the user's entries still on screen.
bool VRHCWinInfoDialog::LoadPage(int c, int previous)
{
    if (c < 0 || c >= COUNTRY_COUNT)
        return false;
    // Raised to the top of the sibling order so that the tab control does not cover the page.
    SetWindowPos(page->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(page->GetHandle());
    // A read-only view writes nothing back, so leaving its tab never checks the page.
    if (previous >= 0 && !readOnly && !StorePage(previous)) {
        // The control has already moved to the new tab, so the selection is set back by hand.
        // Setting it by message sends no TCN_SELCHANGE, so this does not call LoadPage again.
        SendMessageA(Item(WI_TABS), TCM_SETCURSEL, static_cast<WPARAM>(previous), 0);
        selected = previous;
        return false;
    }
    selected = c;
    SendMessageA(Item(WI_TABS), TCM_SETCURSEL, static_cast<WPARAM>(c), 0);
    const VictoryConditionEntry& entry = working.entries[c];
    // In the building and troop fields 0 is off, 1 asks for all targets and 2 for any one. An
    // entry that is off still marks the "all" button, which is then the starting choice when the
    // box is ticked.
    Check(WI_BUILDING, entry.building != 0);
    Check(WI_BUILDING_ANY, entry.building == 2);
    Check(WI_BUILDING_ALL, entry.building != 2);
    Check(WI_TROOP, entry.troop != 0);
    Check(WI_TROOP_ANY, entry.troop == 2);
    Check(WI_TROOP_ALL, entry.troop != 2);
    Check(WI_TRANSPORT, entry.transportPercent != 0);
    // A stored 0 means the condition is off. The field then offers 100, which is not stored unless
    // the box is ticked.
    SetDlgItemInt(page->GetHandle(), WI_TRANSPORT_SHARE, entry.transportPercent ? entry.transportPercent : 100, FALSE);
    const bool all = (entry.modeBits & VICTORY_ALL_CONDITIONS) != 0;
    Check(WI_COMBINE_ALL, all);
    Check(WI_COMBINE_ANY, !all);
    Check(WI_WIN, entry.turnLimitOutcome == 1);
    Check(WI_LOSE, entry.turnLimitOutcome == 2);
    Check(WI_DRAW, entry.turnLimitOutcome == 0);
    if (readOnly || !InPlayAndAlive(game.countryTables.countries[c])) {
        DisablePage();
        return true;
    }
    // Setting a check by message sends no command, so the enable rules have to be run here by
    // hand. They use selected, which was set above.
    UpdateBuildingControls();
    UpdateTroopControls();
    UpdateTransportControls();
    UpdateCombinationControls();
    // A country shown earlier may have left these disabled through DisablePage, and no other rule
    // turns them on again.
    for (int id : {WI_TURN_OVER_LABEL, WI_WIN, WI_LOSE, WI_DRAW})
        EnableWindow(Item(id), TRUE);
    return true;
}

void VRHCWinInfoDialog::DisablePage()
{
    for (int id = WI_BUILDING; id <= WI_DRAW; ++id)
        if (id != WI_TURN_OVER_GROUP)
            EnableWindow(Item(id), FALSE);
    // Neither way of combining is shown as chosen on a page that cannot be edited.
    Check(WI_COMBINE_ANY, false);
    Check(WI_COMBINE_ALL, false);
}

// The box itself depends on whether the map offers such a target; its followers need that and the
// tick. An unavailable box is greyed with its tick left as it is.
void VRHCWinInfoDialog::UpdateConditionControls(int checkId, bool available, std::initializer_list<int> followers)
{
    EnableWindow(Item(checkId), available);
    const bool on = available && Checked(checkId);
    for (int id : followers)
        EnableWindow(Item(id), on);
}

void VRHCWinInfoDialog::UpdateBuildingControls()
{
    UpdateConditionControls(WI_BUILDING, IsBuildingConditionAvailable(game, selected),
                            {WI_BUILDING_ALL, WI_BUILDING_ANY});
}

void VRHCWinInfoDialog::UpdateTroopControls()
{
    UpdateConditionControls(WI_TROOP, IsTroopConditionAvailable(game, selected), {WI_TROOP_ALL, WI_TROOP_ANY});
}

void VRHCWinInfoDialog::UpdateTransportControls()
{
    UpdateConditionControls(WI_TRANSPORT, game.HasTransportTargetTroop(selected),
                            {WI_TRANSPORT_SHARE, WI_TRANSPORT_LABEL, WI_TRANSPORT_UNIT});
}

void VRHCWinInfoDialog::UpdateCombinationControls()
{
    const bool any = Checked(WI_BUILDING) || Checked(WI_TROOP) || Checked(WI_TRANSPORT);
    EnableWindow(Item(WI_COMBINE_ANY), any);
    EnableWindow(Item(WI_COMBINE_ALL), any);
    // With no condition ticked there is nothing to combine, so both buttons are cleared as well as
    // disabled. UpdateCombinationControls therefore needs calling after any change to the three
    // boxes.
    if (!any) {
        Check(WI_COMBINE_ANY, false);
        Check(WI_COMBINE_ALL, false);
    } else if (!Checked(WI_COMBINE_ANY) && !Checked(WI_COMBINE_ALL)) {
        // When a first condition is ticked again, the choice comes from the working entry, that
        // is, from the last stored state and not from a click made since.
        const bool all = (working.entries[selected].modeBits & VICTORY_ALL_CONDITIONS) != 0;
        Check(all ? WI_COMBINE_ALL : WI_COMBINE_ANY, true);
    }
}

// Copies the page into the working entry of country c. The one check that can fail comes before
// the first write, so a refused page leaves the entry unchanged.
bool VRHCWinInfoDialog::StorePage(int c)
{
    if (c < 0 || c >= COUNTRY_COUNT)
        return false;
    VictoryConditionEntry& entry = working.entries[c];
    int share = 0;
    if (Checked(WI_TRANSPORT)) {
        char text[16] = "";
        GetDlgItemTextA(page->GetHandle(), WI_TRANSPORT_SHARE, text, sizeof text);
        // An empty field converts to 0 and is refused by the same test as a typed 0. An unticked
        // box skips the test and stores 0, which means off.
        share = static_cast<int>(std::strtol(text, nullptr, 10));
        if (share <= 0 || share > 100) {
            ShowMessageBox(handle, "達成機数には1～100までを指定してください。", "注意", MB_OK);
            return false;
        }
    }
    entry.transportPercent = static_cast<uint8_t>(share);
    // The reverse of the coding in LoadPage: unticked gives 0, "all" gives 1, otherwise 2.
    entry.building = !Checked(WI_BUILDING) ? 0 : Checked(WI_BUILDING_ALL) ? 1 : 2;
    entry.troop = !Checked(WI_TROOP) ? 0 : Checked(WI_TROOP_ALL) ? 1 : 2;
    // Just the combination bit is changed; the other mode bits of the entry are carried over.
    entry.modeBits = static_cast<uint8_t>(Checked(WI_COMBINE_ALL) ? entry.modeBits | VICTORY_ALL_CONDITIONS
                                                                   : entry.modeBits & ~VICTORY_ALL_CONDITIONS);
    // Draw is the fallback, stored as 0 when neither win nor lose is marked.
    entry.turnLimitOutcome = Checked(WI_WIN) ? 1 : Checked(WI_LOSE) ? 2 : 0;
    return true;
}

int VRHCWinInfoDialog::UpdateData(bool save)
{
    if (!save)
        return 1;
    // Storing the shown page is enough, because the others were stored when their tabs were left.
    return StorePage(selected) ? 1 : 0;
}

// The modeless window asks its owner to close it. The request is posted, so the current handler
// returns before it is dealt with, and the value is dropped. The modal dialog ends with the value
// as its result.
void VRHCWinInfoDialog::CloseView(int value)
{
    if (modeless == 1)
        PostMessageA(OwnerHandle(parent), UM_MAIN_CLOSE_WIN_INFO, 0, 0);
    else
        End(value);
}

int VRHCWinInfoDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case WI_OK:
        // A refused page keeps the dialog open, so the user can correct the value after the
        // message.
        if (!readOnly && UpdateData(true))
            CloseView(1);
        return 1;
    case WI_CANCEL:
    case IDCANCEL:
        CloseView(0);
        return 1;
    // The check box has already toggled itself when its command arrives, so the update reads the
    // new state. The combination buttons follow, as they depend on all three boxes.
    case WI_BUILDING:
        UpdateBuildingControls();
        UpdateCombinationControls();
        return 1;
    case WI_TROOP:
        UpdateTroopControls();
        UpdateCombinationControls();
        return 1;
    case WI_TRANSPORT:
        UpdateTransportControls();
        UpdateCombinationControls();
        return 1;
    default:
        return 0;
    }
}

int VRHCWinInfoDialog::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->idFrom == WI_TABS && header->code == TCN_SELCHANGE) {
        // The notification comes after the change: the control reports the new tab while selected
        // still names the old one, which is what LoadPage needs in order to store the page being
        // left.
        const int shown = static_cast<int>(SendMessageA(Item(WI_TABS), TCM_GETCURSEL, 0, 0));
        if (shown != selected)
            LoadPage(shown, selected);
        return 1;
    }
    return 0;
}

int VRHCWinInfoDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // The place is saved while the window still exists, under the name that
        // FloatingWindowCorner reads back. The modal form is placed on its owner each time and
        // saves nothing.
        if (modeless == 1)
            SavePlacement(WINDOW_NAME);
        return 0;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        CloseView(0);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on a child control does not reach the dialog as WM_RBUTTONDOWN but through
        // this notice. The close is posted so that the child can finish handling its click first.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN)
            PostMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    default:
        return HandlePageWindowMessage(*this, message) ? 1 : 0;
    }
}

// Runs the dialog modally on a copy of the settings and writes them back just for a result of 1.
// After a cancel the caller's array is unchanged, even if tabs were edited and left in the
// meantime.
bool RunWinInfoDialog(qfCWindow* parent, VRHCGame& game, VictoryConditionEntry (&settings)[COUNTRY_COUNT],
                      bool readOnly)
{
    VictoryConditionRecord record{};
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        record.entries[c] = settings[c];
    VRHCWinInfoDialog dialog(parent, game, 0, record, readOnly ? 1 : 0);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return false;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        settings[c] = dialog.GetWorking().entries[c];
    return true;
}
