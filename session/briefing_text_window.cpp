// The briefing's scrolling text window.
#include "briefing_text_window.h"
#include "dc.h"
#include "booklet_drawing.h"

// Composes the page in an off-screen bitmap that painting and erasing then copy to the screen. The
// setters only store handles and the mode, so a change shows after Render and an invalidation, as
// in RedrawMapImage. A scroll message asks ScrollTarget for the new position, and Render draws the
// picture, map and text moved up by it over a background that stays put. SetScrollHeight sets the
// range for this and must be called again when the content height changes.
VRHCBriefingTextWindow::VRHCBriefingTextWindow(qfCWindow* owner) : qfCWindow("VRHC_BRIEFINTBITMAPWINDOW_CNAME", owner, 0)
{
    windowClass.hbrBackground = nullptr;
    style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL;
    x = 18;
    y = 117;
    width = 620;
    height = BRIEFING_TEXT_PAGE;
    image = CreateFilledBitmap(BRIEFING_TEXT_WIDTH, BRIEFING_TEXT_PAGE, RGB(255, 255, 255));
    Create();
}

VRHCBriefingTextWindow::~VRHCBriefingTextWindow()
{
    if (image)
        DeleteObject(image);
}

void VRHCBriefingTextWindow::SetScrollHeight(int height)
{
    // At least 1, so that the scroll maximum, contentHeight - 1, cannot become negative.
    contentHeight = height > 0 ? height : 1;
    position = 0;
    // The maximum is inclusive. With 1000 rows it is 999, and a page of 330 makes 670 the last
    // position, the same limit ScrollTarget computes. Nothing is redrawn here, though the position
    // returns to 0.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, contentHeight - 1, BRIEFING_TEXT_PAGE, 0, 0};
    SetScrollInfo(handle, SB_VERT, &info, TRUE);
}

// Works out the unclamped target first, then limits it. With 1000 rows, page up moves 247 back,
// while page down from 0 asks for 749 and is held at 670. Codes without a case, such as
// SB_ENDSCROLL, keep the position.
int VRHCBriefingTextWindow::ScrollTarget(int code, int position, int thumb, int contentHeight)
{
    const int maximum = contentHeight - 1;
    int target = position;
    switch (code) {
    case SB_LINEUP:
        target -= 12;
        break;
    case SB_LINEDOWN:
        target += 12;
        break;
    case SB_PAGEUP:
        target -= BRIEFING_TEXT_PAGE * 3 / 4;
        break;
    case SB_PAGEDOWN:
        // Three quarters of the scroll maximum, not of the page.
        target += maximum * 3 / 4;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = thumb;
        break;
    default:
        break;
    }
    const int last = maximum - BRIEFING_TEXT_PAGE + 1;
    if (target > last)
        target = last;
    // Must follow the upper limit: content of 200 rows makes last -130, and this brings the target
    // back to 0.
    if (target < 0)
        target = 0;
    return target;
}

void VRHCBriefingTextWindow::Render()
{
    if (!image)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    HDC source = CreateCompatibleDC(nullptr);
    RECT all{0, 0, BRIEFING_TEXT_WIDTH, BRIEFING_TEXT_PAGE};
    // Wipes the previous composition; it stays as the ground when no background is set.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (background) {
        HGDIOBJ oldSource = SelectObject(source, background);
        // The source offset equals the window's x and y from the constructor, so the background
        // continues the page around the window. Change both together.
        BitBlt(dc, 0, 0, BRIEFING_TEXT_WIDTH, BRIEFING_TEXT_PAGE, source, 18, 117, SRCCOPY);
        SelectObject(source, oldSource);
    }
    if (mode == 0 && picture) {
        const SIZE size = BitmapSize(picture);
        const FittedSize fitted = FitPicture(size.cx, size.cy);
        HGDIOBJ oldSource = SelectObject(source, picture);
        SetStretchBltMode(dc, HALFTONE);
        // Centres the picture in the 216 x 160 box whose top is at content row 172. A picture
        // fitted to 200 x 160 at position 100 lands at x 8, y 72.
        StretchBlt(dc, (216 - fitted.width) / 2, 172 - position + (160 - fitted.height) / 2, fitted.width, fitted.height,
                   source, 0, 0, size.cx, size.cy, SRCCOPY);
        SelectObject(source, oldSource);
    }
    if (mapImage) {
        const SIZE size = BitmapSize(mapImage);
        // The height alone gives the margin within 192 pixels, used both across and down. A map
        // 180 high gives 6: at position 0 it is drawn at 421, 6 in mode 0 and at 13, 162 in the
        // other.
        const int d = (192 - size.cy) / 2;
        const int left = mode == 0 ? 415 + d : 7 + d;
        const int top = mode == 0 ? d - position : 156 + d - position;
        HGDIOBJ oldSource = SelectObject(source, mapImage);
        BitBlt(dc, left, top, size.cx, size.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
    }
    if (textLayer) {
        const SIZE size = BitmapSize(textLayer);
        // Rows of the layer left below the position, at most one page. A layer of 400 rows at
        // position 300 gives 100; zero or less means it has been scrolled past.
        const int rows = (position + BRIEFING_TEXT_PAGE < size.cy ? position + BRIEFING_TEXT_PAGE : size.cy) - position;
        if (rows > 0) {
            HGDIOBJ oldSource = SelectObject(source, textLayer);
            // White is the transparent colour, so the layers drawn before show between the
            // letters; the text has to come last.
            TransparentBlt(dc, 0, 1, size.cx, rows, source, 0, position, size.cx, rows, RGB(255, 255, 255));
            SelectObject(source, oldSource);
        }
    }
    DeleteDC(source);
    // A bitmap can be selected into one device context at a time, so the image is released here
    // before a paint or erase selects it.
    SelectObject(dc, old);
    DeleteDC(dc);
}

void VRHCBriefingTextWindow::RedrawMapImage()
{
    Render();
    InvalidateRect(handle, nullptr, FALSE);
}

int VRHCBriefingTextWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        dc.DrawBitmap(0, 0, image, RECT{0, 0, BRIEFING_TEXT_WIDTH, BRIEFING_TEXT_PAGE});
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT area{};
        GetClipBox(reinterpret_cast<HDC>(message.wParam), &area);
        HDC dc = CreateCompatibleDC(reinterpret_cast<HDC>(message.wParam));
        HGDIOBJ old = SelectObject(dc, image);
        BitBlt(reinterpret_cast<HDC>(message.wParam), area.left, area.top, area.right - area.left,
               area.bottom - area.top, dc, area.left, area.top, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        message.result = 1;
        return 1;
    }
    case WM_RBUTTONUP:
        // A right click anywhere in the booklet backs out of it.
        PostMessageA(GetParent(handle), WM_RBUTTONUP, message.wParam, 0);
        message.result = 0;
        return 1;
    case WM_VSCROLL: {
        // The 32-bit track position is fetched because the message itself carries only 16 bits of
        // it.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(handle, SB_VERT, &info);
        const int target = ScrollTarget(LOWORD(message.wParam), position, info.nTrackPos, contentHeight);
        if (target != position) {
            position = target;
            SetScrollPos(handle, SB_VERT, position, TRUE);
            Render();
            InvalidateRect(handle, nullptr, FALSE);
            // Paints at once, so the page follows the thumb while it is dragged.
            UpdateWindow(handle);
        }
        message.result = 0;
        return 1;
    }
    default:
        return 0;
    }
}
