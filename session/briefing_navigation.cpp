// The briefing's page sets and its back and next buttons.
#include "briefing_navigation.h"

// Walks a current set and page through news, mission and final, passing over sets the scenario
// leaves out, and the news when viewing. Back and Next step within a set until its pages run out,
// then Open enters the neighbouring set, at its last page going back and at its first going on.
BriefingNavigator::BriefingNavigator(const BriefingSetup& briefing) : setup(briefing)
{
    if (setup.pages[BRS_FINAL] < 1)
        setup.pages[BRS_FINAL] = 1;
    firstSet = !setup.viewing && setup.news ? BRS_NEWS : setup.mission ? BRS_MISSION : BRS_FINAL;
    set = firstSet;
}

void BriefingNavigator::Open(int newSet, bool atLastPage)
{
    set = newSet;
    // Going back into a set of 3 pages lands on page 2; a scrolling set, counted as 0 pages, opens
    // at page 0.
    page = atLastPage && setup.pages[newSet] > 0 ? setup.pages[newSet] - 1 : 0;
}

bool BriefingNavigator::BackShown() const
{
    // A later campaign map cannot be backed out of: its first page has no back button.
    return !(setup.laterCampaignMap && !setup.viewing && set == firstSet && page == 0);
}

int BriefingNavigator::Back()
{
    if (page > 0) {
        --page;
        return BRO_STAY;
    }
    switch (set) {
    case BRS_NEWS:
        return BRO_BACK_OUT;
    case BRS_MISSION:
        if (setup.viewing || !setup.news)
            return BRO_BACK_OUT;
        Open(BRS_NEWS, true);
        return BRO_STAY;
    default:
        if (setup.mission)
            Open(BRS_MISSION, true);
        else if (!setup.viewing && setup.news)
            Open(BRS_NEWS, true);
        else
            return BRO_BACK_OUT;
        return BRO_STAY;
    }
}

int BriefingNavigator::Next()
{
    if (page + 1 < setup.pages[set]) {
        ++page;
        return BRO_STAY;
    }
    if (set == BRS_NEWS)
        Open(setup.mission ? BRS_MISSION : BRS_FINAL, false);
    else if (set == BRS_MISSION)
        Open(BRS_FINAL, false);
    return BRO_STAY;
}
