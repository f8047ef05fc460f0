// The my-unit roster dialog: its lists, filters, orders, summary panel and commands, and the overwrite
// question.
#include "my_unit_regist_dialog.h"
#include "app.h"
#include "catalogue_records.h"
#include "dialog_helpers.h"
#include "dc.h"
#include "dialog_pictures.h"
#include "game.h"
#include "interface_graphics.h"
#include "list_scrolling.h"
#include "message_box.h"
#include "names.h"
#include "resource.h"
#include "skin_button.h"
#include "troop.h"
#include "troop_info_dialog.h"
#include "troop_ordering.h"
#include "work_area.h"
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Runs a modal window that shows returning troops beside the stored roster, or the roster alone
// for confirmation, and a small question shown before an entry is overwritten. The registration
// object holds the lines; shown[list] holds positions into them after filtering and sorting, and a
// list-box row is an index into shown, so a row must pass through shown and LineOf to reach its
// unit. Rebuild refills shown and the box, while Order only rearranges shown. Commands change the
// registration first, then refresh the lists, buttons and summary. Fixed content is painted into
// the background bitmap, which the paint messages copy to the window.
constexpr int FONT_12 = 6;
constexpr int LINE_WIDTH = 308;
constexpr int LINE_HEIGHT = 18;
constexpr int LIST_HEIGHT = 360;
// LIST_HEIGHT / LINE_HEIGHT: 360 / 18 = 20 whole lines. The three have to change together.
constexpr int VISIBLE_LINES = 20;
constexpr int LAYERS = 6;
constexpr int WEAPON_TYPES = 57;
constexpr int OVERWRITE = 1021;
constexpr int KEEP = 1020;
constexpr COLORREF WHITE = RGB(255, 255, 255);

// The values are also the offsets of the header buttons from the first order id, so OnCommand
// passes id minus that base straight on as the key. A new key needs a button, an x position and a
// higher MUR_ORDERS.
enum OrderKey { OK_TYPE, OK_RANK, OK_NAME, OK_VALUE };

// The search ends at size, so a name that fills its field without a terminator is not read past
// its end.
std::string Bounded(const char* text, size_t size)
{
    return std::string(text, std::find(text, text + size, '\0'));
}

// What a line shows and sorts by: its troop (returning lines) or its stored entry (roster lines).
struct LineFacts {
    // While this is false the other fields keep their defaults; such a line sorts last and is
    // drawn as bare background.
    bool exists = false;
    const WeaponRecord* weapon = nullptr;
    int rank = 0;
    std::string name;
    int64_t value = 0;
    // Tie-break for the type, rank and value orders.
    int number = 0;
    int iconRow = 0;   // category.bmp row: country + 1 for a troop, 0 for an entry
};

// Facts are gathered anew on each call and not cached, so sorting and drawing follow the game's
// current records. A line whose unit has gone gives empty facts instead of an error.
LineFacts FactsOf(VRHCGame& game, const MyUnitLineRecord& line, bool roster)
{
    LineFacts facts;
    if (roster) {
        const MyUnitRecord* entry = game.GetMyUnit(line.entry);
        if (!entry || entry->state == 0)
            return facts;
        facts.exists = true;
        facts.weapon = game.GetWeapon(entry->weaponId);
        facts.rank = GetExperienceRank(entry->experience);
        facts.name = Bounded(entry->name, sizeof entry->name);
        facts.value = entry->GetValue();
        facts.number = entry->lastField;
        return facts;
    }
    // The slot is tested against the country's present troop count before GetTroop is asked for
    // it.
    const TroopRecord* troop = line.slot >= 0 && line.slot < game.GetTroopCount(line.country)
                                   ? game.GetTroop(line.country, line.slot) : nullptr;
    if (!troop || troop->GetStatus() == 0)
        return facts;
    facts.exists = true;
    facts.weapon = game.GetWeapon(troop->weaponId);
    facts.rank = GetTroopRank(game, line.country, line.slot);
    facts.name = Bounded(troop->name, sizeof troop->name);
    // Widened to 64 bits at the first factor so the whole product is, and divided last: 120
    // percent, 10 members and a price of 50 give 120 * 10 * 50 / 100 = 600. Without a weapon there
    // is no price, so the value is 0.
    facts.value = facts.weapon ? static_cast<int64_t>(GetRankValuePercent(facts.rank)) * troop->GetMemberCount() *
                                     facts.weapon->price / 100
                               : 0;
    facts.number = troop->troopNumber;
    facts.iconRow = line.country + 1;
    return facts;
}

// Missing units go last and two missing ones compare equal, which keeps the order consistent for
// the sort. Names return straight from the comparison, so equal names get no tie-break by number.
bool FactsLess(const LineFacts& a, const LineFacts& b, int key)
{
    if (a.exists != b.exists)
        return a.exists;
    if (!a.exists)
        return false;
    int64_t left = 0;
    int64_t right = 0;
    switch (key) {
    case OK_TYPE:
        left = a.weapon ? a.weapon->weaponType : 0;
        right = b.weapon ? b.weapon->weaponType : 0;
        break;
    case OK_RANK: left = a.rank; right = b.rank; break;
    case OK_NAME: return CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, a.name.c_str(), -1, b.name.c_str(), -1) == CSTR_LESS_THAN;
    default: left = a.value; right = b.value; break;
    }
    if (left != right)
        return left < right;
    return a.number < b.number;
}

