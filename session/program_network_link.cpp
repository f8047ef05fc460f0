// ProgramNetworkLink: the line-lost dialog runs on the calling (turn) thread, owned by the main window.
#include "program_network_link.h"
#include "net_game_dialogs.h"

int ProgramNetworkLink::RunLineLostDialog()
{
    VRHCNetLineLostDialog dialog(owner);
    dialog.ShowModal();
    return dialog.GetResult() == 1 ? 1 : 0;
}
