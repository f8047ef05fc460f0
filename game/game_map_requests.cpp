// The map requests the turn thread waits on: centre the view on a hex, or centre and blink it. The
// event waits in one slot until the map window has handled the request (SignalMapRequestDone).
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "references.h"
#include "thread.h"

namespace {

void PostMapRequest(VRHCGame& game, UINT message, WPARAM wParam, LPARAM lParam, qfCEvent* event)
{
    if (game.turn.gameRunning != 1) {
        if (event && event->handle)
            SetEvent(event->handle);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(game.command.phaseLock);
        game.turnEvents.mapRequest = event;
    }
    // Without a map window nobody would answer: the waiting sender goes on at once.
    if (!game.services.mainWindow->GetMapWindow()->PostRequest(message, wParam, lParam))
        game.SignalMapRequestDone();
}

} // namespace

void VRHCGame::RequestBlinkHex(int col, int row, qfCEvent* event)
{
    PostMapRequest(*this, UM_MAP_BLINK_HEX, static_cast<WPARAM>(PackHexLong({col, row})), 0, event);
}

void VRHCGame::RequestCenterHex(int col, int row, qfCEvent* event)
{
    PostMapRequest(*this, UM_MAP_CENTER_HEX, static_cast<WPARAM>(col), static_cast<LPARAM>(row), event);
}

void VRHCGame::SignalMapRequestDone()
{
    std::lock_guard<std::mutex> guard(command.phaseLock);
    qfCEvent* event = turnEvents.mapRequest;
    turnEvents.mapRequest = nullptr;
    if (event && event->handle)
        SetEvent(event->handle);
}

void WaitForMapRequest(VRHCGame& game, bool blink, HexPoint hex)
{
    ScopedHandOff handOff(game.handOffs, 0);
    if (blink)
        game.RequestBlinkHex(hex.col, hex.row, handOff.GetEvent());
    else
        game.RequestCenterHex(hex.col, hex.row, handOff.GetEvent());
    handOff.Wait();
    // A late answer must not find the event that goes with the hand-off.
    std::lock_guard<std::mutex> guard(game.command.phaseLock);
    if (game.turnEvents.mapRequest == handOff.GetEvent())
        game.turnEvents.mapRequest = nullptr;
}