// A sheet that is absent or did not load leaves the icon out; the rest of the line is still drawn.
void Blit(HDC target, int x, int y, const qfCBitmap* sheet, int sourceX, int sourceY, int width, int height)
{
    if (sheet && !sheet->IsEmpty())
        CopyPicture(sheet->GetHandle(), target, x, y, sourceX, sourceY, width, height);
}

// DT_NOPREFIX matters for unit names: without it an ampersand would vanish and underline the next
// letter.
void Text(HDC dc, const std::string& text, RECT box, UINT align)
{
    DrawTextA(dc, text.c_str(), -1, &box, align | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
}

std::string Format(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// ---- the lists ----

VRHCRosterLineListBox::VRHCRosterLineListBox(VRHCMyUnitRegistDialog* dialog, int id, bool roster)
    : qfCListBox(dialog, id,
                 WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                     LBS_DISABLENOSCROLL | LBS_EXTENDEDSEL),
      dialog(dialog), roster(roster)
{
}

// The dialog draws, because it holds the pictures, the shown order and the registration that a
// line needs.
void VRHCRosterLineListBox::OnDrawItem(DRAWITEMSTRUCT* item)
{
    dialog->DrawLine(item, roster);
}

// A line's background is cut from the window picture at the line's own place, so pixels moved by
// scrolling would no longer match their surroundings. The whole list is therefore redrawn when its
// lines scroll.
int VRHCRosterLineListBox::OnMessage(WindowMessageRecord& message)
{
    if (ScrollsListLines(message))
        InvalidateRect(handle, nullptr, FALSE);
    return qfCListBox::OnMessage(message);
}

VRHCReturningTroopListBox::VRHCReturningTroopListBox(VRHCMyUnitRegistDialog* dialog)
    : VRHCRosterLineListBox(dialog, MUR_RETURNING, false)
{
}

VRHCMyUnitListBox::VRHCMyUnitListBox(VRHCMyUnitRegistDialog* dialog) : VRHCRosterLineListBox(dialog, MUR_ROSTER, true) {}

// ---- the dialog ----

VRHCMyUnitRegistDialog::VRHCMyUnitRegistDialog(qfCWindow* parent, VRHCGame& game, int mode, LocalClock clock)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MY_UNIT), parent, nullptr), game(game),
      mode(mode == MUR_CONFIRMATION ? MUR_CONFIRMATION : MUR_REGISTRATION), registration(game, std::move(clock))
{
    // Loaded for both modes; OnInitDialog replaces it with the confirmation picture when needed. A
    // mode other than MUR_CONFIRMATION has already been turned into registration above.
    LoadDialogPicture(background, "regist_bg.bmp");
    LoadDialogPicture(buttons, "edit_btn.bmp");
}

// The x of the list inside the background picture, which is also its x in the window. It has to
// agree with the CreateAt calls in OnInitDialog, or the line backgrounds would be cut from the
// wrong place.
int VRHCMyUnitRegistDialog::ListBackgroundX(bool roster) const
{
    return roster && mode == MUR_REGISTRATION ? 372 : 12;
}

// The matching y: with it, DrawLine and FillBelowLines turn a y inside the list into a y in the
// picture.
int VRHCMyUnitRegistDialog::ListTop(bool roster) const
{
    return roster && mode == MUR_CONFIRMATION ? 200 : 136;
}

