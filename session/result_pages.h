// The result window's page sequence without a window: summary (0), graphs (1..7), evaluation (8),
// campaign troop roll (9), ending (10), and which of Next and Close shows. Also the outcome and the
// player country the window reports, and the figures a headless run reads of a finished game.
#pragma once
#include "result_evaluation.h"

class VRHCGame;

enum ResultPage {
    RP_SUMMARY = 0,
    RP_FIRST_GRAPH = 1,
    RP_LAST_GRAPH = 7,
    RP_EVALUATION = 8,
    RP_ROLL = 9,
    RP_ENDING = 10,
    RP_CLOSED = 11,
};

class ResultPager {
public:
    ResultPager(int outcome, bool campaign, bool campaignEndsHere, bool rollEmpty)
        : outcome(outcome), campaign(campaign), endsHere(campaignEndsHere), rollEmpty(rollEmpty)
    {
    }

    int Page() const { return page; }
    // False when Next left the last page: the window closes with result 1.
    bool Next();
    // False on page 0 (nothing happens).
    bool Back();
    bool BackEnabled() const { return page > 0; }
    // Close in place of Next.
    bool CloseShown() const { return closeShown; }
    // Page 8 animates unless it is reached back from the roll or the ending.
    bool AnimateEvaluation() const { return animateEvaluation; }
    bool IsEvaluationLastPage() const { return outcome != RO_VICTORY || (campaign && !endsHere); }

private:
    bool IsFinalFace() const { return (page == RP_EVALUATION && IsEvaluationLastPage()) || page == RP_ENDING; }

    int outcome;
    bool campaign;
    bool endsHere;
    bool rollEmpty;
    int page = RP_SUMMARY;
    bool closeShown = false;
    bool animateEvaluation = true;
};

// A victory, neither, or a defeat of the campaign player in a campaign, else of the player country.
int GetResultOutcome(const VRHCGame& game);
int GetResultPlayerCountry(const VRHCGame& game);
// The campaign's branch for the current map and this outcome ends the campaign.
bool CampaignEndsHere(const VRHCGame& game, int outcome);
// The ending follows the evaluation: a victory outside a campaign, or a campaign that ends here.
bool EndingApplies(const VRHCGame& game, int outcome);

// What the result window reports of a finished game, for runs without windows.
struct GameResultSummary {
    int outcome = RO_NEITHER;
    int playerCountry = -1;
    int score = -1;
    EvaluationRecord evaluation;
};
void FillGameResult(const VRHCGame& game, GameResultSummary& out);
