// The result window's navigation and the outcome it reports.
#include "result_pages.h"
#include "campaign_branches.h"
#include "game.h"

// Steps forward until a page that applies is found. From the evaluation of a lost game with an
// empty roll, page 9 is skipped, page 10 turns into RP_CLOSED and the answer is false.
bool ResultPager::Next()
{
    for (;;) {
        ++page;
        if (page == RP_ENDING && (outcome != RO_VICTORY || (campaign && !endsHere)))
            page = RP_CLOSED;
        if (page >= RP_CLOSED)
            return false;
        if (page == RP_ROLL && rollEmpty)
            continue;
        break;
    }
    if (IsFinalFace())
        closeShown = true;
    return true;
}

bool ResultPager::Back()
{
    if (page == RP_SUMMARY)
        return false;
    // Tested before the page changes, because IsFinalFace looks at the page being left.
    if (IsFinalFace())
        closeShown = false;
    for (;;) {
        // Set from the page being left, on every pass. Going back from the ending over an empty
        // roll therefore runs twice, and the evaluation still appears without its animation.
        animateEvaluation = !(page == RP_ENDING || page == RP_ROLL);
        --page;
        if (page == RP_ROLL && rollEmpty)
            continue;
        return true;
    }
}

int GetResultOutcome(const VRHCGame& game)
{
    // Victory is asked first, so it wins should both conditions hold.
    if (game.IsCampaignGame())
        return game.IsCampaignPlayerVictorious() ? RO_VICTORY : game.IsCampaignPlayerDefeated() ? RO_DEFEAT : RO_NEITHER;
    return game.IsPlayerVictorious() ? RO_VICTORY : game.IsPlayerDefeated() ? RO_DEFEAT : RO_NEITHER;
}

int GetResultPlayerCountry(const VRHCGame& game)
{
    return game.IsCampaignGame() ? game.campaign.state.country : game.GetPlayerCountry();
}

bool CampaignEndsHere(const VRHCGame& game, int outcome)
{
    return game.IsCampaignGame() &&
           GetCampaignBranch(game.campaign.state, game.campaign.state.mapNumber - 1, outcome).kind == CB_END;
}

bool EndingApplies(const VRHCGame& game, int outcome)
{
    return game.IsCampaignGame() ? CampaignEndsHere(game, outcome) : outcome == RO_VICTORY;
}

// The order matters: the evaluation needs the outcome and country just stored, and leaves the
// score at -1 unless the outcome is a victory.
void FillGameResult(const VRHCGame& game, GameResultSummary& out)
{
    out.outcome = GetResultOutcome(game);
    out.playerCountry = GetResultPlayerCountry(game);
    out.score = ComputeEvaluation(game, out.outcome, out.playerCountry, out.evaluation);
}
