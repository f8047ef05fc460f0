// VRHCMainWindow: the auto-move settings window it opens and closes, and the troop group selection
// that window and the map ask for.
#include "auto_move_set_window.h"
#include "game.h"
#include "main_window.h"
#include "map_window.h"
#include "resource.h"
#include "tool_window.h"
#include "unit_command_window.h"

// Moves a troop group order through its stages: begin, confirm, choose a target, or cancel. The
// group itself lives in the game object, while the map window is told of each later stage by a
// posted request and so reacts after the call has returned. Stages that are carried out end by
// posting UM_AUTOMOVE_SYNC to the settings window, so that it follows the new state.
void VRHCMainWindow::PostToAutoMoveWindow(UINT message) { children.Post(CWK_AUTO_MOVE, message); }

void VRHCMainWindow::NotifyCommandModeEntered()
{
    PostToToolWindow(UM_TOOL_COMMAND_STARTED);
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::NotifyCommandModeLeft()
{
    PostToToolWindow(UM_TOOL_COMMAND_ENDED);
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::ToggleAutoMoveWindow()
{
    if (children.IsOpen(CWK_AUTO_MOVE)) {
        // Cancelling comes first, so that no half-made group or map command outlives the window.
        CancelGroupSelection();
        CloseChildWindow(CWK_AUTO_MOVE);
        return;
    }
    OpenChildWindow(CWK_AUTO_MOVE);
}

void VRHCMainWindow::BeginGroupSelection()
{
    game.BeginTroopGroup();
    NotifyCommandModeEntered();
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::ConfirmGroupSelection()
{
    // Outside a waiting phase, or during a running command, the request is dropped and the group
    // stays as it was.
    if (!game.command.waitingForPhase || game.command.inProgress)
        return;
    game.ConfirmTroopGroup();
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_BEGIN_GROUP_COMMAND, 0, 0);
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::PostGroupMoveTarget(int flag, int col, int row)
{
    // Column and row share one LPARAM: column 12, row 5 becomes 0x0005000C. The mask keeps a
    // negative column from overwriting the row's half.
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_CONFIRM_AUTO_MOVE, static_cast<WPARAM>(flag),
                         static_cast<LPARAM>((col & 0xFFFF) | (row & 0xFFFF) << 16));
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::CancelGroupSelection()
{
    game.ClearTroopGroup();
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_CANCEL_COMMAND, 0, 0);
    // Runs even without a map window, so the tool window still learns that the command mode ended.
    NotifyCommandModeLeft();
}

void VRHCMainWindow::AddAutoMoveHandlers()
{
    auto message = [this](UINT id, auto run) {
        // run is captured by value because the handler is called long after this function's locals
        // are gone.
        SetMessageHandler(id, [run](WindowMessageRecord& m) {
            run(m);
            m.result = 0;
            return 1;
        });
    };
    message(UM_MAIN_TOGGLE_AUTO_MOVE_WINDOW, [this](WindowMessageRecord&) { ToggleAutoMoveWindow(); });
    message(UM_MAIN_BEGIN_GROUP, [this](WindowMessageRecord&) { BeginGroupSelection(); });
    message(UM_MAIN_CONFIRM_GROUP, [this](WindowMessageRecord&) { ConfirmGroupSelection(); });
    message(UM_MAIN_GROUP_TARGET, [this](WindowMessageRecord& m) {
        PostGroupMoveTarget(static_cast<int>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
    });
    message(UM_MAIN_CANCEL_GROUP, [this](WindowMessageRecord&) { CancelGroupSelection(); });
    SetCommandHandler(IDM_AUTO_MOVE, [this](WindowMessageRecord&, int) {
        ToggleAutoMoveWindow();
        return 1;
    });
}
