// What the floating information windows share: their default place beside the information panel and
// the handling of a close, a click, a drag and their placement.
#pragma once
#include <windows.h>

class qfCWindow;
class VRHCGame;

// The main window's client point (216, 0) when the information panel is on the left, else (the width
// of a vertical scroll bar, 0), in screen coordinates.
POINT DefaultInfoWindowOrigin(const VRHCGame& game, const qfCWindow* mainWindow);

// WM_CLOSE and a right click (on the window or, through WM_PARENTNOTIFY, a child) post closeMessage to
// the main window; a left click raises the window; a drag stays in the work area; WM_DESTROY saves the
// placement under placementName (a string that outlives the window).
void AddInfoWindowHandlers(qfCWindow& window, UINT closeMessage, const char* placementName);
