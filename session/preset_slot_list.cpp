// The preset slot lists: slot drawing, selection, editing, dragging by the picture.
#include "preset_slot_list.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "message_box.h"
#include "presets.h"
#include "skin_button.h"
#include <cstdio>

namespace {

// Shows preset slots on a picture and lets the player select, edit and drag the window by that
// picture. Each slot button asks the derived list for its preset whenever it draws, so a repaint
// is enough to show changed data. OnCommand moves the selection and hands edits to the derived
// EditSlot, which can call FinishEdit to stamp, store and repaint the preset. The slots refer to
// the dialog's two pictures without copying them, so the pictures must outlive the slots.
constexpr int SLOT_WIDTH = 232;
constexpr int SLOT_HEIGHT = 20;
constexpr int LIST_WIDTH = 248;
constexpr int LIST_HEIGHT = 480;

} // namespace

VRHCPresetSlotButton::VRHCPresetSlotButton(qfCWindow* parent, int controlId, int x, int y,
                                           std::function<const PresetHeader*()> preset, const qfCBitmap& background,
                                           const qfCBitmap& buttons, HFONT font)
    : qfCControl("BUTTON", parent, controlId, BS_OWNERDRAW), x(x), y(y), preset(std::move(preset)),
      background(background), buttons(buttons), font(font)
{
    CreateAt({x, y, SLOT_WIDTH, SLOT_HEIGHT});
}

void VRHCPresetSlotButton::SetSelected(bool on)
{
    // An unchanged slot is not repainted, so Select can call this on the whole list without
    // flicker.
    if (selected == (on ? 1 : 0))
        return;
    selected = on ? 1 : 0;
    InvalidateRect(handle, nullptr, FALSE);
}

void VRHCPresetSlotButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    // An unselected slot copies the background from its own position, so it blends into the
    // window: slot 2 sits at 8, 76 and copies from there. This works only while the picture is
    // drawn at the window's origin.
    if (selected)
        CopyPictureRect(buttons, dc, 0, 0, 0, 320, SLOT_WIDTH, SLOT_HEIGHT);
    else
        CopyPictureRect(background, dc, 0, 0, x, y, SLOT_WIDTH, SLOT_HEIGHT);
    const PresetHeader* shown = preset();
    // Without a font of its own, the slot asks the parent window at each draw.
    HFONT textFont = font ? font : reinterpret_cast<HFONT>(SendMessageA(GetParent(handle), WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, textFont);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    auto text = [dc](const std::string& value, RECT box, UINT format) {
        DrawTextA(dc, value.c_str(), -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
    };
    // A missing preset and one with an empty name look the same.
    if (shown && !shown->name.empty()) {
        text(shown->name, {8, 4, 80, 16}, DT_LEFT);
        text(shown->date, {96, 4, 156, 16}, DT_LEFT);
        text(shown->time, {172, 4, 220, 16}, DT_LEFT);
    } else {
        text("--------", {8, 4, 80, 16}, DT_CENTER);
    }
    // The DC is borrowed, so its former font goes back before the handler returns.
    SelectObject(dc, oldFont);
}

VRHCPresetSlotListDialog::VRHCPresetSlotListDialog(qfCWindow* parent, int templateId, const char* title,
                                                   const char* backgroundName, const char* placementName, HFONT font)
    : qfCModalDialog(MAKEINTRESOURCEA(templateId), parent, nullptr), title(title), placementName(placementName),
      font(font)
{
    LoadFolderPicture(background, backgroundName);
    LoadFolderPicture(buttons, "edit_btn.bmp");
}

int VRHCPresetSlotListDialog::OnInitDialog()
{
    SetWindowTextA(handle, title);   // no caption bar: the title names the window in the task list
    SetClientSize(handle, LIST_WIDTH, LIST_HEIGHT);
    CenterOnOwner(handle, OwnerHandle(parent));
    RECT rect{};
    GetWindowRect(handle, &rect);
    ClampRectToWorkArea(rect);
    SetWindowPos(handle, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Done after centring and clamping, so that a remembered place can replace the default one.
    RestorePlacement(placementName, false, false);
    for (int i = 0; i < PRESET_SLOTS; ++i) {
        // The callback captures i by value, so each button keeps its own slot number. Slot 19
        // starts at 36 + 20 * 19 = 416 and ends at 436, above the buttons at 448.
        slots[i] = new VRHCPresetSlotButton(
            this, PRESET_SLOT_FIRST_ID + i, 8, 36 + SLOT_HEIGHT * i, [this, i] { return SlotPreset(i); }, background,
            buttons, font);
        slots[i]->selected = i == selected ? 1 : 0;
    }
    new VRHCEditButton72(this, 0, PRESET_SLOT_EDIT, 80, 448);
    new VRHCEditButton72(this, 2, PRESET_SLOT_CLOSE, 168, 448);
    return 0;
}

// Index must be a valid slot, because EditSelected passes it on unchecked. Only the slots whose
// state changes are repainted.
void VRHCPresetSlotListDialog::Select(int index)
{
    selected = index;
    for (int i = 0; i < PRESET_SLOTS; ++i)
        slots[i]->SetSelected(i == index);
}

void VRHCPresetSlotListDialog::RepaintSlot(int slot)
{
    // The slots are null until OnInitDialog has created them.
    if (slot >= 0 && slot < PRESET_SLOTS && slots[slot])
        InvalidateRect(slots[slot]->GetHandle(), nullptr, FALSE);
}

// The date and time are set before keep runs, so they are stored with the preset. The slot is
// repainted even when keep fails, since the header already has its new stamp, and before the
// warning box halts the flow.
void VRHCPresetSlotListDialog::FinishEdit(int slot, PresetHeader& header, const std::function<bool()>& keep,
                                          const char* failure)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    snprintf(text, sizeof text, "%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    header.date = text;
    snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    header.time = text;
    const bool saved = keep();
    RepaintSlot(slot);
    if (!saved)
        ShowMessageBox(handle, failure, "警告", MB_OK | MB_ICONWARNING);
}

int VRHCPresetSlotListDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    // Ids 1002 to 1021 map to slots 0 to 19, so 1010 is slot 8. A double click selects first, so
    // the edit opens on the slot that was clicked.
    if (id >= PRESET_SLOT_FIRST_ID && id < PRESET_SLOT_FIRST_ID + PRESET_SLOTS) {
        Select(id - PRESET_SLOT_FIRST_ID);
        if (code == BN_DOUBLECLICKED)
            EditSelected();
        return 1;
    }
    if (id == PRESET_SLOT_EDIT) {
        EditSelected();
        return 1;
    }
    if (id == PRESET_SLOT_CLOSE) {
        End(1);
        return 1;
    }
    return 0;
}

void VRHCPresetSlotListDialog::PaintFromBackground(HDC dc, const RECT& area)
{
    CopyPictureRect(background, dc, area.left, area.top, area.left, area.top, area.right - area.left,
             area.bottom - area.top);
}

int VRHCPresetSlotListDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(handle, &paint);
        PaintFromBackground(dc, {0, 0, LIST_WIDTH, LIST_HEIGHT});
        EndPaint(handle, &paint);
        return 1;
    }
    case WM_ERASEBKGND: {
        // Without a picture the base class erases the window as usual.
        if (background.IsEmpty())
            break;
        RECT area{};
        // Only the clipped area is copied; source and target use the same coordinates, so the
        // pieces line up with the full picture.
        GetClipBox(reinterpret_cast<HDC>(message.wParam), &area);
        PaintFromBackground(reinterpret_cast<HDC>(message.wParam), area);
        message.result = 1;
        return 1;
    }
    case WM_NCHITTEST:
        // Windows treats the whole surface as a title bar, which lets the player drag a window
        // that has none.
        message.result = HTCAPTION;
        return 1;
    case WM_CTLCOLORBTN:
        // The hollow brush keeps the button background from being filled over the picture.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        End(0);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on a child button does not reach this window directly; the parent learns
        // of it here, with the message in the low word, so it closes the list too.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            End(0);
            return 1;
        }
        break;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_DESTROY:
        // Saved while the window still has a position; the break lets the base class see the
        // message as well.
        SavePlacement(placementName);
        break;
    default:
        break;
    }
    return qfCModalDialog::OnMessage(message);
}
