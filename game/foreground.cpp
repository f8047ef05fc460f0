// The main window brought to the front (foreground.h).
#include "foreground.h"
#include "game.h"
#include "main_window_services.h"
#include "window.h"

void BringMainWindowToFront(const VRHCGame& game)
{
    BringWindowToFrontFromThread(game.services.mainWindow->GetOwnerWindow());
}

void BringMainWindowToFront()
{
    if (const VRHCGame* game = GetGame())
        BringMainWindowToFront(*game);
}
