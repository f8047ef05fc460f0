// Posting a request to a window and waiting for its answer.
#include "ui_request.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "thread.h"

namespace {

template <class Window>
bool PostAndWaitOn(Window* window, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent& event)
{
    // A request nobody receives completes at once; waiting for it would block forever.
    if (!window || !event.handle || !window->PostRequest(message, wParam, lParam))
        return false;
    WaitForSingleObject(event.handle, INFINITE);
    return true;
}

} // namespace

bool PostAndWait(MainWindowServices* window, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent& event)
{
    return PostAndWaitOn(window, message, wParam, lParam, event);
}

bool PostAndWait(MapWindowServices* window, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent& event)
{
    return PostAndWaitOn(window, message, wParam, lParam, event);
}
