// Child controls: keyboard and focus navigation, the filtered edit, thin control classes,
// list-view, tooltip and menu operations.
#pragma once
#include "window.h"

// Private messages a control posts to its parent window.
enum ControlMessage : UINT {
    UM_CONTROL_ESCAPE = 1124,     // wParam virtual key, lParam key data
    UM_CONTROL_KEY = 1125,        // wParam virtual key, lParam key data
    UM_CONTROL_SETFOCUS = 1126,   // wParam the window that lost the focus, lParam the control object
    UM_CONTROL_KILLFOCUS = 1127,  // wParam the window that gets the focus, lParam the control object
};

// A control's position and size as the creators give it.
struct ControlRect {
    int x;
    int y;
    int width;
    int height;
};

class qfCControl : public qfCWindow {
public:
    qfCControl(const char* windowClass, qfCWindow* parent, int controlId, DWORD style);

    int OnMessage(WindowMessageRecord& message) override;
    // Called for WM_DRAWITEM sent to the parent about this control.
    virtual void OnDrawItem(DRAWITEMSTRUCT* item);

    bool AttachDialogItem();
    int CreateWithText(const char* text, const ControlRect& rect);
    int CreateAt(const ControlRect& rect);

    BYTE defaultButton = 0;          // Enter clicks the control
    qfCWindow* previousControl = nullptr;   // Shift+Tab and Up
    qfCWindow* nextControl = nullptr;       // Tab and Down
    BYTE forwardEscape = 0;
    BYTE forwardKeys = 0;
    BYTE forwardFocus = 0;
    BYTE focusOnHover = 0;

private:
    void PostToParent(UINT msg, WPARAM wParam, LPARAM lParam);
};

// Sends WM_DRAWITEM to the control object of the item; false when the item or its object is missing.
bool ForwardDrawItem(HWND parent, LPARAM drawItem);

// An edit that drops typed characters outside its allowed set or inside its forbidden set.
class qfCEdit : public qfCControl {
public:
    qfCEdit(qfCWindow* parent, int controlId, DWORD style = 0);
    ~qfCEdit() override;

    int OnMessage(WindowMessageRecord& message) override;
    void SetAllowedChars(const char* characters);
    void SetForbiddenChars(const char* characters);

private:
    char* allowed = nullptr;     // null: any character
    char* forbidden = nullptr;   // null: none
};

// True when the code page 932 text holds the character (a double-byte code is lead * 256 + trail).
bool ContainsSjisChar(const char* text, unsigned character);

class qfCStatic : public qfCControl {
public:
    qfCStatic(qfCWindow* parent, int controlId, DWORD style = 0) : qfCControl("Static", parent, controlId, style) {}
};

class qfCPushButton : public qfCControl {
public:
    qfCPushButton(qfCWindow* parent, int controlId, DWORD style = 0) : qfCControl("Button", parent, controlId, style) {}
};

class qfCCheckBox : public qfCPushButton {
public:
    qfCCheckBox(qfCWindow* parent, int controlId, DWORD style = 0) : qfCPushButton(parent, controlId, style) {}
};

class qfCRadioButton : public qfCControl {
public:
    qfCRadioButton(qfCWindow* parent, int controlId, DWORD style = 0) : qfCControl("Button", parent, controlId, style) {}
};

class qfCListBox : public qfCControl {
public:
    qfCListBox(qfCWindow* parent, int controlId, DWORD style = 0) : qfCControl("ListBox", parent, controlId, style) {}
};

class qfCComboBox : public qfCControl {
public:
    qfCComboBox(qfCWindow* parent, int controlId, DWORD style = 0, DWORD extendedStyle = 0)
        : qfCControl("ComboBox", parent, controlId, style)
    {
        exStyle |= extendedStyle;
    }
};

class qfCMultiLineEdit : public qfCEdit {
public:
    qfCMultiLineEdit(qfCWindow* parent, int controlId, DWORD style = 0) : qfCEdit(parent, controlId, style) {}
};

// List-view operations on a control of the system class "SysListView32".
class qfCListView : public qfCControl {
public:
    qfCListView(qfCWindow* parent, int controlId, DWORD style = 0)
        : qfCControl("SysListView32", parent, controlId, style) {}

    LRESULT InsertColumn(int index, const char* text, int columnWidth);
    LRESULT SetItem(int item, int subItem, const char* text, LPARAM data);
    LPARAM GetItemParam(int item, int subItem);
    HWND FindHeader();
    void SetHeaderFont(HFONT font);
};

class qfCToolTip : public qfCWindow {
public:
    explicit qfCToolTip(qfCWindow* owner);
    LRESULT AddTool(HWND tool, const char* text);

    qfCWindow* owner;
};

class qfCMenu {
public:
    explicit qfCMenu(HMENU menu = nullptr) : menu(menu) {}
    BOOL SetItemText(UINT commandId, const char* text);

    HMENU menu;
};
