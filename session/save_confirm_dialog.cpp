// The save prompt: 6, 7 or 2; it cannot be closed from its title bar.
#include "save_confirm_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"

// Asks whether to save and hands back the id of the chosen button, with IDCANCEL as the answer for
// a lost peer and -1 so that a close request gives none.
VRHCSaveConfirmDialog::VRHCSaveConfirmDialog(qfCWindow* owner, VRHCGame& game)
    : VRHCPeerAwarePrompt(IDD_SAVE_CONFIRM, owner, game, IDCANCEL, -1)
{
}

int VRHCSaveConfirmDialog::OnInitDialog()
{
    CenterOnOwner(handle, OwnerHandle(parent));
    if (HMENU menu = GetSystemMenu(handle, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    StartPolling();
    return 0;
}

int VRHCSaveConfirmDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == IDCANCEL) {
        End(IDCANCEL);
        return 1;
    }
    if (id == IDYES || id == IDNO) {
        // With the notice up, yes and no do nothing.
        if (!game.remotePlay.disconnectNoticeShowing)
            End(id);
        return 1;
    }
    return 0;
}

