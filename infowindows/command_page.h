// VRHCCommandPage: a panel of controls that hands every command of its children on to its owner.
#pragma once
#include "control.h"

// A page panel's child command, posted to the page's parent: wParam the control id, lParam the code.
inline constexpr UINT UM_PAGE_COMMAND = 1229;

class VRHCCommandPage : public qfCControl {
public:
    // Creates the panel ("Static") at the parent's client coordinates; hidden unless visible.
    VRHCCommandPage(qfCWindow* parent, int controlId, const ControlRect& rect, bool visible);

    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};

// The messages every window with page panels answers alike: a dragged rectangle is kept in the work
// area, and a page's forwarded command goes to the window's OnCommand. True when the message was one.
bool HandlePageWindowMessage(qfCWindow& window, WindowMessageRecord& message);
