// VRHCDisplayItemsWindow: the display-items companion windows.
#include "display_items_window.h"

// Shows a column of check boxes that mirror bits of an option word held by reference. Create sets
// the boxes from the word and docks the window; a click writes the box's bits back and posts the
// redraw message to the owner. The boxes are not read from the word again, so a change made
// elsewhere does not show in them. FollowOwner has to be given the owner's messages to keep the
// window docked. The owner and the option word must outlive this window.
VRHCDisplayItemsWindow::VRHCDisplayItemsWindow(const char* className, qfCWindow* mainWindow, qfCWindow* owner,
                                               int captionId, std::vector<DisplayItem> items, SIZE client,
                                               int32_t& option, UINT redrawMessage, HFONT font)
    : qfCWindow(className, mainWindow, 0), owner(owner), captionId(captionId), items(std::move(items)),
      client(client), option(option), redrawMessage(redrawMessage), font(font)
{
}

bool VRHCDisplayItemsWindow::Create()
{
    title = "";
    style = WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_MENU);
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // A provisional place; Dock moves the window before Create returns.
    x = y = 0;
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    if (!qfCWindow::Create())
        return false;
    // Owned by the list window, so that it stays with it in the z-order.
    SetWindowLongPtrA(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->GetHandle()));
    // For a child window the menu argument carries the control's id, by which OnCommand and
    // GetDlgItem find it.
    auto make = [this](const char* className, const char* text, DWORD extra, int id, int left, int top, int w, int h) {
        HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | extra, left, top, w, h, handle,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                       nullptr);
        // Controls made directly start with the system font, so each is given the window's font.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    make("Static", "表示項目", 0, captionId, 4, 4, 48, 12);
    for (const DisplayItem& item : items) {
        HWND box = make("Button", item.label, BS_AUTOCHECKBOX | WS_TABSTOP, item.id, item.x, item.y, 66, 14);
        // One set bit of the mask is enough: with mask 6 and option 2 the box is checked, and
        // unchecking it clears both bits.
        const bool checked = (static_cast<uint32_t>(option) & item.mask) != 0;
        SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    Dock();
    return true;
}

void VRHCDisplayItemsWindow::Dock()
{
    if (!handle || !owner || !owner->GetHandle())
        return;
    RECT ownerRect{};
    GetWindowRect(owner->GetHandle(), &ownerRect);
    // Takes the top of the client area in screen coordinates, so the window lines up below the
    // owner's caption.
    POINT clientTop{0, 0};
    ClientToScreen(owner->GetHandle(), &clientTop);
    RECT own{};
    GetWindowRect(handle, &own);
    SetWindowPos(handle, owner->GetHandle(), ownerRect.right, clientTop.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // The size measured before the move still holds, as the call above leaves it unchanged.
    MoveInWorkArea(ownerRect.right, clientTop.y, own.right - own.left, own.bottom - own.top, TRUE, WAF_WHOLE);
}

void VRHCDisplayItemsWindow::FollowOwner(const WindowMessageRecord& message)
{
    const auto* position = reinterpret_cast<const WINDOWPOS*>(message.lParam);
    // The message is tested before the pointer is read: in WM_MOVE lParam holds coordinates and no
    // WINDOWPOS. Position changes flagged SWP_NOZORDER are passed over, as the order has not
    // changed.
    if (message.msg == WM_MOVE || (message.msg == WM_WINDOWPOSCHANGED && position && !(position->flags & SWP_NOZORDER)))
        Dock();
}

int VRHCDisplayItemsWindow::OnMessage(WindowMessageRecord& message)
{
    auto raiseOwner = [this]() {
        if (owner && owner->GetHandle())
            BringWindowToTop(owner->GetHandle());
    };
    if (message.msg == WM_LBUTTONDOWN) {
        raiseOwner();
        message.result = 0;
        return 1;
    }
    // A click on a check box goes to that control and not to this window; the parent notification
    // lets it raise the owner all the same.
    if (message.msg == WM_PARENTNOTIFY) {
        const UINT event = LOWORD(message.wParam);
        if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN)
            raiseOwner();
        message.result = 0;
        return 1;
    }
    return qfCWindow::OnMessage(message);
}

int VRHCDisplayItemsWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (code != BN_CLICKED)
        return 0;
    for (const DisplayItem& item : items) {
        if (item.id != id)
            continue;
        // An automatic check box has already switched when BN_CLICKED arrives, so this reads the
        // new state.
        const bool checked = SendMessageA(GetDlgItem(handle, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        uint32_t bits = static_cast<uint32_t>(option);
        // Other items' bits stay as they were: unchecking mask 4 in option 5 leaves 1.
        bits = checked ? bits | item.mask : bits & ~item.mask;
        option = static_cast<int32_t>(bits);
        // Posted and not sent, so the click is finished before the owner redraws.
        if (owner && owner->GetHandle())
            PostMessageA(owner->GetHandle(), redrawMessage, 0, 0);
        return 1;
    }
    return 0;
}
