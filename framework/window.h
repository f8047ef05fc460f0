// Window base class: every window of the program derives from it.
#pragma once
#include <windows.h>

class qfCWindow {
public:
    virtual ~qfCWindow() = default;
    HWND GetHandle() const { return handle; }

protected:
    HWND handle = nullptr;
};
