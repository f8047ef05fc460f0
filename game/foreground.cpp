// The main window brought to the front (foreground.h).
#include "foreground.h"
#include "game.h"
#include "mainwindow_services.h"
#include "window.h"

void BringMainWindowToFront()
{
    if (VRHCGame* game = GetGame())
        BringWindowToFrontFromThread(game->services.mainWindow->GetOwnerWindow());
}
