// Picture dialogs: their pictures and background painting.
#include "dialog_pictures.h"
#include "data_path.h"
#include "error.h"
#include "skin_button.h"
#include <string>

// Blits rectangles of a bitmap to a device context and answers a dialog's paint and erase messages
// from a background bitmap. PaintFromPicture uses the area to be redrawn as both source and
// target, so picture and client coordinates coincide and just that part is copied.
void CopyPicture(HBITMAP picture, HDC target, int x, int y, int sourceX, int sourceY, int width, int height)
{
    if (!picture)
        return;
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(target, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
    // The picture must leave the memory DC before the DC is deleted; the bitmap itself still
    // belongs to the caller.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CopyPicture(const qfCBitmap& picture, HDC target, int x, int y, int sourceX, int sourceY, int width, int height)
{
    if (!picture.IsEmpty())
        CopyPicture(picture.GetHandle(), target, x, y, sourceX, sourceY, width, height);
}

void LoadDialogPicture(qfCBitmap& picture, const char* name)
{
    LoadFolderPicture(picture, name);   // the dialog works without its pictures
}

int PaintFromPicture(HWND dialog, const qfCBitmap& background, WindowMessageRecord& message)
{
    if (message.msg == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(dialog, &paint);
        CopyPicture(background, dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.left, paint.rcPaint.top,
                    paint.rcPaint.right - paint.rcPaint.left, paint.rcPaint.bottom - paint.rcPaint.top);
        EndPaint(dialog, &paint);
        return 1;
    }
    // Without a background the erase is reported as unhandled, while WM_PAINT is answered even
    // then, because BeginPaint has already validated the area.
    if (message.msg == WM_ERASEBKGND && !background.IsEmpty()) {
        RECT area{};
        GetClipBox(reinterpret_cast<HDC>(message.wParam), &area);
        CopyPicture(background, reinterpret_cast<HDC>(message.wParam), area.left, area.top, area.left, area.top,
                    area.right - area.left, area.bottom - area.top);
        message.result = 1;
        return 1;
    }
    return 0;
}
