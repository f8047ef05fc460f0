// The end-of-game sequence as a plan of steps.
#include "game_end_plan.h"
#include "campaign_branches.h"
#include "game.h"
#include "result_pages.h"

// Turns the state of a finished game into a list of steps and changes nothing in the game itself.
// A minimised window gives a plan holding only waitForRestore, so the caller has to ask again once
// it is restored. Otherwise the kind of game decides: mail games skip the autosave and may save
// and send a turn, while the result window is planned for every kind.
GameEndPlan PlanGameEnd(const VRHCGame& game, bool minimised)
{
    GameEndPlan plan;
    if (minimised) {
        plan.waitForRestore = true;
        return plan;
    }
    const bool mail = game.remotePlay.mailGame != 0;
    if (!mail)
        plan.autosaveName = std::string("save\\autosave\\gameend.") + game.GetSaveExtension(game.turn.state.gameKind);
    if (game.HasDebriefing()) {
        if (game.IsCampaignGame()) {
            const int outcome = GetResultOutcome(game);
            // The map number counts from 1 and the branches from 0, so map 1 reads branch 0.
            plan.debriefing =
                GetCampaignBranch(game.campaign.state, game.campaign.state.mapNumber - 1, outcome).debriefing == 1;
        } else {
            plan.debriefing = game.IsPlayerVictorious();
        }
    }
    plan.resultWindow = true;
    plan.registerMyUnits = !game.IsCampaignGame() && !mail && !game.IsNetworkGame() && game.HasLiveHumanCountry();
    if (mail && game.turn.gameRunning) {
        plan.saveMailTurn = true;
        // One role other than MR_NONE is enough to offer the sending.
        for (uint8_t role : game.remotePlay.mailMatchState.roles)
            plan.offerMailSend = plan.offerMailSend || role != MR_NONE;
    }
    plan.postGameOver = game.campaign.nextMapIndex == -1;
    return plan;
}