// The order matters: the registration is opened and the country chosen before the lists are
// filled, and the controls exist before Rebuild and UpdateButtons address them. The window is
// shown last, already complete.
int VRHCMyUnitRegistDialog::OnInitDialog()
{
    const bool confirming = mode == MUR_CONFIRMATION;
    if (confirming) {
        LoadDialogPicture(background, "regist_bg2.bmp");
        LoadDialogPicture(clean, "regist_bg2.bmp");
        registration.OpenForConfirmation();
    } else {
        LoadDialogPicture(clean, "regist_bg.bmp");
        // When the registration cannot be opened, the dialog ends with 0 before a control is made.
        if (!registration.OpenForRegistration()) {
            End(0);
            return 1;
        }
        country = registration.FirstEligibleCountry();
    }
    SetWindowTextA(handle, confirming ? "マイ部隊確認" : "マイ部隊登録");
    PlaceOnOwner(*this, confirming ? 472 : 744, confirming ? 572 : 544);

    // Button ids run from the base by country number, so OnCommand gets the country back by
    // subtraction. Countries that are not eligible keep a disabled button.
    if (!confirming)
        for (int k = 0; k < COUNTRY_COUNT; ++k) {
            new VRHCEditSmallButton(this, k, MUR_COUNTRY_FIRST + k, 112 + 20 * k, 8);
            EnableWindow(GetDlgItem(handle, MUR_COUNTRY_FIRST + k), registration.IsEligible(k));
        }
    HWND combo = MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
                             confirming ? 280 : 92, confirming ? 12 : 32, 180, 160, MUR_TYPE, game.GetFont(FONT_12));
    SetWindowLongA(combo, GWL_EXSTYLE, GetWindowLongA(combo, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Item data 0 means no type filter. The types below are stored as type + 1, so type 0 becomes
    // 1 and cannot be mistaken for it.
    SendMessageA(combo, CB_SETITEMDATA, SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("全兵器タイプ")), 0);
    for (int type = 0; type < WEAPON_TYPES; ++type) {
        // Types skipped here make the combo index differ from the type number, which is why the
        // filter is read from the item data and not from the index.
        if (type == 34 || type == HEADQUARTERS_WEAPON_TYPE || !IsWeaponTypeListed(type))
            continue;
        const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetWeaponTypeName(type)));
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), type + 1);
    }
    // Selecting by message sends no CBN_SELCHANGE, so this does not start a Rebuild before the
    // lists exist.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    for (int k = 0; k < LAYERS; ++k) {
        new VRHCEditCommandButton2(this, k, MUR_LAYER_FIRST + k, confirming ? 60 + 44 * k : 8 + 44 * k,
                                   confirming ? 126 : 60);
        // The layer buttons start pressed; from then on OnCommand sets each one from its bit in
        // layerBits.
        SendMessageA(GetDlgItem(handle, MUR_LAYER_FIRST + k), BM_SETSTATE, TRUE, 0);
    }
    // The scroll bar's width is added so that the full 308 pixels of a line stay visible beside
    // it. LBS_DISABLENOSCROLL keeps the bar in place even for a short list.
    const int listWidth = LINE_WIDTH + GetSystemMetrics(SM_CXVSCROLL);
    if (!confirming) {
        const int x[MUR_ORDERS] = {12, 44, 76, 276};
        for (int k = 0; k < MUR_ORDERS; ++k)
            new VRHCEditCommandButton2(this, 13 + k, MUR_RETURNING_ORDER_FIRST + k, x[k], 116);
        // Made in registration mode only. Code that uses lists[0] therefore has to test the
        // pointer or the mode first.
        lists[0] = new VRHCReturningTroopListBox(this);
        lists[0]->CreateAt({12, 136, listWidth, LIST_HEIGHT});
    }
    const int rosterX[MUR_ORDERS] = {confirming ? 12 : 372, confirming ? 44 : 404, confirming ? 76 : 436,
                                     confirming ? 276 : 636};
    for (int k = 0; k < MUR_ORDERS; ++k)
        new VRHCEditCommandButton2(this, 13 + k, MUR_ROSTER_ORDER_FIRST + k, rosterX[k], confirming ? 180 : 116);
    lists[1] = new VRHCMyUnitListBox(this);
    lists[1]->CreateAt({confirming ? 12 : 372, ListTop(true), listWidth, LIST_HEIGHT});
    for (VRHCRosterLineListBox* list : lists)
        if (list)
            SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, LINE_HEIGHT);
    if (!confirming) {
        new VRHCEditCommandButton2(this, 6, MUR_REGISTER, 120, 504);
        new VRHCEditCommandButton2(this, 12, MUR_DETAILS, 296, 504);
        new VRHCEditCommandButton2(this, 7, MUR_TAKE_BACK, 408, 504);
        new VRHCEditCommandButton2(this, 9, MUR_SAVE, 520, 504);
        new VRHCEditCommandButton2(this, 10, MUR_CLOSE, 632, 504);
        SendMessageA(GetDlgItem(handle, MUR_COUNTRY_FIRST + country), BM_SETSTATE, TRUE, 0);
    } else {
        new VRHCEditCommandButton2(this, 12, MUR_DETAILS, 364, 488);
        new VRHCEditCommandButton2(this, 11, MUR_CLOSE, 364, 528);
    }
    for (int list = 0; list < 2; ++list) {
        if (!lists[list])
            continue;
        // Set before Rebuild, which sorts by this key. The header button is pressed to match.
        pushed[list] = OK_TYPE;
        SendMessageA(GetDlgItem(handle, (list ? MUR_ROSTER_ORDER_FIRST : MUR_RETURNING_ORDER_FIRST)), BM_SETSTATE, TRUE, 0);
        Rebuild(list);
    }
    PaintSummary();
    UpdateButtons();
    BringWindowToTop(handle);
    ShowWindow(handle, SW_SHOW);
    return 1;
}

// Returns null for a position outside the lines. The pointer leads into the registration's own
// vector, so use it at once and do not hold it across a change to the lines. For the returning
// list, a position has meaning only together with the current country.
const MyUnitLineRecord* VRHCMyUnitRegistDialog::LineOf(bool roster, int position) const
{
    const std::vector<MyUnitLineRecord>& source = roster ? registration.Roster() : registration.Returning(country);
    return position >= 0 && static_cast<size_t>(position) < source.size() ? &source[static_cast<size_t>(position)]
                                                                            : nullptr;
}

// Sorts positions, not the lines themselves, so the registration keeps its own order. Positions
// without a line go to the end.
void VRHCMyUnitRegistDialog::SortShown(int list, int key)
{
    std::vector<int32_t> ids(shown[list].begin(), shown[list].end());
    SelectionSortIds(ids, [this, list, key](const int32_t* a, const int32_t* b) {
        const MyUnitLineRecord* left = LineOf(list == 1, *a);
        const MyUnitLineRecord* right = LineOf(list == 1, *b);
        if (!left || !right)
            return left != nullptr;
        return FactsLess(FactsOf(game, *left, list == 1), FactsOf(game, *right, list == 1), key);
    });
    shown[list].assign(ids.begin(), ids.end());
}

