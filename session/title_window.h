// VRHCTitleWindow: the opening. It plays the optional opening movie, then shows the title picture,
// cross-fades it into the second one while the start jingle plays, holds it, and tells the main window
// that the opening is done. A left click skips it at any time.
#pragma once
#include "dialog.h"
#include "directdraw.h"
#include "title_fade.h"
#include <memory>

class VRHCMainWindow;

inline constexpr int TITLE_WIDTH = 800;
inline constexpr int TITLE_HEIGHT = 600;
inline constexpr const char* OPENING_MOVIE_FILE = "Opening.mpg";

enum TitleWindowMessage : UINT {
    UM_TITLE_PRESENT = 1129,
    UM_TITLE_START = 1130,
};

enum TitleWindowTimer : UINT_PTR {
    TITLE_TIMER_SHOWN = 0,   // the title's first picture stands for a while before the fade
    TITLE_TIMER_FADE = 1,
};

inline constexpr UINT TITLE_FIRST_PICTURE_MS = 2000;

// The title's device: an 800 x 600 screen, the two pictures as surfaces 0 and 1.
class VRHCTitleDirectDraw : public qfCDirectDraw {
public:
    VRHCTitleDirectDraw(qfCWindow* window, int width, int height, bool emulation);
    ~VRHCTitleDirectDraw() override;
    // The back buffer gets the mix of both pictures at weight counter of 16.
    void CrossFade(int counter);
    void DrawPicture(int id);
};

class VRHCTitleWindow : public qfCModelessDialog {
public:
    explicit VRHCTitleWindow(VRHCMainWindow* mainWindow);
    ~VRHCTitleWindow() override;

    // The opening window while it exists, else null.
    static VRHCTitleWindow* Current();

    int OnMessage(WindowMessageRecord& message) override;
    int OnInitDialog() override;

    int FadeCounter() const { return fade.Counter(); }
    UINT FadeStep() const { return fade.Step(); }

private:
    void PlayOpeningMovie();
    void StartTitle();
    void OnFadeTick();
    void Present();
    void StopTimers();
    void Finish();

    VRHCMainWindow* mainWindow;
    std::unique_ptr<VRHCTitleDirectDraw> device;
    TitleFade fade;
    bool shownTimerOn = false;
    bool fadeTimerOn = false;
    bool finished = false;
};
