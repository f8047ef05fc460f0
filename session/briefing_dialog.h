// VRHCBriefingDialog: a scenario's texts as a 640 x 480 booklet of up to three page sets (news,
// mission, final), before play (mode 0) or viewed during play (mode 1).
#pragma once
#include "booklet_drawing.h"
#include "briefing_navigation.h"
#include "briefing_text.h"
#include "dialog.h"
#include "game_blocks.h"
#include <memory>
#include <vector>

class VRHCGame;
class VRHCBriefingTextWindow;
class qfCWindow;

enum BriefingControl {
    BRC_BACK = 1000,
    BRC_NEXT = 1001,
    BRC_START = 1002,
    BRC_SETTINGS = 1003,
};

// The briefing's pages and navigation before a window exists: what the dialog shows and tests read.
struct BriefingContent {
    BriefingContent(const ScenarioTextRecord& texts, bool viewing, bool laterCampaignMap);
    std::string Field(int index) const;

    ScenarioTextRecord texts;
    std::vector<BriefingPage> newsPages;
    std::vector<BriefingPage> missionPages;
    std::vector<BriefingPage> finalPages;
    ScrollingText newsScroll;
    ScrollingText missionScroll;
    bool newsScrolling = false;
    bool missionScrolling = false;
    BriefingSetup setup;
};

class VRHCBriefingDialog : public qfCModalDialog {
public:
    VRHCBriefingDialog(qfCWindow* parent, VRHCGame& game, int mode);
    ~VRHCBriefingDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    const BriefingNavigator& Navigator() const { return navigator; }
    HBITMAP Canvas() const { return canvas.Bitmap(); }

private:
    void RenderPages();
    void ComposePage();
    void DrawMissionMap(bool news, int boxX, int boxY);
    void BlinkTargets();
    void UpdateButtons();
    void Finish(int value);
    HBITMAP BuildTextLayer(bool news);
    void RunSettings();

    VRHCGame& game;
    int mode;
    BriefingContent content;
    BriefingNavigator navigator;
    BookletCanvas canvas;
    HBITMAP missionBackground = nullptr;
    HBITMAP finalBackground = nullptr;
    HBITMAP banner = nullptr;
    HBITMAP picture = nullptr;
    HBITMAP mapImage = nullptr;
    HBITMAP textLayer = nullptr;
    HFONT bannerFont = nullptr;
    HFONT headingFont = nullptr;
    POINT mapPlace{0, 0};
    std::vector<POINT> markers;
    std::vector<POINT> transportMarks;
    int blinkTick = 0;
    bool timerOn = false;
    VRHCBriefingTextWindow* textWindow = nullptr;
};

// 1 when the player starts (or closes the viewer), 0 when the player backs out.
int RunBriefingDialog(qfCWindow* owner, VRHCGame& game, int mode);