// Filters, sorts and refills one list; a list that was not made is passed over. Emptying the box
// drops the selection, so callers refresh the buttons afterwards. A reversed order is not
// remembered: the list comes back ascending by its pushed key.
void VRHCMyUnitRegistDialog::Rebuild(int list)
{
    if (!lists[list])
        return;
    const bool roster = list == 1;
    const size_t count = roster ? registration.Roster().size() : registration.Returning(country).size();
    shown[list].clear();
    for (size_t position = 0; position < count; ++position) {
        const LineFacts facts = FactsOf(game, *LineOf(roster, static_cast<int>(position)), roster);
        const int layer = facts.weapon ? facts.weapon->GetLayer() : -1;
        // A missing unit or weapon has layer -1 and is dropped here. For the rest, layer 2 is
        // shown only while bit 4 of layerBits is set.
        if (layer < 0 || layer >= LAYERS || !(layerBits & (1 << layer)))
            continue;
        // typeFilter holds type + 1, so a filter of 1 lets through weapon type 0 only.
        if (typeFilter != 0 && (!facts.weapon || facts.weapon->weaponType + 1 != typeFilter))
            continue;
        shown[list].push_back(static_cast<int>(position));
    }
    SortShown(list, pushed[list]);
    HWND box = lists[list]->GetHandle();
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    // The box needs only the right number of rows: DrawLine goes by the row index and ignores the
    // number stored here.
    for (size_t i = 0; i < shown[list].size(); ++i)
        SendMessageA(box, LB_ADDSTRING, 0, static_cast<LPARAM>(i + 1));
    InvalidateRect(box, nullptr, TRUE);
}

// The pushed key again flips the present order without comparing; another key sorts ascending and
// becomes the pushed one.
void VRHCMyUnitRegistDialog::Order(int list, int key)
{
    if (!lists[list] || key < 0 || key >= MUR_ORDERS)
        return;
    const int first = list ? MUR_ROSTER_ORDER_FIRST : MUR_RETURNING_ORDER_FIRST;
    if (key == pushed[list]) {
        std::reverse(shown[list].begin(), shown[list].end());
    } else {
        pushed[list] = key;
        // Presses the chosen header and releases the others, so they act as one group.
        for (int k = 0; k < MUR_ORDERS; ++k)
            SendMessageA(GetDlgItem(handle, first + k), BM_SETSTATE, k == key, 0);
        SortShown(list, key);
    }
    HWND box = lists[list]->GetHandle();
    // The selection belongs to rows, which now stand for other units, so it is cleared.
    // UpdateButtons then turns off the commands that needed it.
    SendMessageA(box, LB_SETSEL, FALSE, -1);
    InvalidateRect(box, nullptr, TRUE);
    UpdateButtons();
}

