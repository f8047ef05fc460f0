// The picture dialogs' shared painting, placement and drag behaviour.
#include "picture_dialog.h"
#include "error.h"
#include "work_area.h"

HWND PictureDialogParentHandle(qfCWindow* parent)
{
    return parent ? parent->GetHandle() : nullptr;
}

VRHCPictureDialog::VRHCPictureDialog(int templateId, qfCWindow* parent)
    : qfCModalDialog(MAKEINTRESOURCEA(templateId), parent, nullptr)
{
}

// The file is read a second time for the clean copy, so later drawing on the working picture does
// not touch it.
bool VRHCPictureDialog::LoadPicture(const char* fileName, const RECT& region, bool keepCleanCopy)
{
    try {
        picture.LoadFileRegion(fileName, region, 0);
        if (keepCleanCopy)
            clean.LoadFileRegion(fileName, region, 0);
    } catch (qfCError* error) {
        // The error arrives as a pointer and must be deleted here. Both bitmaps are dropped, so a
        // failure in the second load also leaves the dialog without a picture.
        delete error;
        picture.Delete();
        clean.Delete();
    }
    return !picture.IsEmpty();
}

void VRHCPictureDialog::PlaceOverParent(int clientWidth, int clientHeight, bool parentMayBeHidden)
{
    RECT outer{0, 0, clientWidth, clientHeight};
    // Turns the client size into the outer window size for this window's own styles; FALSE means
    // it has no menu.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT around{};
    HWND owner = PictureDialogParentHandle(parent);
    // With parentMayBeHidden false, the parent's client area is used without checking its state.
    if (owner && (!parentMayBeHidden || (IsWindowVisible(owner) && !IsIconic(owner)))) {
        GetClientRect(owner, &around);
        // The rectangle is passed as two points, which changes it from client to screen
        // coordinates.
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&around), 2);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    }
    // For a parent area from 100 to 900 and a width of 300, left is 100 + (800 - 300) / 2 = 350.
    const int left = around.left + ((around.right - around.left) - width) / 2;
    const int top = around.top + ((around.bottom - around.top) - height) / 2;
    MoveInWorkArea(left, top, width, height, TRUE, WAF_WHOLE);
}

void VRHCPictureDialog::DrawPictureText(const char* text, const RECT& box, HFONT font, COLORREF colour, UINT format)
{
    DrawOnPicture([&](qfCDC& dc) {
        HDC hdc = dc.GetHandle();
        HGDIOBJ previousFont = font ? SelectObject(hdc, font) : nullptr;
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, colour);
        // DrawTextA takes a rectangle it may change, so it gets a copy of the caller's box.
        RECT area = box;
        DrawTextA(hdc, text, -1, &area, format | DT_NOPREFIX);
        // The caller's font must not stay selected in the memory DC, which goes away after this
        // action.
        if (previousFont)
            SelectObject(hdc, previousFont);
    });
}

void VRHCPictureDialog::CopyOntoPicture(HBITMAP source, const RECT& sourceRect, int x, int y)
{
    if (!source || picture.IsEmpty())
        return;
    picture.BlitFrom(x, y, source, sourceRect);
}

void VRHCPictureDialog::CopySheetPart(const qfCBitmap* sheet, int x, int y, int width, int height, int sourceX,
                                      int sourceY, bool keyed)
{
    if (!sheet || sheet->IsEmpty())
        return;
    const RECT source{sourceX, sourceY, sourceX + width, sourceY + height};
    if (keyed)
        picture.BlitFromTransparent(x, y, sheet->GetHandle(), source, RGB(255, 0, 255));
    else
        picture.BlitFrom(x, y, sheet->GetHandle(), source);
}

// The area has the same position in both pictures, so text drawn there can be replaced. Without a
// clean copy nothing happens.
void VRHCPictureDialog::RestoreFromClean(const RECT& area)
{
    if (clean.IsEmpty())
        return;
    CopyOntoPicture(clean.GetHandle(), area, area.left, area.top);
}

// Before the window exists there is nothing to invalidate. No erase is requested, because Paint
// redraws the picture itself.
void VRHCPictureDialog::Repaint(const RECT* area)
{
    if (handle)
        InvalidateRect(handle, area, FALSE);
}

void VRHCPictureDialog::Paint()
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a picture: they validate the update region, and
    // without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(handle, &paint);
    if (!picture.IsEmpty()) {
        const SIZE size = picture.GetSize();
        qfCDC target(dc);
        target.DrawBitmap(0, 0, picture.GetHandle(), RECT{0, 0, size.cx, size.cy});
    }
    EndPaint(handle, &paint);
}

// Copies just the part that needs painting, from the same position in the picture. If there is no
// update region, the whole client area is drawn.
void VRHCPictureDialog::EraseBackground(HDC dc)
{
    if (picture.IsEmpty())
        return;
    RECT update{};
    if (!GetUpdateRect(handle, &update, FALSE))
        GetClientRect(handle, &update);
    qfCDC target(dc);
    target.DrawBitmap(update.left, update.top, picture.GetHandle(), update);
}

// Returns 1 when the message is dealt with and its result is set, and 0 to leave it to further
// handling.
int VRHCPictureDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT:
        Paint();
        message.result = 0;
        return 1;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(message.wParam));
        message.result = 1;
        return 1;
    case WM_NCHITTEST:
        if (!dragsByFace)
            return 0;
        // Reporting the face as a title bar lets Windows drag the window. Clicks then arrive as
        // non-client messages, which is why WM_NCRBUTTONDOWN is handled next to WM_RBUTTONDOWN.
        message.result = HTCAPTION;
        return 1;
    case WM_ACTIVATEAPP:
        message.result = 0;
        return dragsByFace ? 1 : 0;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        OnRightClick();
        message.result = 0;
        return 1;
    case WM_LBUTTONDOWN:
        OnLeftClick();
        message.result = 0;
        return 1;
    case WM_CLOSE:
        // Closing goes through the virtual method, so a derived dialog can decide what it means.
        OnCloseRequest();
        message.result = 0;
        return 1;
    default:
        return ClampMoving(message) ? 1 : 0;
    }
}
