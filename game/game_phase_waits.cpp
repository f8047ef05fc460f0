// Game object: the turn thread's waits for the player's phases and for the computer player, and
// their signals from the interface thread.
#include "game.h"
#include "handoff.h"
#include "main_window_services.h"
#include "thread.h"

namespace {

constexpr DWORD PHASE_WAIT_STEP_MS = 500;

int WaitForPhase(VRHCGame& game, qfCEvent*& slot)
{
    // Registered with the hand-offs, so that clearing the game releases the wait with "no".
    ScopedHandOff handOff(game.handOffs, 0);
    qfCEvent* event = handOff.GetEvent();
    {
        std::lock_guard<std::mutex> guard(game.command.phaseLock);
        slot = event;
        game.command.waitingForPhase = 1;
    }
    game.services.mainWindow->NotifyPhaseChanged();
    // A lost peer is handled after every step without an answer; when the game must stop, so does the wait.
    bool stopped = false;
    while (WaitForSingleObject(event->handle, PHASE_WAIT_STEP_MS) == WAIT_TIMEOUT) {
        if (game.HandlePeerDisconnect() == 1) {
            stopped = true;
            break;
        }
    }
    int go = stopped ? 0 : event->tag;
    std::lock_guard<std::mutex> guard(game.command.phaseLock);
    game.command.waitingForPhase = 0;
    slot = nullptr;
    return go;
}

void SignalPhaseEvent(qfCEvent*& slot, int go)
{
    // The first answer is final: a second signal before the turn thread woke would overwrite it.
    if (slot && slot->handle) {
        slot->tag = go == 1 ? 1 : 0;
        SetEvent(slot->handle);
        slot = nullptr;
    }
}

} // namespace

int VRHCGame::CreateActionEvent()
{
    return WaitForPhase(*this, turnEvents.actionPhase) == 1 ? 1 : 0;
}

int VRHCGame::CreateProductionEvent()
{
    return WaitForPhase(*this, turnEvents.productionPhase) == 1 ? 1 : 0;
}


void VRHCGame::SignalActionEvent(int go)
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    SignalPhaseEvent(turnEvents.actionPhase, go);
}

void VRHCGame::SignalProductionEvent(int go)
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    SignalPhaseEvent(turnEvents.productionPhase, go);
}

int VRHCGame::WaitForAiAnswer()
{
    services.mainWindow->NotifyToolWindowAiWait();
    {
        ScopedHandOff handOff(handOffs, 1);
        bool releasedBefore = false;
        {
            // A release between the stop test and this point cleared the stop: nothing to wait for.
            std::lock_guard<std::mutex> guard(command.phaseLock);
            releasedBefore = !turn.abortRequested;
            turnEvents.aiWait = handOff.GetEvent();
        }
        if (!releasedBefore)
            handOff.Wait();
        std::lock_guard<std::mutex> guard(command.phaseLock);
        turnEvents.aiWait = nullptr;
    }
    services.mainWindow->NotifyToolWindowAiWait();
    return command.aiAnswer;
}

void VRHCGame::ReleaseAiWait(int value)
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    turn.abortRequested = 0;
    command.aiAnswer = value;
    if (turnEvents.aiWait && turnEvents.aiWait->handle)
        SetEvent(turnEvents.aiWait->handle);
}

void VRHCGame::RequestAbort()
{
    turn.abortRequested = 1;
}

bool VRHCGame::IsAbortRequested() const
{
    return turn.gameRunning && turn.abortRequested == 1;
}
