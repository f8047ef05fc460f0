// qfCControl and the thin control classes: key and focus forwarding, character filters,
// list-view, tooltip and menu operations.
#include "control.h"
#include <cstring>

// Ties control objects to system controls, either by attaching to an item a dialog has already
// made or by creating a new window. The constructor tries the attachment at once, and
// CreateWithText tries it again before it creates anything. Key and focus messages then run
// through OnMessage, which moves the focus along the previousControl and nextControl links or
// posts a private message to the parent. The edit filters characters before that step, and owner
// drawing comes back from the parent through ForwardDrawItem.
qfCControl::qfCControl(const char* windowClass, qfCWindow* parentWindow, int controlId, DWORD controlStyle)
    : qfCWindow(windowClass, parentWindow, controlId)
{
    style |= WS_CHILD | WS_VISIBLE | controlStyle;
    AttachDialogItem();
}

bool qfCControl::AttachDialogItem()
{
    if (handle)
        return true;
    // The parent's window must exist before its item can be looked up; until then this fails
    // harmlessly, and CreateWithText can try again later.
    if (!parent || !parent->GetHandle())
        return false;
    HWND item = GetDlgItem(parent->GetHandle(), id);
    if (!item)
        return false;
    Attach(item, false);
    return true;
}

int qfCControl::CreateWithText(const char* text, const ControlRect& rect)
{
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    // An existing dialog item counts as success: the rectangle is only recorded and the text is
    // not used.
    if (AttachDialogItem())
        return 1;
    // The title borrows the caller's pointer just for the Create call and is cleared afterwards,
    // so it never outlives the caller's text.
    title = text;
    int created = Create() ? 1 : 0;
    title = nullptr;
    return created;
}

int qfCControl::CreateAt(const ControlRect& rect)
{
    return CreateWithText(nullptr, rect);
}

void qfCControl::OnDrawItem(DRAWITEMSTRUCT*)
{
}

void qfCControl::PostToParent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND parentHandle = GetParent(handle);
    // Only a parent with its own framework object gets the message. It is posted, so the parent
    // handles it after the current message has finished.
    if (parentHandle && qfCWindow::FromHandle(parentHandle))
        PostMessageA(parentHandle, msg, wParam, lParam);
}

int qfCControl::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_KEYDOWN: {
        const WPARAM key = message.wParam;
        if (key == VK_RETURN && defaultButton) {
            PostMessageA(handle, BM_CLICK, 0, 0);
            return 1;
        }
        if (key == VK_TAB) {
            // A negative result means the high bit is set, so Shift is down at this moment. With
            // no control linked in that direction, Tab goes on to the forwarding below.
            qfCWindow* target = GetAsyncKeyState(VK_SHIFT) < 0 ? previousControl : nextControl;
            if (target) {
                SetFocus(target->GetHandle());
                return 1;
            }
        }
        if (key == VK_DOWN && nextControl) {
            SetFocus(nextControl->GetHandle());
            return 1;
        }
        if (key == VK_UP && previousControl) {
            SetFocus(previousControl->GetHandle());
            return 1;
        }
        // Key forwarding takes precedence: with both flags set, Escape arrives as UM_CONTROL_KEY
        // and not as UM_CONTROL_ESCAPE. The 0 returned afterwards leaves the key unhandled here,
        // unlike the cases above that return 1.
        if (forwardKeys)
            PostToParent(UM_CONTROL_KEY, key, message.lParam);
        else if (forwardEscape && key == VK_ESCAPE)
            PostToParent(UM_CONTROL_ESCAPE, key, message.lParam);
        return 0;
    }
    case WM_SETFOCUS:
        if (forwardFocus)
            PostToParent(UM_CONTROL_SETFOCUS, message.wParam, reinterpret_cast<LPARAM>(this));
        return 0;
    case WM_KILLFOCUS:
        if (forwardFocus)
            PostToParent(UM_CONTROL_KILLFOCUS, message.wParam, reinterpret_cast<LPARAM>(this));
        return 0;
    case WM_MOUSEMOVE:
        if (focusOnHover && GetFocus() != handle)
            SetFocus(handle);
        return 0;
    default:
        return 0;
    }
}

bool ForwardDrawItem(HWND parentHandle, LPARAM drawItem)
{
    DRAWITEMSTRUCT* item = reinterpret_cast<DRAWITEMSTRUCT*>(drawItem);
    if (!item)
        return false;
    HWND child = GetDlgItem(parentHandle, static_cast<int>(item->CtlID));
    if (!child)
        return false;
    // The cast also rejects window objects that are not controls, such as a tooltip, as well as a
    // child without any object.
    qfCControl* control = dynamic_cast<qfCControl*>(qfCWindow::FromHandle(child));
    if (!control)
        return false;
    control->OnDrawItem(item);
    return true;
}

