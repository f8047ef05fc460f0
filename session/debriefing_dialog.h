// VRHCDebriefingDialog: a scenario's closing text after the game, in the briefing's booklet look:
// the banner with the result title, pages of text and the scenario's second picture.
#pragma once
#include "booklet_drawing.h"
#include "briefing_text.h"
#include "dialog.h"

class VRHCGame;

enum DebriefingControl {
    DBC_BACK = 1000,
    DBC_NEXT = 1001,
    DBC_CLOSE = 1002,
};

// The debriefing's pages: at least one, back hidden on the first, close only on the last.
class DebriefingPager {
public:
    explicit DebriefingPager(int pageCount) : count(pageCount < 1 ? 1 : pageCount) {}
    int Page() const { return page; }
    int Count() const { return count; }
    void Back() { page = page > 0 ? page - 1 : 0; }
    // False when next leaves the dialog (the last page was shown).
    bool Next()
    {
        if (page + 1 >= count)
            return false;
        ++page;
        return true;
    }
    bool BackShown() const { return page > 0; }
    bool NextShown() const { return page < count - 1; }
    bool CloseShown() const { return page == count - 1; }

private:
    int count;
    int page = 0;
};

class VRHCDebriefingDialog : public qfCModalDialog {
public:
    VRHCDebriefingDialog(qfCWindow* parent, VRHCGame& game);
    ~VRHCDebriefingDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    const DebriefingPager& Pager() const { return pager; }
    // Whether the title is drawn in the 24-pixel font (too wide for 48 pixels).
    bool UsesSmallTitle() const { return smallTitle; }

private:
    void DrawStatic();
    void DrawPage();
    void UpdateButtons();

    VRHCGame& game;
    std::string title;
    std::vector<BriefingPage> pages;
    DebriefingPager pager;
    BookletCanvas canvas;
    HBITMAP banner = nullptr;
    HBITMAP picture = nullptr;
    HFONT largeFont = nullptr;
    HFONT smallFont = nullptr;
    bool smallTitle = false;
};

// What the end of a game runs when the scenario has a debriefing: 1 closed by its last page, 0 otherwise.
int RunDebriefingDialog(qfCWindow* owner, VRHCGame& game);
