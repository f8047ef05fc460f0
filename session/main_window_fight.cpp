// The fight hand-off: a fight resolved on a worker thread is shown by the main window, which sets the
// worker's done flag when the fight has been shown or cannot be.
#include "main_window.h"
#include "clash_view.h"

void VRHCMainWindow::AddFightHandlers()
{
    SetMessageHandler(UM_MAIN_PLAY_FIGHT, [this](WindowMessageRecord& m) { return OnPlayFight(m); });
    SetMessageHandler(UM_FIGHT_DONE, [this](WindowMessageRecord& m) { return OnFightDone(m); });
}

void VRHCMainWindow::SetFightDoneFlag(volatile LONG* flag)
{
    fightDoneFlag.store(flag);
}

void VRHCMainWindow::EnableCloseItem(bool enable)
{
    if (HMENU menu = GetSystemMenu(handle, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void VRHCMainWindow::FinishRequestedFight()
{
    volatile LONG* flag = fightDoneFlag.exchange(nullptr);
    if (flag)
        InterlockedExchange(flag, 1);
    EnableCloseItem(true);
}

int VRHCMainWindow::OnPlayFight(WindowMessageRecord& message)
{
    EnableCloseItem(false);
    // When the animation cannot start no UM_FIGHT_DONE will come, so the wait ends at once.
    const auto* records = reinterpret_cast<const ClashViewFightRecord*>(message.wParam);
    if (!records || !ClashViewPlay(records, message.lParam != 0))
        FinishRequestedFight();
    return 1;
}

int VRHCMainWindow::OnFightDone(WindowMessageRecord&)
{
    FinishRequestedFight();
    if (fightHostWindow) {
        PostMessageA(fightHostWindow->GetHandle(), WM_CLOSE, 0, 0);
        fightHostWindow = nullptr;
    }
    return 1;
}