bool ContainsSjisChar(const char* text, unsigned character)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned current = *p++;
        // Stepping by whole characters keeps a trail byte from matching a single-byte character:
        // 83 5C is compared as 0x835C, so a search for 0x5C does not hit it. A lead byte right
        // before the terminator is compared alone, which keeps the loop from running past the end.
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(current)) && *p)
            current = current << 8 | *p++;
        if (current == character)
            return true;
    }
    return false;
}

qfCEdit::qfCEdit(qfCWindow* parentWindow, int controlId, DWORD controlStyle)
    : qfCControl("Edit", parentWindow, controlId, controlStyle)
{
}

qfCEdit::~qfCEdit()
{
    delete[] allowed;
    delete[] forbidden;
}

namespace {

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = strlen(text);
    char* copy = new char[length + 1];
    memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

void qfCEdit::SetAllowedChars(const char* characters)
{
    // The set is copied, so the caller may free its text. Null removes the filter, whereas a set
    // with no characters rejects everything the filter looks at.
    delete[] allowed;
    allowed = CopyText(characters);
}

void qfCEdit::SetForbiddenChars(const char* characters)
{
    delete[] forbidden;
    forbidden = CopyText(characters);
}

int qfCEdit::OnMessage(WindowMessageRecord& message)
{
    // The filters judge whole characters: a double-byte one is joined from its two WM_CHARs first.
    if (message.msg == WM_CHAR && !JoinDoubleByteChar(message))
        return 1;
    // Codes 0 to 19 bypass both sets, so Backspace (8) and Enter (13) work even when the allowed
    // set does not list them. When both sets are present, a character must pass both; returning 1
    // drops it.
    if (message.msg == WM_CHAR && message.wParam > 19) {
        const unsigned character = static_cast<unsigned>(message.wParam);
        if ((allowed && !ContainsSjisChar(allowed, character)) || (forbidden && ContainsSjisChar(forbidden, character)))
            return 1;
    }
    return qfCControl::OnMessage(message);
}

LRESULT qfCListView::InsertColumn(int index, const char* text, int columnWidth)
{
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM | (text ? LVCF_TEXT : 0);
    column.fmt = LVCFMT_LEFT;
    column.cx = columnWidth;
    column.pszText = const_cast<char*>(text);
    column.iSubItem = index;
    return SendMessageA(handle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

LRESULT qfCListView::SetItem(int item, int subItem, const char* text, LPARAM data)
{
    LVITEMA entry{};
    entry.iItem = item;
    entry.iSubItem = subItem;
    entry.pszText = const_cast<char*>(text);
    // Column 0 inserts a new row and the other columns fill an existing one, so a row's column 0
    // has to come first. The data value is stored only by that insertion and is ignored for other
    // columns.
    if (subItem == 0) {
        entry.mask = LVIF_TEXT | LVIF_PARAM;
        entry.lParam = data;
        return SendMessageA(handle, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
    }
    entry.mask = LVIF_TEXT;
    return SendMessageA(handle, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
}

LPARAM qfCListView::GetItemParam(int item, int subItem)
{
    LVITEMA entry{};
    entry.mask = LVIF_PARAM;
    entry.iItem = item;
    entry.iSubItem = subItem;
    SendMessageA(handle, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
    // The entry starts zeroed, so a failed query gives 0, the same as a stored 0.
    return entry.lParam;
}

HWND qfCListView::FindHeader()
{
    if (HWND header = FindChildByClass("SysHeader32"))
        return header;
    // Without a child of the header class, the first child window found stands in for it.
    std::vector<HWND> children;
    GetChildWindows(children);
    return children.empty() ? nullptr : children.front();
}

void qfCListView::SetHeaderFont(HFONT font)
{
    if (HWND header = FindHeader())
        SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

qfCToolTip::qfCToolTip(qfCWindow* ownerWindow) : qfCWindow(TOOLTIPS_CLASSA, ownerWindow, 0), owner(ownerWindow)
{
    style = TTS_ALWAYSTIP;
    Create();
}

LRESULT qfCToolTip::AddTool(HWND tool, const char* text)
{
    TOOLINFOA info{};
    info.cbSize = 44;
    // TTF_IDISHWND makes uId a window handle, and TTF_SUBCLASS lets the tooltip watch the tool's
    // mouse messages itself, so the owner need not relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner ? owner->GetHandle() : nullptr;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<char*>(text);
    return SendMessageA(handle, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL qfCMenu::SetItemText(UINT commandId, const char* text)
{
    MENUITEMINFOA info{};
    info.cbSize = 44;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text);
    // FALSE means the item is found by command ID, not by position; the mask limits the change to
    // its text.
    return SetMenuItemInfoA(menu, commandId, FALSE, &info);
}
