// VRHCMainWindow: the AI progress window it opens, feeds and closes for the turn thread.
#include "main_window.h"
#include "game.h"
#include "think_progress_window.h"

int VRHCMainWindow::OnShowAiProgress(WindowMessageRecord& message)
{
    if (!aiProgressWindow) {
        aiProgressWindow = new VRHCThinkProgressWindow(this, static_cast<int>(message.wParam));
        children.Set(CWK_AI_PROGRESS, aiProgressWindow->GetHandle());
    }
    return 1;
}

int VRHCMainWindow::OnAiProgressReport(WindowMessageRecord& message)
{
    // Without a window nothing is drawn: the turn thread goes on at once.
    if (aiProgressWindow)
        aiProgressWindow->SetProgressEvent(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
    else if (message.lParam > 0)
        game.SignalAiProgressShown();
    return 1;
}

void VRHCMainWindow::OnAiProgress(int percent, int flag)
{
    // Called on the turn thread: the window may be closing, so the report goes through the queue.
    PostMessageA(handle, UM_MAIN_AI_PROGRESS, static_cast<WPARAM>(percent), flag);
}

void VRHCMainWindow::CloseAiProgress()
{
    // The window deletes itself; its destructor releases a report still waiting.
    VRHCThinkProgressWindow* window = aiProgressWindow;
    aiProgressWindow = nullptr;
    children.Clear(CWK_AI_PROGRESS);
    if (window && window->GetHandle())
        DestroyWindow(window->GetHandle());
}
