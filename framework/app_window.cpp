// Application object: the window side (message loop, modeless dialogs, main window lookup).
#include "app.h"
#include "window.h"

HWND GetMainWindowHandle()
{
    return theApp.mainWindow ? theApp.mainWindow->GetHandle() : nullptr;
}
