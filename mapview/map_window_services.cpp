// VRHCMapWindow as the map window the game object and the rules reach (MapWindowServices).
#include "announcements.h"
#include "game.h"
#include "map_window.h"
#include "attack_confirm_dialog.h"
#include "null_services.h"
#include "thread.h"

// A null event or one without a handle is ignored, so requests may carry no event at all.
void SignalRequestEvent(qfCEvent* event)
{
    if (event && event->handle)
        SetEvent(event->handle);
}

// True means only that the message is queued, not that it has been handled. On false nothing will
// answer, so the caller must not wait.
bool VRHCMapWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    return handle && PostMessageA(handle, message, wParam, lParam);
}

void VRHCMapWindow::PostRefresh(qfCEvent* event)
{
    // A refresh that cannot be posted still lets its waiting sender go.
    if (!PostRequest(UM_MAP_REFRESH, reinterpret_cast<WPARAM>(event), 0))
        SignalRequestEvent(event);
}

// With drawingEnabled at 0, OnEraseBackground does not present the picture while the hex is being
// rendered; only the hex's row band is then shown.
void VRHCMapWindow::RedrawHex(int col, int row)
{
    drawingEnabled = 0;
    RenderHex(col, row);
    PresentArea(HexRowBand(col, row));
    drawingEnabled = 1;
}

// Redraws on the calling thread before returning, unlike PostRefresh, which queues the work.
void VRHCMapWindow::RedrawNow()
{
    if (surfaces)
        Refresh();
}

// UM_MAP_RESET carries no event itself, so this must be set before that message is posted. There
// is one slot: a second call replaces the first event.
void VRHCMapWindow::SetResetDoneEvent(qfCEvent* event)
{
    resetDoneEvent = event;
}

// Clearing the slot hands each stored event out once; a further call gets null, which
// SignalRequestEvent ignores.
qfCEvent* VRHCMapWindow::TakeResetDoneEvent()
{
    qfCEvent* event = resetDoneEvent;
    resetDoneEvent = nullptr;
    return event;
}

// Runs on the calling thread: the turn thread owns the dialog of an interception or a counterattack.
int VRHCMapWindow::RunAttackConfirm(CombatPairRecord& pair, int movedFirst, int mode)
{
    VRHCGame* game = GetGame();
    if (!game)
        return NoMapWindow().RunAttackConfirm(pair, movedFirst, mode);
    int accepted = RunAttackConfirmDialog(this, *game, pair, movedFirst, mode);
    // The slot is read after the dialog, which gets the pair by reference. Slot 2 accepted returns
    // 2; anything but an accepted answer returns -1, which stays distinct from slot 0.
    if (mode == ACM_COUNTER_ATTACK)
        return accepted == 1 ? pair.sides[1].armamentSlot : -1;
    return accepted;
}

void VRHCMapWindow::RunBuildingNotice(int kind, const BuildingRecord& after, const BuildingRecord& before)
{
    // The leading :: reaches the free function, since the plain name would find this member
    // instead. Without a game no notice is shown.
    if (VRHCGame* game = GetGame())
        ::RunBuildingNotice(this, *game, kind, after, before);
}

void VRHCMapWindow::RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore)
{
    if (VRHCGame* game = GetGame())
        ::RunBuildingNoticeByIndex(this, *game, kind, terrainKind, valueAfter, valueBefore);
}

void VRHCMapWindow::RunGameOverNotice(int country, int kind)
{
    if (VRHCGame* game = GetGame())
        ::RunGameOverNotice(this, *game, country, kind);
}

void VRHCMapWindow::RunOccupationNotice(const BuildingRecord& captured, const BuildingRecord& before)
{
    if (VRHCGame* game = GetGame())
        ::RunOccupationNotice(this, *game, captured, before);
}
