// Which DirectX the machine offers, told by the interfaces that DirectDraw and its surfaces answer.
#pragma once
#include <windows.h>

// Version codes: 0, 0x100, 0x200, 0x300, 0x500 or 0x600 (DirectX 6 or later).
inline constexpr DWORD DIRECTX_VERSION_6 = 0x600;

enum DirectXPlatform : DWORD {
    DXP_UNKNOWN = 0,
    DXP_WINDOWS_9X = 1,
    DXP_WINDOWS_NT = 2,
};

// Failures are written to the debugger output; those past the system check also show a plain box.
void ProbeDirectXVersion(DWORD& version, DWORD& platform);
