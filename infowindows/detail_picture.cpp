// The composed picture of the detail windows.
#include "detail_picture.h"
#include "data_path.h"
#include "dc.h"
#include "error.h"
#include "game.h"
#include "skin_button.h"
#include "weapon_info_dialog.h"
#include "weapon_stat_painters.h"
#include "work_area.h"
#include <string>

// Keeps the contents of a detail window as one bitmap: Reload fetches a clean background, Compose
// draws on it, and Paint and Erase copy it to the screen. What Compose draws stays in the bitmap,
// so new contents need a Reload first or they land on top of the old. HandleDetailWindowMessage
// routes a window's messages to these copies, while the remaining functions place the window and
// keep its buttons in step with the weapon shown. A load error arrives as a thrown pointer, which
// is deleted here and turned into false.
bool LoadBmpFolderPicture(qfCBitmap& bitmap, const char* fileName)
{
    try {
        std::string path;
        bitmap.LoadFromFile(BuildDataPath(path, fileName, DF_BMP).c_str(), 0);
        return !bitmap.IsEmpty();
    } catch (qfCError* error) {
        delete error;
        return false;
    }
}

bool DetailPicture::Reload(const char* fileName) { return LoadBmpFolderPicture(picture, fileName); }

void DetailPicture::Compose(const VRHCGame& game, const std::function<void(HDC)>& paint)
{
    // With no picture loaded the painters are not called at all.
    if (picture.IsEmpty())
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, picture.GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
    paint(dc);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    // The bitmap has to leave the memory DC before that is deleted: a bitmap can be selected into
    // only one DC at a time, and later copies need it free.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

void DetailPicture::Paint(HWND window) const
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a picture, because they validate the update region;
    // otherwise Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    if (!picture.IsEmpty()) {
        const SIZE size = picture.GetSize();
        qfCDC(dc).DrawBitmap(0, 0, picture.GetHandle(), {0, 0, size.cx, size.cy});
    }
    EndPaint(window, &paint);
}

void DetailPicture::Erase(HWND window, HDC dc) const
{
    RECT update{};
    // With no update region pending, the whole client area is copied instead. The picture lies at
    // (0, 0), so one rectangle serves as both source and target.
    if (!GetUpdateRect(window, &update, FALSE))
        GetClientRect(window, &update);
    qfCDC(dc).DrawBitmap(update.left, update.top, picture.GetHandle(), update);
}

void CentreDetailWindow(HWND dialog, HWND owner, int clientWidth, int clientHeight)
{
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT area{};
    // A minimised owner has no useful client area, so the work area takes its place, as it does
    // without an owner. With an area from 100 to 900 and a width of 600, the left edge is (100 +
    // 900 - 600) / 2 = 200.
    if (owner && !IsIconic(owner)) {
        GetClientRect(owner, &area);
        // Treats the rectangle as its two corner points and turns both into screen coordinates.
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    SetWindowPos(dialog, nullptr, (area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HandleDetailWindowMessage(const DetailPicture& picture, HWND window, WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT:
        picture.Paint(window);
        message.result = 0;
        return true;
    case WM_ERASEBKGND:
        // Returning false leaves the erasing to the caller's other handling.
        if (picture.IsEmpty())
            return false;
        picture.Erase(window, reinterpret_cast<HDC>(message.wParam));
        message.result = 1;
        return true;
    case WM_CTLCOLORBTN:
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    case WM_MOVING:
        return ClampMoving(message);
    default:
        return false;
    }
}

void CreateDetailButtons(qfCWindow* window, int transformY)
{
    new VRHCInfoButton80(window, 0, DW_PREVIOUS, 456, 8);
    new VRHCInfoButton80(window, 1, DW_NEXT, 544, 8);
    new VRHCInfoButton80(window, 2, DW_CLOSE, 632, 8);
    new VRHCInfoButton56(window, 0, DW_TRANSFORM, 378, transformY);
    new VRHCInfoButton72(window, 0, DW_BADGES_VIEW, 152, 322);
    new VRHCInfoButton72(window, 1, DW_MOVE_COSTS_VIEW, 224, 322);
    // The pack ids are consecutive, so UpdateDetailButtons can reach a button by its pack index;
    // the buttons stand 64 pixels apart from 460 on.
    for (int i = 0; i < ARMAMENT_PACKS; ++i)
        new VRHCInfoButton48(window, i, DW_FIRST_PACK + i, 460 + 64 * i, 432);
}

// A null weapon hides the transform button and the pack buttons. Buttons the window does not have
// are skipped.
void UpdateDetailButtons(const VRHCGame& game, HWND window, const WeaponRecord* weapon, bool previous, bool next, int pack)
{
    auto show = [&](int id, bool shown) {
        if (HWND button = GetDlgItem(window, id))
            ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
    };
    show(DW_PREVIOUS, previous);
    show(DW_NEXT, next);
    show(DW_TRANSFORM, weapon && weapon->transformForm != 0);
    if (HWND transform = GetDlgItem(window, DW_TRANSFORM))
        EnableWindow(transform, weapon && FindTransformTarget(game, *weapon) ? TRUE : FALSE);
    for (int i = 0; i < ARMAMENT_PACKS; ++i) {
        HWND button = GetDlgItem(window, DW_FIRST_PACK + i);
        if (!button)
            continue;
        // BM_SETSTATE changes only the pressed look and sends no click, so no command comes back
        // from here. A pack outside the range leaves every pack button released.
        SendMessageA(button, BM_SETSTATE, i == pack, 0);
        ShowWindow(button, weapon && weapon->IsPackUsable(i) ? SW_SHOW : SW_HIDE);
        InvalidateRect(button, nullptr, FALSE);
    }
}

void SelectButtonPair(HWND window, int pressed, int released)
{
    // Only the look of the pair changes; no click is reported to the window.
    if (HWND button = GetDlgItem(window, pressed))
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
    if (HWND button = GetDlgItem(window, released))
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
}

void PlaceDetailWindow(qfCWindow& window, const char* placementName)
{
    RECT frame{};
    GetWindowRect(window.GetHandle(), &frame);
    window.MoveInWorkArea(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE, WAF_WHOLE);
    window.RestorePlacement(placementName, false, false);
}
