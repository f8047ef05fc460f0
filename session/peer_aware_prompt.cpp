// A prompt that a lost peer's notice cancels.
#include "peer_aware_prompt.h"
#include "dialog_helpers.h"
#include "game.h"

namespace {

// Runs a modal prompt that looks every 100 ms for the lost-peer notice and, once it is showing,
// ends with the cancel answer. A derived prompt must call StartPolling after its window exists,
// since the timer belongs to that window; WM_DESTROY stops it.
constexpr UINT_PTR POLL_TIMER = 1;
constexpr UINT POLL_MS = 100;

} // namespace

VRHCPeerAwarePrompt::VRHCPeerAwarePrompt(int templateId, qfCWindow* owner, VRHCGame& game, int cancelAnswer,
                                         int closeAnswer)
    : qfCModalDialog(MAKEINTRESOURCEA(templateId), owner, nullptr), game(game), cancelAnswer(cancelAnswer),
      closeAnswer(closeAnswer)
{
}

void VRHCPeerAwarePrompt::StartPolling()
{
    SetTimer(handle, POLL_TIMER, POLL_MS, nullptr);
}

int VRHCPeerAwarePrompt::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam == POLL_TIMER && game.remotePlay.disconnectNoticeShowing)
            End(cancelAnswer);
        return 1;
    case WM_CLOSE:
        // With a negative answer the prompt stays open, yet the message still counts as handled.
        if (closeAnswer >= 0)
            End(closeAnswer);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        KillTimer(handle, POLL_TIMER);
        return 0;
    default:
        return ClampMoving(message) ? 1 : 0;
    }
}
