// The drag clamp of movable windows.
#include "work_area.h"
#include "window.h"

// Shifts a dragged rectangle by whole offsets, so a limit moves it without resizing it; the
// WM_MOVING handler passes the message's rectangle through this clamp, using the current work
// area.
void ClampRectToWorkArea(RECT& rect, const RECT& area)
{
    if (rect.top > area.bottom - 20)
        OffsetRect(&rect, 0, (area.bottom - 20) - rect.top);
    if (rect.bottom < 20)
        OffsetRect(&rect, 0, 20 - rect.bottom);
    if (rect.left > area.right - 20)
        OffsetRect(&rect, (area.right - 20) - rect.left, 0);
    if (rect.right < 30)
        OffsetRect(&rect, 30 - rect.right, 0);
}

void ClampRectToWorkArea(RECT& rect)
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ClampRectToWorkArea(rect, area);
}

bool ClampMoving(WindowMessageRecord& message)
{
    if (message.msg != WM_MOVING)
        return false;
    // For WM_MOVING, lParam points at the proposed RECT, so changing it in place moves the window.
    ClampRectToWorkArea(*reinterpret_cast<RECT*>(message.lParam));
    message.result = TRUE;
    return true;
}
