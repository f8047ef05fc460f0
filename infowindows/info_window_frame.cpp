// The floating information windows' shared frame handling.
#include "info_window_frame.h"
#include "game.h"
#include "window.h"
#include "work_area.h"

POINT DefaultInfoWindowOrigin(const VRHCGame& game, const qfCWindow* mainWindow)
{
    POINT origin{game.settings.leftInfoPanel == 1 ? 216 : GetSystemMetrics(SM_CXVSCROLL), 0};
    if (mainWindow && mainWindow->GetHandle())
        ClientToScreen(mainWindow->GetHandle(), &origin);
    return origin;
}

void AddInfoWindowHandlers(qfCWindow& window, UINT closeMessage, const char* placementName)
{
    auto requestClose = [&window, closeMessage]() {
        if (qfCWindow* owner = window.GetParentWindow())
            PostMessageA(owner->GetHandle(), closeMessage, 0, 0);
    };
    auto raise = [&window]() { BringWindowToTop(window.GetHandle()); };
    window.SetMessageHandler(WM_DESTROY, [&window, placementName](WindowMessageRecord&) {
        window.SavePlacement(placementName);
        return 0;
    });
    window.SetMessageHandler(WM_CLOSE, [requestClose](WindowMessageRecord& message) {
        requestClose();
        message.result = 0;
        return 1;
    });
    window.SetMessageHandler(WM_RBUTTONDOWN, [requestClose](WindowMessageRecord& message) {
        requestClose();
        message.result = 0;
        return 1;
    });
    window.SetMessageHandler(WM_LBUTTONDOWN, [raise](WindowMessageRecord&) {
        raise();
        return 0;
    });
    window.SetMessageHandler(WM_PARENTNOTIFY, [requestClose, raise](WindowMessageRecord& message) {
        const UINT event = LOWORD(message.wParam);
        if (event == WM_RBUTTONDOWN)
            requestClose();
        else if (event == WM_LBUTTONDOWN)
            raise();
        return 0;
    });
    window.SetMessageHandler(WM_MOVING, [](WindowMessageRecord& message) { return ClampMoving(message) ? 1 : 0; });
}
