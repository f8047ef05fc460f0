// What the floating information windows share: their default place beside the information panel and
// the handling of a close, a click, a drag and their placement.
#pragma once
#include "window.h"

class VRHCGame;

// The main window's client point (216, 0) when the information panel is on the left, else (the width
// of a vertical scroll bar, 0), in screen coordinates.
POINT DefaultInfoWindowOrigin(const VRHCGame& game, const qfCWindow* mainWindow);

// A remembered placement value: WindowInfo's key of the window name followed by suffix ("WindowPosLeft").
int ReadWindowInfoValue(const char* name, const char* suffix, int fallback);

// WM_CLOSE and a right click (on the window or, through WM_PARENTNOTIFY, a child) post closeMessage to
// the main window; a left click raises the window; a drag stays in the work area; WM_DESTROY saves the
// placement under placementName (a string that outlives the window).
void AddInfoWindowHandlers(qfCWindow& window, UINT closeMessage, const char* placementName);

// WM_SIZING of a list window: the height becomes base + whole rows of rowHeight (none at least); a
// top edge or corner moves the top, anything else the bottom.
void SnapSizingToRows(WindowMessageRecord& message, int base, int rowHeight);

// A floating information window of the game it shows: the shared handlers above, under its class name.
class VRHCInfoWindow : public qfCWindow {
protected:
    VRHCInfoWindow(const char* className, qfCWindow* parent, VRHCGame& game, UINT closeMessage);
    // A fixed-size captioned tool window with a light grey class brush, at its remembered place or the
    // default one, kept wholly in the work area; not yet shown.
    bool CreateFixedFrame(const char* caption, int clientWidth, int clientHeight);
    // A captioned tool window with a sizing border and a light grey class brush, at its remembered
    // place and size or the default place with frame + client size, kept wholly in the work area; not
    // yet shown. frame receives the size the frame adds to the client area before the window is made.
    bool CreateSizableFrame(const char* caption, SIZE client, SIZE& frame);

    VRHCGame& game;

private:
    const char* placementName;
};
