// VRHCSkinButton: face loading from the strips, flicker-free redraw, the latch, and the dropping of
// mouse input queued before the button appeared.
#include "skin_button.h"
#include "data_path.h"
#include "dc.h"
#include "error.h"
#include "game.h"
#include <cstdio>
#include <cstring>

// Paints buttons from faces cut out of strip pictures and remembers the last face painted, so that
// a background erase can repaint it instead of flashing blank. On a button with the latch option a
// left release sets the latch, and the next draw uses it up by leaving the screen as it is. The
// numbered and tool buttons run this same draw and add their digits or their marker. The tile
// button works without strips or latch: it renders its one face in its constructor.
VRHCSkinButton::VRHCSkinButton(qfCWindow* parentWindow, int controlId, int left, int top, int w, int h)
    : qfCBitmapButton(parentWindow, controlId, WS_TABSTOP | BS_OWNERDRAW)
{
    CreateAt({left, top, w, h});
}

// The window is created first, by the delegated constructor, at the layout's size. A layout
// without a strip then ends the work before any face is loaded or the latch option is set.
VRHCSkinButton::VRHCSkinButton(qfCWindow* parentWindow, int controlId, int left, int top,
                               const SkinFaceLayout& layout)
    : VRHCSkinButton(parentWindow, controlId, left, top, layout.width, layout.height)
{
    if (!layout.strip)
        return;
    LoadStripFaces(layout.strip, layout);
    if (layout.hasFocus) {
        std::string path;
        BuildDataPath(path, layout.strip, DF_BMP);
        LoadFocusFace(path.c_str(), layout.focus);
    }
    latchOption = layout.latch ? 1 : 0;
}

// It may be called again on a live button: only the faces change, while the window size, the focus
// face and the latch option stay as they were.
void VRHCSkinButton::LoadStripFaces(const char* strip, const SkinFaceLayout& layout)
{
    std::string path;
    BuildDataPath(path, strip, DF_BMP);
    lastDrawnFace = nullptr;   // the faces it pointed at are replaced
    LoadFaces(path.c_str(), layout.normal, layout.pushed, layout.disabled);
    // LoadFaces takes all three rectangles, so an unwanted disabled face is removed afterwards.
    // Its pointer is cleared so that nothing later uses the deleted bitmap.
    if (!layout.keepsDisabled) {
        delete disabledFace;
        disabledFace = nullptr;
    }
}

// Needs a non-null lastDrawnFace, which OnMessage checks. Returning 1 with a result of 1 tells
// Windows that the background is done; with nothing to update it returns 0.
int VRHCSkinButton::EraseWithLastFace(WindowMessageRecord& message)
{
    RECT update{};
    if (!GetUpdateRect(handle, &update, FALSE))
        return 0;
    qfCDC dc(reinterpret_cast<HDC>(message.wParam));
    dc.DrawBitmap(0, 0, lastDrawnFace->GetHandle(), faceRect);
    // Keeps the area due for a proper draw; FALSE avoids asking for another erase, which would
    // lead back here.
    InvalidateRect(handle, &update, FALSE);
    message.result = 1;
    return 1;
}

int VRHCSkinButton::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_ERASEBKGND:
        if (lastDrawnFace)
            return EraseWithLastFace(message);
        break;
    case WM_SHOWWINDOW:
        if (message.wParam == 1) {
            // Clicks made before the buttons could be seen are not meant for them.
            MSG queued;
            // The null window handle takes the messages of every window of this thread, not just
            // this button's. The range covers moves and the left, right and middle buttons.
            while (PeekMessageA(&queued, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            }
        }
        break;
    case WM_LBUTTONUP:
        // Set before the base class handles the release, because that handling can already cause
        // the redraw to be skipped.
        if (latchOption)
            latched = 1;
        break;
    default:
        break;
    }
    return qfCControl::OnMessage(message);
}

void VRHCSkinButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // The latch skips a draw only once the button has been drawn, so a first draw paints even when
    // latched.
    if (!(latched && drawn) && normalFace && pushedFace) {
        qfCBitmap* face = ChooseFace(item->itemState);
        if (face && !face->IsEmpty()) {
            qfCDC dc(item->hDC);
            dc.DrawBitmap(0, 0, face->GetHandle(), faceRect);
            lastDrawnFace = face;
        }
    }
    // Cleared whether or not anything was painted: one release holds back one draw, and the
    // following one paints again.
    latched = 0;
    drawn = 1;
}

void VRHCNumberedCommandButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    VRHCSkinButton::OnDrawItem(item);
    if (!showNumber)
        return;
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    const int digits = static_cast<int>(strlen(text));
    // The number 42 has 2 digits, so it is 14 wide and starts at (24 - 14) / 2 = 5. Black copies
    // at x 4 and 6, y 4 and 6, outline the white one at 5, 5.
    const int width = 7 * digits;
    const int left = NumberedButtonTextLeft(digits);
    VRHCGame* game = GetGame();
    HFONT font = game ? game->GetFont(4) : nullptr;
    HDC dc = item->hDC;
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColor = SetTextColor(dc, PALETTERGB(0, 0, 0));
    const POINT shadows[] = {{left - 1, 4}, {left + 1, 4}, {left - 1, 6}, {left + 1, 6}};
    for (const POINT& at : shadows) {
        RECT rect{at.x, at.y, at.x + width, 18};
        DrawTextA(dc, text, -1, &rect, DT_NOPREFIX | DT_SINGLELINE);
    }
    SetTextColor(dc, PALETTERGB(255, 255, 255));
    RECT rect{left, 5, left + width, 19};
    DrawTextA(dc, text, -1, &rect, DT_NOPREFIX | DT_SINGLELINE);
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    if (font)
        SelectObject(dc, previousFont);
}

void VRHCToolLatchButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Tested apart from the base draw, so the marker is set even when the latch makes that draw
    // skip painting.
    if (item->itemState & ODS_SELECTED)
        pressedMarker = 1;
    VRHCSkinButton::OnDrawItem(item);
}

VRHCTileImageButton::VRHCTileImageButton(qfCWindow* parentWindow, int controlId, int left, int top, int column,
                                         int row)
    : qfCBitmapButton(parentWindow, controlId, WS_TABSTOP | BS_OWNERDRAW)
{
    constexpr int TILE = 32;
    CreateAt({left, top, TILE, TILE});
    qfCClientDC buttonDc(handle);
    normalFace = new qfCBitmap;
    // Made from the window's DC, since a bitmap compatible with a fresh memory DC would be
    // monochrome.
    normalFace->CreateCompatible(buttonDc.GetHandle(), TILE, TILE);
    qfCMemoryDC tile(buttonDc.GetHandle());
    HGDIOBJ previous = SelectObject(tile.GetHandle(), normalFace->GetHandle());
    tile.FillRectangle(0, 0, TILE - 1, TILE - 1, RGB(0, 0, 0));
    // Built by a window without a game to pass: the application's game is read here.
    if (const VRHCGame* game = GetGame())
        game->DrawHexTile(tile, 0, 0, column, row);
    // A bitmap can be selected into only one DC at a time, so the face is freed here for later
    // draws.
    SelectObject(tile.GetHandle(), previous);
    faceRect = {0, 0, TILE, TILE};
    EnableWindow(handle, FALSE);
}

void LoadFolderPicture(qfCBitmap& picture, const char* name)
{
    std::string path;
    BuildDataPath(path, name, DF_BMP);
    try {
        picture.LoadFromFile(path.c_str(), 0);
    } catch (qfCError* error) {
        // Errors are thrown as pointers, so the handler that ends one must delete it.
        delete error;
    }
}

void CopyPictureRect(const qfCBitmap& picture, HDC target, int x, int y, int sourceX, int sourceY, int width,
                     int height)
{
    if (picture.IsEmpty())
        return;
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, picture.GetHandle());
    BitBlt(target, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}