// Turns selected rows into positions that the registration understands: with shown = {4, 0, 7} and
// rows 0 and 2 selected, the result is {4, 7}. It is in shown order, and empty when the list is
// missing or nothing is selected.
std::vector<int> VRHCMyUnitRegistDialog::SelectedPositions(int list) const
{
    std::vector<int> positions;
    if (!lists[list])
        return positions;
    HWND box = lists[list]->GetHandle();
    const LRESULT count = SendMessageA(box, LB_GETSELCOUNT, 0, 0);
    // Also covers LB_ERR, which is negative and must not become a vector size.
    if (count <= 0)
        return positions;
    std::vector<int> rows(static_cast<size_t>(count));
    const LRESULT got = SendMessageA(box, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
    for (LRESULT i = 0; i < got; ++i) {
        const int row = rows[static_cast<size_t>(i)];
        if (row >= 0 && static_cast<size_t>(row) < shown[list].size())
            positions.push_back(shown[list][static_cast<size_t>(row)]);
    }
    return positions;
}

// Only the returning list depends on the country, so the roster keeps its order and selection.
// Choosing the current country again does nothing.
void VRHCMyUnitRegistDialog::SelectCountry(int next)
{
    if (mode != MUR_REGISTRATION || !registration.IsEligible(next) || next == country)
        return;
    // The old button is released before country changes, since its id is computed from country.
    SendMessageA(GetDlgItem(handle, MUR_COUNTRY_FIRST + country), BM_SETSTATE, FALSE, 0);
    country = next;
    SendMessageA(GetDlgItem(handle, MUR_COUNTRY_FIRST + country), BM_SETSTATE, TRUE, 0);
    Rebuild(0);
    UpdateButtons();
    PaintSummary();
}

// The registration does the work and calls back when an entry would be overwritten; the lambda
// then blocks on the question, and only a result of 1 lets the overwrite go ahead. Callers refresh
// the buttons and the summary.
void VRHCMyUnitRegistDialog::Register()
{
    if (mode != MUR_REGISTRATION)
        return;
    registration.Register(country, SelectedPositions(0), [this](const TroopRecord& troop, const MyUnitRecord& entry) {
        VRHCMyUnitOverwriteDialog question(this, game, troop, entry, country);
        question.ShowModal();
        return question.GetResult() == 1;
    });
    // The returning lines only change colour, so a repaint is enough and keeps their order and
    // selection. The roster may have gained lines and is rebuilt.
    InvalidateRect(lists[0]->GetHandle(), nullptr, TRUE);
    Rebuild(1);
}

// The counterpart of Register for the selected roster lines, with a plain message box to answer
// the registration's questions. The returning list is repainted because its lines are coloured by
// their registered mark.
void VRHCMyUnitRegistDialog::TakeBack()
{
    if (mode != MUR_REGISTRATION)
        return;
    registration.TakeBack(SelectedPositions(1), [this](const std::string& text) {
        return ShowMessageBox(handle, text.c_str(), "確認", MB_YESNO) == IDYES;
    });
    InvalidateRect(lists[0]->GetHandle(), nullptr, TRUE);
    Rebuild(1);
}

void VRHCMyUnitRegistDialog::Save()
{
    // The mode is tested first, so the question does not appear in confirmation mode.
    if (mode != MUR_REGISTRATION ||
        ShowMessageBox(handle, "マイ部隊を保存します。\nよろしいですか？", "確認", MB_YESNO) != IDYES)
        return;
    if (!registration.Save())
        ShowMessageBox(handle, "マイ部隊を保存できませんでした。", "エラー", MB_OK);
}

// Works on the list whose selection changed last. The window opens on the first selected unit and
// receives the ids of the whole shown list, so its order and filters carry over.
void VRHCMyUnitRegistDialog::ShowDetails()
{
    if (active < 0)
        return;
    const std::vector<int> selected = SelectedPositions(active);
    if (selected.empty())
        return;
    const bool roster = active == 1;
    // Roster lines are identified by entry number and returning lines by troop slot; the last
    // argument below tells the window which kind it has.
    std::vector<int> ids;
    for (int position : shown[active])
        ids.push_back(roster ? LineOf(true, position)->entry : LineOf(false, position)->slot);
    const MyUnitLineRecord* line = LineOf(roster, selected.front());
    VRHCTroopInfoDialog details(this, game, roster ? 8 : country, roster ? line->entry : line->slot, roster);
    details.SetList(ids);
    details.ShowModal();
}

// Leaving takes a confirmation, and a second question if there are unsaved changes. Answering no
// to that one still closes and drops the changes; only a refusal of the first question or a failed
// save keeps the dialog open.
void VRHCMyUnitRegistDialog::Close()
{
    const char* question = mode == MUR_CONFIRMATION ? "マイ部隊確認を終了します。\nよろしいですか？"
                                                    : "マイ部隊登録を終了します。\nよろしいですか？";
    if (ShowMessageBox(handle, question, "確認", MB_YESNO) != IDYES)
        return;
    bool save = false;
    if (registration.IsDirty())
        save = ShowMessageBox(handle, "マイ部隊を保存しないで終了しようとしています。\n保存しますか？", "確認",
                              MB_YESNO) == IDYES;
    if (save && !registration.Save()) {
        ShowMessageBox(handle, "マイ部隊を保存できませんでした。", "エラー", MB_OK);
        return;   // the unsaved roster stays open rather than being dropped
    }
    // Reached once saving has been settled above, by a successful save, a refusal or nothing to
    // save.
    registration.Close(false);
    End(1);
}

// Has to run after anything that alters a selection, the lines or the dirty state, because the
// buttons do not follow these by themselves. In confirmation mode only the details button is
// handled.
void VRHCMyUnitRegistDialog::UpdateButtons()
{
    auto enable = [this](int id, bool on) {
        if (HWND button = GetDlgItem(handle, id))
            EnableWindow(button, on);
    };
    // active is negative until a list reports a selection, and then no list is asked.
    const std::vector<int> activeSelection = active >= 0 ? SelectedPositions(active) : std::vector<int>{};
    enable(MUR_DETAILS, !activeSelection.empty());
    if (mode != MUR_REGISTRATION)
        return;
    enable(MUR_REGISTER, registration.CanRegister(country, SelectedPositions(0)));
    enable(MUR_TAKE_BACK, !SelectedPositions(1).empty());
    enable(MUR_SAVE, registration.IsDirty());
}

// Totals cover the whole roster, whatever the layer and type filters hide. They are drawn into the
// background bitmap, so later repaints of the window bring them back without another count.
void VRHCMyUnitRegistDialog::PaintSummary()
{
    int count = 0;
    int byLayer[LAYERS] = {};
    int64_t value = 0;
    int64_t valueByLayer[LAYERS] = {};
    for (const MyUnitLineRecord& line : registration.Roster()) {
        const MyUnitRecord* entry = game.GetMyUnit(line.entry);
        if (!entry || entry->state == 0)
            continue;
        const WeaponRecord* weapon = game.GetWeapon(entry->weaponId);
        const int layer = weapon ? weapon->GetLayer() : -1;
        ++count;
        value += entry->GetValue();
        // A unit without a usable layer counts in the totals but in no layer column, so the
        // columns can add up to less than the total.
        if (layer >= 0 && layer < LAYERS) {
            ++byLayer[layer];
            valueByLayer[layer] += entry->GetValue();
        }
    }
    const bool confirming = mode == MUR_CONFIRMATION;
    const RECT panel = confirming ? RECT{68, 57, 460, 103} : RECT{344, 37, 736, 83};
    if (background.IsEmpty())
        return;
    qfCMemoryDC memory(nullptr);
    const HDC dc = memory.GetHandle();
    HGDIOBJ oldBitmap = SelectObject(dc, background.GetHandle());
    // Restores the empty panel first; without it the new figures would be drawn over the old ones.
    if (!clean.IsEmpty())
        CopyPicture(clean, dc, panel.left, panel.top, panel.left, panel.top, panel.right - panel.left,
                    panel.bottom - panel.top);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, WHITE);
    const int y0 = confirming ? 32 : 0;
    // Column 0 is the total and columns 1 to 6 are layers 0 to 5, hence k - 1. Columns are 56
    // pixels apart: in registration mode k = 2 starts at 378 + 112 = 490.
    for (int k = 0; k < 7; ++k) {
        const int x = (confirming ? 102 : 378) + 56 * k;
        char text[32];
        if (k == 0)
            std::snprintf(text, sizeof text, "%3d/%d", count, game.GetMyUnitCapacity());
        else
            std::snprintf(text, sizeof text, "%3d", byLayer[k - 1]);
        Text(dc, text, k == 0 ? RECT{x - 18, y0 + 42, x + 18, y0 + 54} : RECT{x, y0 + 42, x + 18, y0 + 54}, DT_RIGHT);
        Text(dc, Format("%8lld", static_cast<long long>(k == 0 ? value : valueByLayer[k - 1])),
             RECT{x - 30, y0 + 66, x + 18, y0 + 78}, DT_RIGHT);
    }
    SelectObject(dc, oldFont);
    // The bitmap must leave this DC, because GDI lets a bitmap be selected into only one memory DC
    // at a time and painting uses it again.
    SelectObject(dc, oldBitmap);
    InvalidateRect(handle, &panel, FALSE);
}

