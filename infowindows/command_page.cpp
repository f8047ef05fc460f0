// VRHCCommandPage: the page panel that forwards its children's commands.
#include "command_page.h"
#include "work_area.h"

VRHCCommandPage::VRHCCommandPage(qfCWindow* parentWindow, int controlId, const ControlRect& rect, bool visible)
    : qfCControl("Static", parentWindow, controlId, WS_CLIPSIBLINGS)
{
    // Both style changes must precede CreateAt, which creates the window.
    exStyle |= WS_EX_CONTROLPARENT;   // the dialog's keyboard navigation walks into the page
    if (!visible)
        style &= ~WS_VISIBLE;
    CreateAt(rect);
}

int VRHCCommandPage::OnCommand(WindowMessageRecord&, int id, int code)
{
    // Posting lets the child's own message finish before the parent reacts. Only the id and code
    // travel, so the handler finds them in wParam and lParam instead of the layout of a
    // WM_COMMAND.
    if (parent && parent->GetHandle())
        PostMessageA(parent->GetHandle(), UM_PAGE_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(code));
    return 1;
}

bool HandlePageWindowMessage(qfCWindow& window, WindowMessageRecord& message)
{
    if (message.msg == WM_MOVING)
        return ClampMoving(message);
    if (message.msg != UM_PAGE_COMMAND)
        return false;
    window.OnCommand(message, static_cast<int>(message.wParam), static_cast<int>(message.lParam));
    return true;
}
