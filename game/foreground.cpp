// The main window brought to the front (foreground.h).
#include "foreground.h"
#include "game.h"
#include "main_window_services.h"
#include "window.h"

void BringMainWindowToFront(const VRHCGame& game)
{
    // A question open over the main window stays over it: the front goes to the question.
    HWND main = game.services.mainWindow->GetOwnerWindow();
    HWND front = main ? GetLastActivePopup(main) : nullptr;
    BringWindowToFrontFromThread(front && IsWindowVisible(front) ? front : main);
}

void BringMainWindowToFront()
{
    if (const VRHCGame* game = GetGame())
        BringMainWindowToFront(*game);
}
