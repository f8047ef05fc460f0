// The unit selection dialog: its rows, their drawing, the cargo cascade and the right-button hook.
#include "unit_pick_dialog.h"
#include "arrow_bitmap.h"
#include "bitmap.h"
#include "control.h"
#include "game.h"
#include "map_commands.h"
#include "resource.h"
#include <cstdio>
#include <cstring>

// Lets the player pick one entry from one or two lists, and from the cargo of a listed entry, in a
// modal popup. RunUnitPickDialog blocks map input and shows the dialog; OnInitDialog makes two
// buttons per row whose ids carry the list and index, and EntryOfControl turns an id back into its
// entry for drawing and clicks. A status button opens a further dialog of the same class through
// OpenCargoList, and a pick there closes the whole cascade. The pointer served names the dialog
// that the mouse hook closes, so it must follow the one on top.
VRHCUnitPickDialog* VRHCUnitPickDialog::served = nullptr;

namespace {

// A hook procedure gets no object, so it finds the dialog through served. It posts the close
// instead of ending the dialog inside the hook, and passes the event on in either case.
LRESULT CALLBACK UnitPickMouseHookProc(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION && (message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN) && VRHCUnitPickDialog::served)
        PostMessageA(VRHCUnitPickDialog::served->GetHandle(), UM_PICK_CLOSE, 0, 0);
    return CallNextHookEx(nullptr, code, message, data);
}

// DrawRow picks a text by the header entry's high word & 3, so the array must keep at least four.
const char* const PROMPTS[] = {"　 搭載先の部隊を選択してください", "　 攻撃目標を選択してください",
                               "　 攻撃する部隊を選択してください", "　 移動目標を選択してください"};

// A row's entry or status button; the dialog draws it. Pointing at a status button's arrow (a second
// pointer position) opens the row's cargo.
class PickRowButton : public qfCControl {
public:
    PickRowButton(VRHCUnitPickDialog* dialog, int id, const ControlRect& rect, bool isStatus,
                  void (VRHCUnitPickDialog::*draw)(const DRAWITEMSTRUCT&))
        : qfCControl("BUTTON", dialog, id, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW), dialog(dialog), isStatus(isStatus),
          draw(draw)
    {
        deleteOnDestroy = 1;
        CreateAt(rect);
    }
    void OnDrawItem(DRAWITEMSTRUCT* item) override { (dialog->*draw)(*item); }
    int OnMessage(WindowMessageRecord& message) override
    {
        // A disabled status button stands for a row without an arrow, so pointing at it must not
        // open anything.
        if (isStatus && message.msg == WM_MOUSEMOVE && IsWindowEnabled(handle)) {
            POINT now{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
            // The first position is only remembered. A popup that appears under a resting pointer
            // therefore does not open cargo until the pointer really moves.
            if (last.x >= 0 && (now.x != last.x || now.y != last.y))
                PostMessageA(dialog->GetHandle(), UM_PICK_CARGO, 0, reinterpret_cast<LPARAM>(handle));
            last = now;
        } else if (message.msg == WM_KILLFOCUS) {
            // Forgets the position, so two differing ones are needed again before the cargo opens.
            last = {-1, -1};
        }
        return qfCControl::OnMessage(message);
    }

private:
    VRHCUnitPickDialog* dialog;
    bool isStatus;
    void (VRHCUnitPickDialog::*draw)(const DRAWITEMSTRUCT&);
    POINT last{-1, -1};
};

std::string Name(const char* text, size_t size)
{
    // A name may fill its field without a closing null, so the length is bounded by the field's
    // size.
    return std::string(text, strnlen(text, size));
}

} // namespace

VRHCUnitPickDialog::VRHCUnitPickDialog(qfCWindow* parent, VRHCGame& game, int mode, int x, int y,
                                       std::vector<int32_t> firstList, std::vector<int32_t> secondList)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game), mode(mode), at{x, y}, first(std::move(firstList)),
      second(std::move(secondList))
{
}

VRHCUnitPickDialog::~VRHCUnitPickDialog()
{
    RemoveHook();
}

void VRHCUnitPickDialog::InstallHook()
{
    // The previous dialog is remembered so that RemoveHook can put it back. served is set before
    // the hook exists, so the procedure finds its target from the first event on.
    previousServed = served;
    served = this;
    // The thread id limits the hook to this thread's mouse messages. If the call fails, hook stays
    // null and RemoveHook has nothing to unhook.
    if (!hook)
        hook = SetWindowsHookExA(WH_MOUSE, UnitPickMouseHookProc, nullptr, GetCurrentThreadId());
}