// The line is composed in an off-screen bitmap and copied over in one step, so it does not flicker
// while its parts are drawn.
void VRHCMyUnitRegistDialog::DrawLine(DRAWITEMSTRUCT* item, bool roster)
{
    // An item id of -1 is what an empty list box sends to have its focus drawn; there is no line
    // behind it.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    const int list = roster ? 1 : 0;
    const int row = static_cast<int>(item->itemID);
    HDC dc = CreateCompatibleDC(item->hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, LINE_WIDTH, LINE_HEIGHT);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const int top = item->rcItem.top;
    // A selected line takes its background from a strip in the button sheet. Otherwise it is cut
    // from the window picture: in registration mode the roster line at y 36 comes from (372, 136 +
    // 36 = 172).
    if (item->itemState & ODS_SELECTED)
        CopyPicture(buttons, dc, 0, 0, 0, 428, LINE_WIDTH, LINE_HEIGHT);
    else
        CopyPicture(background, dc, 0, 0, ListBackgroundX(roster), top + ListTop(roster), LINE_WIDTH, LINE_HEIGHT);
    // A row beyond shown has no line, and then just the background is copied out.
    const MyUnitLineRecord* line =
        row >= 0 && static_cast<size_t>(row) < shown[list].size() ? LineOf(roster, shown[list][static_cast<size_t>(row)])
                                                                     : nullptr;
    const LineFacts facts = line ? FactsOf(game, *line, roster) : LineFacts{};
    if (facts.exists) {
        HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
        SetBkMode(dc, TRANSPARENT);
        // Registered lines are cyan in the roster and grey among the returning troops; the rest
        // are white.
        SetTextColor(dc, line->registered ? (roster ? RGB(0, 255, 255) : RGB(128, 128, 128)) : WHITE);
        if (facts.weapon)
            Blit(dc, 8, 1, game.GetInterfaceBitmap(IB_CATEGORY), 16 * facts.weapon->GetWeaponTypeWithForm(true),
                 16 * facts.iconRow, 16, 16);
        // Ranks run from right to left in the sheet: rank 20 is at x 0 and rank 0 at x 320.
        Blit(dc, 40, 1, game.GetInterfaceBitmap(IB_INFO_BUTTONS), (20 - facts.rank) * 16, 54, 16, 16);
        Text(dc, facts.name, RECT{66, 3, 266, 15}, DT_LEFT);
        Text(dc, Format("%6lld", static_cast<long long>(facts.value)), RECT{266, 3, 310, 15}, DT_LEFT);
        SelectObject(dc, oldFont);
    }
    BitBlt(item->hDC, item->rcItem.left, top, LINE_WIDTH, LINE_HEIGHT, dc, 0, 0, SRCCOPY);
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Paints the part of the list below its last line, which no item drawing covers. With 3 lines in
// registration mode it starts at 54 in the list and 136 + 54 = 190 in the picture, and is 496 -
// 190 = 306 high, the space of 17 lines. A full list has no such part.
void VRHCMyUnitRegistDialog::FillBelowLines(HDC dc, bool roster)
{
    const int list = roster ? 1 : 0;
    const int lines = static_cast<int>(shown[list].size());
    if (lines >= VISIBLE_LINES)
        return;
    // The bottom edge of the list, ListTop plus LIST_HEIGHT: 200 + 360 or 136 + 360.
    const int bottom = roster && mode == MUR_CONFIRMATION ? 560 : 496;
    const int from = lines * LINE_HEIGHT + ListTop(roster);
    CopyPicture(background, dc, 0, lines * LINE_HEIGHT, ListBackgroundX(roster), from, LINE_WIDTH, bottom - from);
}

// Ids that form a range are handled first and turned into an index by subtracting the base; single
// ids follow in the switch. What is not handled here goes to the base class.
int VRHCMyUnitRegistDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    if (id >= MUR_COUNTRY_FIRST && id < MUR_COUNTRY_FIRST + COUNTRY_COUNT) {
        SelectCountry(id - MUR_COUNTRY_FIRST);
        return 1;
    }
    if (id >= MUR_LAYER_FIRST && id < MUR_LAYER_FIRST + LAYERS) {
        // Toggles one layer and sets the button from the new bit, so the two cannot drift apart.
        // The filter applies to both lists, and Rebuild skips the one that confirmation mode
        // lacks.
        layerBits ^= 1 << (id - MUR_LAYER_FIRST);
        SendMessageA(GetDlgItem(handle, id), BM_SETSTATE, (layerBits >> (id - MUR_LAYER_FIRST)) & 1, 0);
        Rebuild(0);
        Rebuild(1);
        UpdateButtons();
        PaintSummary();
        return 1;
    }
    if (id >= MUR_RETURNING_ORDER_FIRST && id < MUR_RETURNING_ORDER_FIRST + MUR_ORDERS) {
        Order(0, id - MUR_RETURNING_ORDER_FIRST);
        return 1;
    }
    if (id >= MUR_ROSTER_ORDER_FIRST && id < MUR_ROSTER_ORDER_FIRST + MUR_ORDERS) {
        Order(1, id - MUR_ROSTER_ORDER_FIRST);
        return 1;
    }
    switch (id) {
    case MUR_TYPE:
        if (code == CBN_SELCHANGE) {
            HWND combo = GetDlgItem(handle, MUR_TYPE);
            const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
            // No selection counts as 0, which shows all types.
            typeFilter = at == CB_ERR ? 0 : static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
            Rebuild(0);
            Rebuild(1);
            UpdateButtons();
            PaintSummary();
        }
        return 1;
    case MUR_RETURNING:
    case MUR_ROSTER:
        if (code == LBN_SELCHANGE) {
            active = id == MUR_ROSTER ? 1 : 0;
            UpdateButtons();
        } else if (code == LBN_DBLCLK) {
            // A double click does the same as the list's command button. In confirmation mode it
            // changes nothing, as both methods return at once there.
            id == MUR_ROSTER ? TakeBack() : Register();
            UpdateButtons();
            PaintSummary();
        }
        return 1;
    case MUR_REGISTER:
    case MUR_TAKE_BACK:
    case MUR_SAVE:
        id == MUR_REGISTER ? Register() : id == MUR_TAKE_BACK ? TakeBack() : Save();
        UpdateButtons();
        PaintSummary();
        return 1;
    case MUR_DETAILS: ShowDetails(); return 1;
    case MUR_CLOSE:
    // Escape arrives as IDCANCEL and so goes through the same questions as the close button.
    case IDCANCEL: Close(); return 1;
    default: return qfCModalDialog::OnCommand(message, id, code);
    }
}

int VRHCMyUnitRegistDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE: Close(); return 1;
    case WM_PAINT:
    case WM_ERASEBKGND: return PaintFromPicture(handle, background, message);
    case WM_NCHITTEST: {
        // The coordinates are read as signed, because screen positions are negative on a monitor
        // to the left of or above the main one.
        POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
        POINT clientTop{0, 0};
        ClientToScreen(handle, &clientTop);
        // Above the client area lies the title bar, which is left to the default handling so that
        // its buttons keep working.
        if (at.y < clientTop.y)
            return 0;
        // The body drags the dialog; its controls get their own hit tests.
        message.result = HTCAPTION;
        // A dialog procedure's return value only says that the message was handled; Windows takes
        // the hit code from DWLP_MSGRESULT.
        SetWindowLongA(handle, DWLP_MSGRESULT, HTCAPTION);
        return 1;
    }
    // Sent before a list is painted and used here as the moment to fill the area below its lines,
    // with the list's own DC in wParam.
    case WM_CTLCOLORLISTBOX: {
        HWND box = reinterpret_cast<HWND>(message.lParam);
        for (int list = 0; list < 2; ++list) {
            if (!lists[list] || lists[list]->GetHandle() != box)
                continue;
            FillBelowLines(reinterpret_cast<HDC>(message.wParam), list == 1);
            const int top = static_cast<int>(SendMessageA(box, LB_GETTOPINDEX, 0, 0));
            // Dragging the scroll thumb moves the lines while the left button is down. A changed
            // top line then redraws the whole list, for the same reason as in the list's
            // OnMessage.
            if (top != lastTop[list] && (GetKeyState(VK_LBUTTON) & 0x8000))
                InvalidateRect(box, nullptr, FALSE);
            lastTop[list] = top;
        }
        // The empty brush keeps the list from erasing over the background just copied.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    }
    default: return qfCModalDialog::OnMessage(message);
    }
}

// ---- the overwrite question ----

VRHCMyUnitOverwriteDialog::VRHCMyUnitOverwriteDialog(qfCWindow* parent, VRHCGame& game, const TroopRecord& troop,
                                                     const MyUnitRecord& entry, int country)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MERGE), parent, nullptr), game(game), troop(troop), entry(entry),
      country(country >= 0 && country < COUNTRY_COUNT ? country : 0)
{
    LoadDialogPicture(background, "merge.bmp");
}

