// The roster and editor lists paint their lines over pieces of the dialog's picture: each repaints
// itself whole on every message that scrolls it, so those pieces stay under their lines.
#pragma once
#include "window.h"

// True for "MSWHEEL_ROLLMSG", the wheel, a new top line, the scroll keys (33..40) and scrolling other
// than its end.
inline bool ScrollsListLines(const WindowMessageRecord& message)
{
    static const UINT wheel = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    return message.msg == wheel || message.msg == WM_MOUSEWHEEL || message.msg == LB_SETTOPINDEX ||
           (message.msg == WM_KEYDOWN && message.wParam >= 33 && message.wParam <= 40) ||
           ((message.msg == WM_VSCROLL || message.msg == WM_HSCROLL) && LOWORD(message.wParam) != SB_ENDSCROLL);
}
