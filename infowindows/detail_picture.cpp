// The composed picture of the detail windows.
#include "detail_picture.h"
#include "data_path.h"
#include "dc.h"
#include "error.h"
#include "game.h"
#include <string>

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
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

void DetailPicture::Paint(HWND window) const
{
    PAINTSTRUCT paint{};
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
    if (owner && !IsIconic(owner)) {
        GetClientRect(owner, &area);
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    SetWindowPos(dialog, nullptr, (area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
}
