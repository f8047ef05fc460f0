// Paging through the briefing's three page sets: which set opens first, what back and next do, and
// which of the four buttons shows.
#pragma once

enum BriefingSet {
    BRS_NEWS = 0,
    BRS_MISSION = 1,
    BRS_FINAL = 2,
};

// What a button leaves the dialog with.
enum BriefingOutcome {
    BRO_STAY = -1,
    BRO_BACK_OUT = 0,   // result 0
    BRO_START = 1,      // result 1
};

struct BriefingSetup {
    bool viewing = false;          // mode 1, from the menu during play
    bool news = false;             // the news mode byte is not 0
    bool mission = false;          // the mission mode byte is not 0
    int pages[3] = {0, 0, 1};      // page count per set; 0 for a set in scrolling mode
    bool laterCampaignMap = false; // a campaign game whose next map number is 2 or more
};

class BriefingNavigator {
public:
    explicit BriefingNavigator(const BriefingSetup& setup);

    int Set() const { return set; }
    int Page() const { return page; }
    int Back();
    int Next();

    bool BackShown() const;
    bool NextShown() const { return !OnLastFinalPage(); }
    bool StartShown() const { return OnLastFinalPage(); }
    bool SettingsShown() const { return !setup.viewing && OnLastFinalPage(); }

private:
    bool OnLastFinalPage() const { return set == BRS_FINAL && page >= setup.pages[BRS_FINAL] - 1; }
    void Open(int newSet, bool atLastPage);

    BriefingSetup setup;
    int firstSet;
    int set;
    int page = 0;
};
