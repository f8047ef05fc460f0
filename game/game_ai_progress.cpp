// Game object: the turn thread's side of the AI progress display, a percent shown before it goes on.
#include "game.h"
#include "thread.h"
#include "main_window_services.h"

void VRHCGame::PostAiProgress(int percent, qfCEvent* event)
{
    if (turn.gameRunning != 1) {
        if (event && event->handle)
            SetEvent(event->handle);
        return;
    }
    if (!event) {
        services.mainWindow->OnAiProgress(percent, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(command.phaseLock);
        turnEvents.progress = event;
    }
    if (!services.mainWindow->PostRequest(UM_MAIN_AI_PROGRESS, static_cast<WPARAM>(percent), 1))
        SignalAiProgressShown();
}

void VRHCGame::SignalAiProgressShown()
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    if (turnEvents.progress && turnEvents.progress->handle)
        SetEvent(turnEvents.progress->handle);
    turnEvents.progress = nullptr;
}

void VRHCGame::ShowAiProgressAndWait(int percent)
{
    ScopedHandOff handOff(handOffs, 0);
    PostAiProgress(percent, handOff.GetEvent());
    handOff.Wait();
    // The event goes with the hand-off: a late signal must not find it.
    std::lock_guard<std::mutex> guard(command.phaseLock);
    if (turnEvents.progress == handOff.GetEvent())
        turnEvents.progress = nullptr;
}