void VRHCUnitPickDialog::RemoveHook()
{
    // Runs from WM_DESTROY, the destructor and OpenCargoList. A repeated call changes nothing, as
    // hook is null and served points elsewhere by then.
    if (hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    if (served == this)
        served = previousServed;
}

int VRHCUnitPickDialog::OnInitDialog()
{
    const int status = GetPickStatusWidth(game);
    const int rows = static_cast<int>(first.size() + second.size());
    // The extra 4 pixels are for the separator, which exists only when both lists have rows; 3 and
    // 2 rows need five row heights plus 4.
    const int height = PICK_ROW_HEIGHT * rows + (!first.empty() && !second.empty() ? 4 : 0);
    RECT frame{0, 0, PICK_ENTRY_WIDTH + status, height};
    // The row sizes are client sizes, so the frame is added before the window is sized.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
    MoveInWorkArea(at.x, at.y, frame.right - frame.left, frame.bottom - frame.top, FALSE, WAF_WHOLE);
    // An invisible button of no size that can hold the focus in place of a row.
    HWND focus = CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_PUSHBUTTON, -10, -10, 0, 0, handle,
                                 reinterpret_cast<HMENU>(PICK_FOCUS), nullptr, nullptr);
    // Adds the entry and status buttons of one row. Their enabled states carry the rules' answers:
    // DrawRow greys a disabled entry's text and draws an arrow only on an enabled status button.
    auto addRow = [&](int32_t entry, int entryId, int statusId, int y) {
        auto* button = new PickRowButton(this, entryId, {0, y, PICK_ENTRY_WIDTH, PICK_ROW_HEIGHT}, false,
                                         &VRHCUnitPickDialog::DrawRow);
        EnableWindow(button->GetHandle(), IsPickEntryEnabled(game, mode, entry));
        auto* state = new PickRowButton(this, statusId, {PICK_ENTRY_WIDTH, y, status, PICK_ROW_HEIGHT}, true,
                                        &VRHCUnitPickDialog::DrawRow);
        EnableWindow(state->GetHandle(), HasPickArrow(game, mode, entry));
    };
    int y = 0;
    for (size_t i = 0; i < first.size(); ++i, y += PICK_ROW_HEIGHT)
        addRow(first[i], PICK_FIRST_ENTRY + static_cast<int>(i), PICK_FIRST_STATUS + static_cast<int>(i), y);
    if (!first.empty() && !second.empty()) {
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, y + 1, PICK_ENTRY_WIDTH + status, 4,
                        handle, reinterpret_cast<HMENU>(PICK_SEPARATOR), nullptr, nullptr);
        // Must match the 4 pixels counted into the height above, or the last row would not fit.
        y += 4;
    }
    for (size_t j = 0; j < second.size(); ++j, y += PICK_ROW_HEIGHT)
        addRow(second[j], PICK_SECOND_ENTRY + static_cast<int>(j), PICK_SECOND_STATUS + static_cast<int>(j), y);
    // DrawRow inverts a focused row, so the focus starts on the invisible button and no row looks
    // chosen.
    SetFocus(focus);
    InstallHook();
    return 0;
}

// Each id range ends where the next constant begins, and the offset in it is the list index. An
// index past the list's end, or an id of no row, gives -1.
int32_t VRHCUnitPickDialog::EntryOfControl(int id) const
{
    auto pick = [](const std::vector<int32_t>& list, int index) -> int32_t {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : -1;
    };
    if (id >= PICK_FIRST_STATUS && id < PICK_SECOND_STATUS)
        return pick(first, id - PICK_FIRST_STATUS);
    if (id >= PICK_SECOND_STATUS && id < PICK_FOCUS)
        return pick(second, id - PICK_SECOND_STATUS);
    if (id >= PICK_SECOND_ENTRY && id < PICK_SEPARATOR)
        return pick(second, id - PICK_SECOND_ENTRY);
    if (id >= PICK_FIRST_ENTRY && id < PICK_SECOND_ENTRY)
        return pick(first, id - PICK_FIRST_ENTRY);
    return -1;
}

