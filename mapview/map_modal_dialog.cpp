// The map's modal dialogs: placement, dragging, cancelling and the game poll.
#include "map_modal_dialog.h"
#include "bitmap.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include <string>

namespace {

// The id is compared in OnMessage, so ticks of other timers on the same window pass on to the base
// class.
constexpr UINT_PTR POLL_TIMER = 1;

} // namespace

VRHCMapModalDialog::VRHCMapModalDialog(int templateId, qfCWindow* parent, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(templateId), parent, nullptr), game(game)
{
}

// The pointer is kept rather than copied and is read again in WM_DESTROY, so the name must outlive
// the window; a string literal does.
void VRHCMapModalDialog::PlaceOnOwner(const char* placementName)
{
    CenterOnOwner(handle, OwnerHandle(parent));
    RECT frame{};
    GetWindowRect(handle, &frame);
    ClampRectToWorkArea(frame);
    // The clamped position is applied first, so it stands as the fallback when no placement name
    // is given.
    SetWindowPos(handle, nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    placement = placementName;
    if (placement)
        RestorePlacement(placement, false, true);
}

bool VRHCMapModalDialog::LoadDataPicture(qfCBitmap& bitmap, const char* fileName)
{
    try {
        std::string path;
        bitmap.LoadFromFile(BuildDataPath(path, fileName, DF_BMP).c_str(), 0);
        return true;
    } catch (qfCError* error) {
        // The error arrives as a pointer, so this handler owns it and has to delete it before
        // reporting failure through the return value.
        delete error;
        return false;
    }
}

void VRHCMapModalDialog::StartGamePoll()
{
    polling = SetTimer(handle, POLL_TIMER, 100, nullptr) != 0;
}

int VRHCMapModalDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so its position can be saved and its timer
        // stopped; the message then goes on to the base class.
        if (placement)
            SavePlacement(placement);
        if (polling)
            KillTimer(handle, POLL_TIMER);
        polling = false;
        break;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        End(0);
        message.result = 0;
        return 1;
    case WM_TIMER:
        if (message.wParam != POLL_TIMER)
            break;
        if (!game.turn.gameRunning)
            End(0);
        message.result = 0;
        return 1;
    case WM_MOVING:
        if (auto* rect = reinterpret_cast<RECT*>(message.lParam)) {
            // For WM_MOVING, lParam points to the proposed drag rectangle. Changing it in place
            // and answering TRUE makes Windows move the window to the clamped position.
            ClampRectToWorkArea(*rect);
            message.result = TRUE;
            return 1;
        }
        break;
    default: break;
    }
    return qfCModalDialog::OnMessage(message);
}
