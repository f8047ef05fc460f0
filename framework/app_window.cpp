// Application object: the window side (message loop, modeless dialogs, main window lookup).
#include "app.h"
#include "dialog.h"
#include "window.h"

// Runs the message loop and keeps the modeless dialogs it serves in a list linked through the
// dialogs' own nextModeless fields. Each message is offered to the main window's accelerators,
// then to the listed dialogs, and is dispatched normally only if none took it. A dialog may be in
// the list only once and must be removed before it is destroyed, because the list holds bare
// pointers.
HWND GetMainWindowHandle()
{
    return theApp.mainWindow ? theApp.mainWindow->GetHandle() : nullptr;
}

void qfCApp::AddModelessDialog(qfCDialog* dialog)
{
    dialog->nextModeless = modelessDialogs;
    modelessDialogs = dialog;
}

void qfCApp::RemoveModelessDialog(qfCDialog* dialog)
{
    // Walks the links rather than the dialogs, so removing the head needs no special case; a
    // dialog not in the list changes nothing.
    for (qfCDialog** link = &modelessDialogs; *link; link = &(*link)->nextModeless) {
        if (*link == dialog) {
            *link = dialog->nextModeless;
            dialog->nextModeless = nullptr;
            return;
        }
    }
}

namespace {

// True when a registered modeless dialog took the message as a dialog key.
bool IsModelessDialogMessage(qfCDialog* head, MSG& message)
{
    for (qfCDialog* dialog = head; dialog; dialog = dialog->nextModeless) {
        HWND window = dialog->GetHandle();
        if (window && IsWindow(window) && IsDialogMessageA(window, &message))
            return true;
    }
    return false;
}

} // namespace

void qfCApp::MessageLoop()
{
    MSG message{};
    for (;;) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            break;
        // -1 reports an error and leaves no message to handle.
        if (got == -1)
            continue;
        HWND main = GetMainWindowHandle();
        if (accelerators && main && TranslateAcceleratorA(main, accelerators, &message))
            continue;
        if (IsModelessDialogMessage(modelessDialogs, message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The loop ends on WM_QUIT, whose wParam carries the exit code.
    exitCode = static_cast<int>(message.wParam);
    DeleteGame();
}