void VRHCUnitPickDialog::DrawRow(const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    const int32_t entry = EntryOfControl(id);
    // The low word tells the kind of entry, or the country of a troop; the high word is the slot,
    // building, hex or prompt that goes with it.
    const int kind = LowWord(entry);
    const int value = HighWord(entry);
    const bool header = kind == PICK_HEADER;
    const bool isStatus = id >= PICK_FIRST_STATUS && id < PICK_FOCUS;
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    FillRect(dc, &box, header ? GetSysColorBrush(COLOR_MENU) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(4));
    const int self = ClickingCountry(game);
    // Only country numbers 0 to 8 and the eight missile codes lead to a troop. For other kinds it
    // stays null, and the tests below rely on that.
    const TroopRecord* troop = (kind >= 0 && kind <= 8) || (kind >= MISSILE_CODE_BASE && kind < MISSILE_CODE_BASE + 8)
                                   ? game.GetTroop(kind, value)
                                   : nullptr;
    char text[64] = "";
    if (isStatus) {
        // Comes before the country test, so a troop in production shows its fuel field in place of
        // the acted mark; fuel 3 prints as "生産  3t".
        if (troop && troop->HasFlag(TF_IN_PRODUCTION)) {
            snprintf(text, sizeof text, "生産%3dt", troop->fuel);
            SetTextColor(dc, RGB(128, 128, 128));
            RECT area{2, 2, 58, 16};
            DrawTextA(dc, text, -1, &area, DT_LEFT | DT_SINGLELINE);
        } else if (troop && kind == self) {
            bool acted = troop->HasFlag(TF_ACTED);
            // Automatic movement or a group wins over the acted state: such a troop is green even
            // when its mark says 済.
            SetTextColor(dc, troop->autoMoveFlag || game.IsTroopInGroup(kind, value) ? RGB(0, 128, 0)
                             : acted                                               ? RGB(255, 0, 0)
                                                                                   : RGB(0, 0, 0));
            RECT area{2, 2, 16, 16};
            DrawTextA(dc, acted ? "済" : "未", -1, &area, DT_LEFT | DT_SINGLELINE);
        }
        if (IsWindowEnabled(item.hwndItem))
            if (qfCBitmap* arrow = GetArrowBitmap()) {
                HDC source = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(source, arrow->GetHandle());
                // The arrow stands at 58, where the production text's area ends, or at 16, right
                // after the acted mark.
                BitBlt(dc, game.GetRuleOption(45) ? 58 : 16, 0, 9, 18, source, 0, 0, SRCCOPY);
                SelectObject(source, old);
                DeleteDC(source);
            }
    } else if (header) {
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        DrawTextA(dc, PROMPTS[value & 3], -1, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    } else {
        std::string name;
        // A count of -1 prints no number, which is how hex rows stay without one; a missing
        // building prints 0.
        int count = -1;
        if (kind == PICK_BUILDING) {
            const BuildingRecord* building = game.GetBuilding(value);
            const TerrainRecord* terrain = building ? game.GetTerrain(building->terrainId) : nullptr;
            name = terrain ? Name(terrain->name, sizeof terrain->name) : "";
            count = building ? building->durability : 0;
        } else if (kind == PICK_HEX) {
            // A hex is packed into one word: 0x0503 passes 3 from the low byte and 5 from the high
            // byte.
            const TerrainRecord* terrain = game.GetTerrain(game.GetEffectiveTerrainId(LowByte(value), HighByte(value)));
            name = terrain ? Name(terrain->name, sizeof terrain->name) : "";
        } else if (troop) {
            const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
            name = weapon ? Name(weapon->name, sizeof weapon->name) : "";
            count = troop->GetMemberCount();
        }
        // The first match decides: production grey, then green for own troops moving automatically
        // or in a group, then blue for a nonzero myUnitId, else black.
        COLORREF colour = RGB(0, 0, 0);
        if (troop && troop->HasFlag(TF_IN_PRODUCTION))
            colour = RGB(128, 128, 128);
        else if (troop && kind == self && (troop->autoMoveFlag || game.IsTroopInGroup(kind, value)))
            colour = RGB(0, 128, 0);
        else if (troop && troop->myUnitId != 0)
            colour = RGB(0, 0, 255);
        // A disabled entry is light grey whatever colour was chosen above.
        SetTextColor(dc, IsWindowEnabled(item.hwndItem) ? colour : RGB(160, 160, 160));
        RECT nameBox{18, 2, 242, 16};
        DrawTextA(dc, name.c_str(), -1, &nameBox, DT_LEFT | DT_SINGLELINE);
        if (count >= 0) {
            snprintf(text, sizeof text, "%2d", count);
            RECT countBox{244, 2, 258, 16};
            DrawTextA(dc, text, -1, &countBox, DT_RIGHT | DT_SINGLELINE);
        }
    }
    // Done after the text so that the whole cell is inverted, and left out for a disabled button.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_DISABLED))
        InvertRect(dc, &box);
    // The font belongs to the game and must not stay selected in a DC that Windows lent for this
    // draw.
    SelectObject(dc, oldFont);
}

// Runs the cargo of a row as a nested dialog beside it. A pick there becomes this dialog's own
// result, so it rises through any depth; a cancel returns to this list.
void VRHCUnitPickDialog::OpenCargoList(int statusId)
{
    const int32_t entry = EntryOfControl(statusId);
    std::vector<int32_t> cargo = ListCargoEntries(game, mode, entry);
    // Leaves before the hook or focus is touched, so a row without cargo changes nothing.
    if (cargo.empty())
        return;
    RECT button{};
    GetWindowRect(GetDlgItem(handle, statusId), &button);
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int status = GetPickStatusWidth(game);
    int x = button.right;
    // button.left is the right edge of the entry column. Going left has to clear that column as
    // well as the new popup's entry and status columns, hence twice PICK_ENTRY_WIDTH.
    if (x + PICK_ENTRY_WIDTH + status > area.right)
        x = button.left - 2 * GetSystemMetrics(SM_CXFIXEDFRAME) - status - 2 * PICK_ENTRY_WIDTH;
    // The nested dialog installs its own hook. With both in place one right press would run the
    // procedure twice.
    RemoveHook();
    // Takes the focus off the row, so none stays inverted behind the cargo list.
    SetFocus(GetDlgItem(handle, PICK_FOCUS));
    int32_t picked = 0;
    if (RunUnitPickDialog(this, game, mode, POINT{x, button.top}, {}, cargo, picked)) {
        chosen = picked;
        End(1);
        return;
    }
    // Only a cancelled cargo list gets here; the right button must close this dialog again.
    InstallHook();
}

int VRHCUnitPickDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    // An entry id without a list entry fails this test and ends as unhandled, so -1 cannot become
    // the choice.
    if (id >= PICK_FIRST_ENTRY && id < PICK_SEPARATOR && EntryOfControl(id) != -1) {
        chosen = EntryOfControl(id);
        // Result 1 marks a pick and 0 a cancel; chosen must be set first, as the caller reads it
        // on 1.
        End(1);
    } else if (id >= PICK_FIRST_STATUS && id < PICK_FOCUS) {
        // A click on the status button opens the cargo just as pointing at it does.
        OpenCargoList(id);
    } else if (id == IDCANCEL) {
        End(0);
    } else {
        return 0;
    }
    message.result = 0;
    return 1;
}

int VRHCUnitPickDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case UM_PICK_CLOSE:
        End(0);
        message.result = 0;
        return 1;
    case UM_PICK_CARGO:
        // The message carries the button's window handle, from which the control id is taken.
        OpenCargoList(GetDlgCtrlID(reinterpret_cast<HWND>(message.lParam)));
        message.result = 0;
        return 1;
    // The hook goes while the window is being destroyed, so no close is posted to a dead handle;
    // the base class still gets the message.
    case WM_DESTROY: RemoveHook(); break;
    default: break;
    }
    return VRHCPictureDialog::OnMessage(message);
}

bool RunUnitPickDialog(qfCWindow* parent, VRHCGame& game, int mode, POINT at, const std::vector<int32_t>& first,
                       const std::vector<int32_t>& second, int32_t& chosen)
{
    // The old value is restored instead of 1, because calls nest: a cargo list closing must leave
    // map input blocked while its parent list is open.
    uint8_t saved = game.view.inputEnabled;
    game.view.inputEnabled = 0;
    VRHCUnitPickDialog dialog(parent, game, mode, at.x, at.y, first, second);
    bool shown = dialog.ShowModal();
    game.view.inputEnabled = saved;
    // On a cancel or a failed dialog the caller's chosen keeps its value.
    if (!shown || dialog.GetResult() != 1)
        return false;
    chosen = dialog.GetChosen();
    return true;
}
