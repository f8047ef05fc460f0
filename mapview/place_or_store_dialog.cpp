// The place-or-store question of the campaign deployment.
#include "place_or_store_dialog.h"
#include "resource.h"
#include "work_area.h"

VRHCPlaceOrStoreDialog::VRHCPlaceOrStoreDialog(qfCWindow* parent)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PLACE_OR_STORE), parent, nullptr)
{
}

int VRHCPlaceOrStoreDialog::OnInitDialog()
{
    // Over the map's client area, or over the screen while the map window is minimised.
    RECT area{};
    HWND map = parent ? parent->GetHandle() : nullptr;
    // The minimised state belongs to the top-level window, so it is asked of the map's root and
    // not of the map itself.
    if (map && !IsIconic(GetAncestor(map, GA_ROOT))) {
        GetClientRect(map, &area);
        MapWindowPoints(map, nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    RECT frame{};
    GetWindowRect(handle, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // An area from 0 to 1000 and a width of 200 put the left edge at 400.
    RECT placed{(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2, 0, 0};
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    ClampRectToWorkArea(placed);
    // SWP_NOSIZE makes Windows ignore the two zeros given as the size.
    SetWindowPos(handle, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EnableMenuItem(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return 1;
}

int VRHCPlaceOrStoreDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    if (id == PLACE_OR_STORE_PLACE || id == PLACE_OR_STORE_STORE) {
        // AskPlaceOrStore reads 1 as placing the troop on the map and 0 as housing it.
        End(id == PLACE_OR_STORE_PLACE ? 1 : 0);
    }
    // Escape and the close box ask again: the question needs an answer.
    return 1;
}

int VRHCPlaceOrStoreDialog::OnMessage(WindowMessageRecord& message)
{
    // The message is consumed before the base class sees it, so the dialog stays open.
    if (message.msg == WM_CLOSE) {
        message.result = 0;
        return 1;
    }
    if (message.msg == WM_MOVING) {
        // lParam points to the rectangle Windows is about to use while the window is dragged.
        // Changing it in place keeps the window inside the work area.
        if (auto* rect = reinterpret_cast<RECT*>(message.lParam)) {
            ClampRectToWorkArea(*rect);
            message.result = TRUE;
            return 1;
        }
    }
    return qfCModalDialog::OnMessage(message);
}

bool AskPlaceOrStore(qfCWindow* parent)
{
    VRHCPlaceOrStoreDialog dialog(parent);
    return dialog.ShowModal() && dialog.GetResult() == 1;
}
