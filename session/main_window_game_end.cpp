// VRHCMainWindow: the end of a game on the interface thread: the end-of-game save, the debriefing,
// the result window, the tidying of the game's views, the game over that clears it, and the caption.
#include "main_window.h"
#include "debriefing_dialog.h"
#include "error.h"
#include "game.h"
#include "game_end_plan.h"
#include "game_end_title.h"
#include "info_panel_window.h"
#include "map_window_services.h"
#include "result_window.h"
#include "setup_dialogs.h"
#include <windows.h>

namespace {

constexpr UINT MAP_END_GAME = 1141;   // the map window shows its empty background
constexpr UINT GAME_END_RETRY_MS = 500;
constexpr UINT WEAPON_LIST_REBUILD = 1132;   // the weapon list rebuilds its production list itself

} // namespace

void VRHCMainWindow::AddGameEndHandlers()
{
    SetMessageHandler(UM_MAIN_GAME_END, [this](WindowMessageRecord& m) { return OnGameEnd(m); });
    SetMessageHandler(UM_MAIN_GAME_OVER, [this](WindowMessageRecord& m) { return OnGameOver(m); });
    SetMessageHandler(UM_MAIN_GAME_OVER_FROM_THREAD, [this](WindowMessageRecord& m) { return OnGameOver(m); });
}

int VRHCMainWindow::OnGameEnd(WindowMessageRecord&)
{
    const GameEndPlan plan = PlanGameEnd(game, IsIconic(handle) != 0);
    if (plan.waitForRestore) {
        // The timer asks again; the turn thread keeps waiting until the screens have been shown.
        SetTimer(handle, MAIN_TIMER_GAME_END, GAME_END_RETRY_MS, nullptr);
        return 1;
    }
    qfCEvent* event = TakePendingUiEvent();
    if (!plan.autosaveName.empty()) {
        std::string path;
        VRHCGame::BuildDataPath(path, plan.autosaveName.c_str(), DF_ROOT);
        game.SaveGame(path.c_str(), false, false);   // a failure is reported by the save and ends nothing
    }
    if (plan.debriefing)
        RunDebriefingDialog(this, game);
    ResultMusic music;
    music.stopPlayers = [this] { StopMusicPlayers(); };
    music.fadeOut = [this] {
        if (sound)
            sound->FadeOutMusic();
    };
    RunGameResultDialog(this, game, music);
    if (plan.registerMyUnits)
        game.services.setupDialogs->RunMyUnitRoster(this, 0);
    if (plan.saveMailTurn)
        EndMailMatch();
    CloseGameViews(true, true);
    SetEventRecord(event);
    if (plan.postGameOver)
        PostRequest(UM_MAIN_GAME_OVER, 0, 0);
    return 1;
}

void VRHCMainWindow::EndMailMatch()
{
    try {
        game.SaveMailTurn(1, 0, 0);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        return;
    }
    // Asked after the final file: this side's own role has ended with it.
    if (game.HasMailMatchRoles())
        OfferMailAutoSend();
}

void VRHCMainWindow::CloseGameViews(bool restartMusic, bool skipWeaponListRefresh)
{
    GetMapWindow()->PostRequest(MAP_END_GAME, 0, 0);
    if (VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current())
        PostMessageA(panel->GetHandle(), UM_PANEL_CLEAR, 0, 0);
    if (!skipWeaponListRefresh)
        RefreshProductionList();
    // The windows of the game that ended go; their show keys stay for the next game.
    for (ChildWindowKind kind : {CWK_TROOP_LIST, CWK_DESTROYED_TROOPS, CWK_COUNTRY_INFO, CWK_TOOL, CWK_AUTO_MOVE,
                                 CWK_CONDITION_INFO, CWK_BATTLE_RESULTS, CWK_RULE_INFO, CWK_VICTORY_CONDITIONS,
                                 CWK_HISTORY, CWK_DEPLOYMENT}) {
        if (HWND window = children.Get(kind)) {
            children.Clear(kind);
            DestroyWindow(window);
        }
    }
    SetEventRecord(TakePendingUiEvent());
    if (restartMusic) {
        StopMusicPlayers();
        PlayMusic(0, true);
    }
    UpdateTitle();
}

void VRHCMainWindow::RefreshProductionList()
{
    if (children.IsOpen(CWK_WEAPON_LIST)) {
        PostToChild(CWK_WEAPON_LIST, WEAPON_LIST_REBUILD, 0, 0);
        return;
    }
    game.BuildProductionList(game.lists.productionType);
    game.SortProductionList(game.lists.productionSortKey, false);
}

int VRHCMainWindow::OnGameOver(WindowMessageRecord&)
{
    game.RequestTurnThreadStop();
    if (!game.IsTurnThreadFinished()) {
        // Asked again until the thread has ended; the interface thread never waits for it.
        PostRequest(UM_MAIN_GAME_OVER, 0, 0);
        return 1;
    }
    game.ClearGame();
    RefreshProductionList();
    if (sound && sound->MusicTrack() != 0)
        PostPlayMusic(0, 1);
    UpdateTitle();
    return 1;
}

void VRHCMainWindow::UpdateTitle()
{
    if (handle)
        SetWindowTextA(handle, BuildMainWindowTitle(game).c_str());
}
