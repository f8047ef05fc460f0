// The combo and number helpers the game-conditions dialog's source files share.
#pragma once
#include <windows.h>
#include <cstdio>

// Identifies combo entries by their item data instead of their position, so lists may leave
// numbers out: AddComboItem stores the number, ComboData reads it back and SelectComboData
// searches for it.
inline void AddComboItem(HWND combo, const char* text, LPARAM data)
{
    // The returned index is used because a sorted combo may not append.
    const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

inline int ComboData(HWND combo, int fallback)
{
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return fallback;
    return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

inline void SelectComboData(HWND combo, int data)
{
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    // Without a match the first entry is chosen; an empty list stays unselected.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

inline void SetNumber(HWND item, long long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    SetWindowTextA(item, text);
}

