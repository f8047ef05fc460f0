// What the peers of the network tests share: a line on the output, a message-only window that records
// the session's notifications, a wait that pumps it, and a session hosted on a free port.
#pragma once
#include "directplay.h"
#include "error.h"
#include "net_protocol.h"
#include <cstdio>

// The last notification, and the last kick seen (a later notice does not hide it).
inline int lastNotify = 0;
inline LPARAM lastNotifyPlayer = 0;
inline int kickSeen = 0;
inline LPARAM kickedPlayer = 0;

inline void Say(const char* text, long a = 0, long b = 0)
{
    printf("%s %ld %ld\n", text, a, b);
    fflush(stdout);
}

inline LRESULT CALLBACK PeerNotifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_NET_NOTIFY) {
        lastNotify = static_cast<int>(wParam);
        lastNotifyPlayer = lParam;
        if (wParam == NN_KICKED) {
            kickSeen = 1;
            kickedPlayer = lParam;
        }
        Say("NOTIFY", static_cast<long>(wParam), static_cast<long>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND MakeNotifyWindow()
{
    WNDCLASSA type{};
    type.lpfnWndProc = PeerNotifyProc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "netpeernotify";
    RegisterClassA(&type);
    return CreateWindowA("netpeernotify", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
}

// Pumps this thread's windows until the condition holds; false at the deadline (a tick count).
template <typename Condition>
bool WaitFor(DWORD deadline, Condition condition)
{
    while (!condition()) {
        if (GetTickCount() > deadline)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
    return true;
}

// Creates the session on the Winsock transport at a free port; the port, or 0.
inline uint16_t HostOnFreePort(qfCDirectPlay& directPlay, const char* name)
{
    directPlay.UseWinsock("");
    for (unsigned attempt = 0; attempt < 20; ++attempt) {
        uint16_t port = static_cast<uint16_t>(
            20000 + (GetTickCount() * 7919u + GetCurrentProcessId() * 31u + attempt * 977u) % 40000);
        directPlay.SetWinsockPort(port);
        try {
            directPlay.CreateSession(name, 8);
            return port;
        } catch (qfCError* error) {
            delete error;
        }
    }
    return 0;
}
