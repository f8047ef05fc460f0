// What the mail dialog tests share: a press of a dialog button that waits until it is handled, and an
// address-book entry.
#pragma once
#include "mail_turn_files.h"
#include <windows.h>
#include <cstring>

inline void Press(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline MailAddressEntry MailEntry(const char* first, const char* second)
{
    MailAddressEntry entry{};
    strncpy(entry.first, first, sizeof entry.first - 1);
    strncpy(entry.second, second, sizeof entry.second - 1);
    return entry;
}