// Both units are painted once into the picture, since nothing in the question changes while it is
// open; WM_PAINT only copies it.
int VRHCMyUnitOverwriteDialog::OnInitDialog()
{
    SetWindowTextA(handle, "上書き確認");
    // If the picture did not load, a fixed size still leaves room for the two buttons, and the
    // units are simply not painted.
    const SIZE size = background.IsEmpty() ? SIZE{438, 127} : background.GetSize();
    SetClientSize(handle, size.cx, size.cy);
    CenterOnOwner(handle, parent ? parent->GetHandle() : nullptr);
    // Comes after sizing and centring, as it corrects the position those have produced.
    KeepWholeInWorkArea(*this);
    new VRHCMergeButton(this, 2, OVERWRITE, 244, 96);
    new VRHCMergeButton(this, 3, KEEP, 342, 96);
    if (!background.IsEmpty()) {
        qfCMemoryDC memory(nullptr);
        HGDIOBJ old = SelectObject(memory.GetHandle(), background.GetHandle());
        PaintSide(memory.GetHandle(), false);
        PaintSide(memory.GetHandle(), true);
        SelectObject(memory.GetHandle(), old);
    }
    return 1;
}

// Paints the troop on the left or the stored entry on the right. An entry belongs to no country,
// so it uses icon row 0 and side colour 0, where a troop uses country + 1; the constructor has
// brought country into range for this.
void VRHCMyUnitOverwriteDialog::PaintSide(HDC dc, bool roster)
{
    const WeaponRecord* weapon = game.GetWeapon(roster ? entry.weaponId : troop.weaponId);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, WHITE);
    qfCDC target(dc);
    const int weaponId = roster ? entry.weaponId : troop.weaponId;
    game.DrawUnitIcon(target, roster ? 398 : 8, 8, roster ? 8 : country, weaponId, roster);
    const int left = roster ? 238 : 8;
    Text(dc, roster ? Bounded(entry.name, sizeof entry.name) : Bounded(troop.name, sizeof troop.name),
         RECT{left, 42, left + 192, 54}, DT_LEFT);
    Text(dc, weapon ? Bounded(weapon->name, sizeof weapon->name) : std::string(), RECT{left, 56, left + 192, 68}, DT_LEFT);
    const int members = roster ? entry.GetMemberCount() : troop.GetMemberCount();
    const qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);
    // One icon per member, 16 pixels apart: three members of an entry stand at x 270, 286 and 302.
    // Without a weapon there is no icon to choose and none is drawn.
    for (int m = 0; m < members && weapon; ++m)
        Blit(dc, (roster ? 270 : 8) + 16 * m, 72, icons, 16 * weapon->GetWeaponTypeWithForm(true),
             roster ? 0 : 16 * (country + 1), 16, 16);
    const int experience = roster ? entry.experience : troop.experience;
    Blit(dc, roster ? 286 : 72, 6, game.GetInterfaceBitmap(IB_INFO_BUTTONS), (20 - GetExperienceRank(experience)) * 16, 54,
         16, 16);
    const int x = roster ? 286 : 72;
    Text(dc, Format("%3d", roster ? entry.fuel : troop.fuel), RECT{x, 27, x + 22, 39}, DT_CENTER);
    Text(dc, Format("%3d", roster ? 0 : troop.fatigue), RECT{x + 57, 27, x + 79, 39}, DT_CENTER);
    const SideColor* side = GetSideColor(roster ? 0 : country + 1);
    // A side without a colour gets a grey bar.
    HBRUSH brush = CreateSolidBrush(side ? RGB(side->red, side->green, side->blue) : RGB(128, 128, 128));
    const int percent = GetRankProgressPercent(experience);
    const int x0 = roster ? 311 : 97;
    // One cell for each full 10 percent, 6 pixels wide with a gap of 2: 37 percent gives three
    // cells, at x0, x0 + 8 and x0 + 16.
    for (int i = 0; i < percent / 10; ++i) {
        const RECT cell{x0 + 8 * i, 10, x0 + 8 * i + 6, 20};
        FillRect(dc, &cell, brush);
    }
    if (percent % 10 > 0) {
        const int start = x0 + 8 * (percent / 10);
        const RECT part{start, 10, start + (2 * (percent % 10)) / 10, 20};
        FillRect(dc, &part, brush);
    }
    DeleteObject(brush);
    SelectObject(dc, oldFont);
}

// Register treats 1 as consent. The keep button and Escape both end with 0, so the stored entry is
// replaced only on an explicit choice.
int VRHCMyUnitOverwriteDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    switch (id) {
    case OVERWRITE: End(1); return 1;
    case KEEP:
    case IDCANCEL: End(0); return 1;
    default: return qfCModalDialog::OnCommand(message, id, code);
    }
}

int VRHCMyUnitOverwriteDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    // Closing the window counts as keeping the entry.
    case WM_CLOSE: End(0); return 1;
    case WM_PAINT:
    case WM_ERASEBKGND: return PaintFromPicture(handle, background, message);
    default: return qfCModalDialog::OnMessage(message);
    }
}

// Blocks until the dialog is closed. The result is not passed on, so a caller cannot tell from
// this call whether the registration was opened or saved.
void RunMyUnitRegistDialog(qfCWindow* parent, VRHCGame& game, int mode)
{
    VRHCMyUnitRegistDialog dialog(parent, game, mode);
    dialog.ShowModal();
}
