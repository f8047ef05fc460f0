// The composition preset list: slot drawing, selection, editing and saving, dragging by the picture.
#include "think_rule_list_dialog.h"
#include "composition_ratio_dialog.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "message_box.h"
#include "resource.h"
#include "skin_button.h"
#include <cstdio>

namespace {

constexpr int FIRST_SLOT_ID = 1002;
constexpr int EDIT_ID = 1001;
constexpr int CLOSE_ID = 1000;
constexpr int SLOT_WIDTH = 232;
constexpr int SLOT_HEIGHT = 20;
constexpr const char* PLACEMENT_NAME = "RuleList";

// Copies a rectangle of the picture to the DC at (x, y); nothing when the picture is missing.
void CopyFrom(const qfCBitmap& picture, HDC target, int x, int y, int sourceX, int sourceY, int width, int height)
{
    if (picture.IsEmpty())
        return;
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, picture.GetHandle());
    BitBlt(target, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void LoadPicture(qfCBitmap& picture, const char* name)
{
    std::string path;
    BuildDataPath(path, name, DF_BMP);
    try {
        picture.LoadFromFile(path.c_str(), 0);
    } catch (qfCError* error) {
        delete error;   // the dialog works without its pictures
    }
}

} // namespace

VRHCCompositionSlotButton::VRHCCompositionSlotButton(qfCWindow* parent, VRHCGame& game, int controlId, int x, int y,
                                                     int presetNumber, const qfCBitmap& background,
                                                     const qfCBitmap& buttons)
    : qfCControl("BUTTON", parent, controlId, BS_OWNERDRAW), x(x), y(y), presetNumber(presetNumber), game(game),
      background(background), buttons(buttons)
{
    CreateAt({x, y, SLOT_WIDTH, SLOT_HEIGHT});
}

void VRHCCompositionSlotButton::SetSelected(bool on)
{
    if (selected == (on ? 1 : 0))
        return;
    selected = on ? 1 : 0;
    InvalidateRect(handle, nullptr, FALSE);
}

void VRHCCompositionSlotButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    if (selected)
        CopyFrom(buttons, dc, 0, 0, 0, 320, SLOT_WIDTH, SLOT_HEIGHT);
    else
        CopyFrom(background, dc, 0, 0, x, y, SLOT_WIDTH, SLOT_HEIGHT);
    const CompositionPresetRecord* preset = game.FindCompositionPreset(presetNumber);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(GetParent(handle), WM_GETFONT, 0, 0)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    auto text = [dc](const std::string& value, RECT box, UINT format) {
        DrawTextA(dc, value.c_str(), -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
    };
    if (preset && !preset->name.empty()) {
        text(preset->name, {8, 4, 80, 16}, DT_LEFT);
        text(preset->date, {96, 4, 156, 16}, DT_LEFT);
        text(preset->time, {172, 4, 220, 16}, DT_LEFT);
    } else {
        text("--------", {8, 4, 80, 16}, DT_CENTER);
    }
    SelectObject(dc, oldFont);
}

VRHCThinkRuleListDialog::VRHCThinkRuleListDialog(qfCWindow* parent, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_THINK_RULE_LIST), parent, nullptr), game(game)
{
    LoadPicture(background, "slot_think.bmp");
    LoadPicture(buttons, "edit_btn.bmp");
}

int VRHCThinkRuleListDialog::OnInitDialog()
{
    SetWindowTextA(handle, "構成比率");   // no caption bar: the title names the window in the task list
    SetClientSize(handle, 248, 480);
    CenterOnOwner(handle, OwnerHandle(parent));
    RECT rect{};
    GetWindowRect(handle, &rect);
    ClampRectToWorkArea(rect);
    SetWindowPos(handle, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RestorePlacement(PLACEMENT_NAME, false, false);
    for (int i = 0; i < COMPOSITION_SLOTS; ++i) {
        slots[i] = new VRHCCompositionSlotButton(this, game, FIRST_SLOT_ID + i, 8, 36 + SLOT_HEIGHT * i,
                                                 USER_COMPOSITION_FIRST + i, background, buttons);
        slots[i]->selected = i == selected ? 1 : 0;
    }
    new VRHCEditButton72(this, 0, EDIT_ID, 80, 448);
    new VRHCEditButton72(this, 2, CLOSE_ID, 168, 448);
    return 0;
}

void VRHCThinkRuleListDialog::Select(int index)
{
    selected = index;
    for (int i = 0; i < COMPOSITION_SLOTS; ++i)
        slots[i]->SetSelected(i == index);
}

void VRHCThinkRuleListDialog::EditSelected()
{
    int number = USER_COMPOSITION_FIRST + selected;
    VRHCCompositionRatioDialog ratio(this, game, number);
    ratio.ShowModal();
    if (ratio.GetResult() != 1)
        return;
    CompositionPresetRecord* preset = game.FindCompositionPreset(number);
    if (!preset)
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    snprintf(text, sizeof text, "%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    preset->date = text;
    snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    preset->time = text;
    InvalidateRect(slots[selected]->GetHandle(), nullptr, FALSE);
    if (!game.SaveCompositionPreset(number))
        ShowMessageBox(handle, "構成比率のファイルを保存できませんでした。", "警告", MB_OK | MB_ICONWARNING);
}

int VRHCThinkRuleListDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id >= FIRST_SLOT_ID && id < FIRST_SLOT_ID + COMPOSITION_SLOTS) {
        if (code == BN_CLICKED)
            Select(id - FIRST_SLOT_ID);
        else if (code == BN_DOUBLECLICKED)
            EditSelected();
        return 1;
    }
    if (id == EDIT_ID) {
        EditSelected();
        return 1;
    }
    if (id == CLOSE_ID) {
        End(1);
        return 1;
    }
    return 0;
}

void VRHCThinkRuleListDialog::PaintFromBackground(HDC dc, const RECT& area)
{
    CopyFrom(background, dc, area.left, area.top, area.left, area.top, area.right - area.left,
             area.bottom - area.top);
}

int VRHCThinkRuleListDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(handle, &paint);
        PaintFromBackground(dc, {0, 0, 248, 480});
        EndPaint(handle, &paint);
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT area{};
        GetClipBox(reinterpret_cast<HDC>(message.wParam), &area);
        PaintFromBackground(reinterpret_cast<HDC>(message.wParam), area);
        message.result = 1;
        return 1;
    }
    case WM_NCHITTEST:
        message.result = HTCAPTION;
        return 1;
    case WM_CTLCOLORBTN:
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        End(0);
        return 1;
    case WM_PARENTNOTIFY:
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            End(0);
            return 1;
        }
        break;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_DESTROY:
        SavePlacement(PLACEMENT_NAME);
        break;
    default:
        break;
    }
    return qfCModalDialog::OnMessage(message);
}

void RunCompositionPresetList(qfCWindow* owner, VRHCGame& game)
{
    VRHCThinkRuleListDialog dialog(owner, game);
    dialog.ShowModal();
}
