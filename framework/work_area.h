// Keeping dragged windows reachable: the clamp every movable window and dialog applies to WM_MOVING.
#pragma once
#include <windows.h>

struct WindowMessageRecord;

// Keeps at least 20 pixels of the dragged rectangle inside the work area's bottom-right edges and the
// rectangle's bottom at 20, its right at 30 from the screen's origin or more; the size is kept.
void ClampRectToWorkArea(RECT& rect, const RECT& workArea);
void ClampRectToWorkArea(RECT& rect);

// WM_MOVING: clamps the dragged rectangle and answers the message; false for other messages.
bool ClampMoving(WindowMessageRecord& message);
