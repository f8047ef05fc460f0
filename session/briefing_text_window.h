// VRHCBriefingTextWindow: the briefing's scrolling page for long texts. It shows the page background
// under its place, the picture (news), the map and a text layer, scrolled by a vertical scroll bar.
#pragma once
#include "window.h"

inline constexpr int BRIEFING_TEXT_WIDTH = 608;
inline constexpr int BRIEFING_TEXT_PAGE = 330;

class VRHCBriefingTextWindow : public qfCWindow {
public:
    explicit VRHCBriefingTextWindow(qfCWindow* parent);
    ~VRHCBriefingTextWindow() override;

    // The pictures are the dialog's; the window only draws them.
    void SetBackground(HBITMAP bitmap) { background = bitmap; }
    void SetPicture(HBITMAP bitmap) { picture = bitmap; }
    void SetMapImage(HBITMAP bitmap) { mapImage = bitmap; }
    void SetTextLayer(HBITMAP bitmap) { textLayer = bitmap; }
    void SetMode(int newsOrMission) { mode = newsOrMission; }
    void SetScrollHeight(int contentHeight);
    void Render();
    void RedrawMapImage();
    int OnMessage(WindowMessageRecord& message) override;
    int GetScrollPosition() const { return position; }

    // The new position of a scroll request, clamped to 0 .. maximum - page + 1.
    static int ScrollTarget(int code, int position, int thumb, int contentHeight);

private:
    HBITMAP image = nullptr;
    HBITMAP background = nullptr;
    HBITMAP picture = nullptr;
    HBITMAP mapImage = nullptr;
    HBITMAP textLayer = nullptr;
    int mode = 0;
    int position = 0;
    int contentHeight = BRIEFING_TEXT_PAGE;
};
