// The AI progress window: a small picture window over the main window with an animated figure, the
// percentage of the country's troops processed, and the stop button. Its own thread animates it and
// releases the turn thread once a reported percentage is on the screen.
#pragma once
#include "thread.h"
#include "window.h"
#include <windows.h>
#include <atomic>
#include <mutex>

class VRHCThinkProgressWindow;

inline constexpr char VRHC_THINKPROGRESSWINDOW_CNAME[] = "VRHCThinkProgressWindow";

// The window's own messages.
enum ThinkProgressMessage : UINT {
    UM_THINK_IGNORED = 1129,
    UM_THINK_SHOW_STOP = 1130,
    UM_THINK_SHOW_RESUME = 1131,
    UM_THINK_RESUMED = 1132,
    UM_THINK_STOPPED = 1133,
};

// What the window sends the main window.
enum ThinkProgressRequest : UINT {
    UM_MAIN_RESUME = 1179,
    UM_MAIN_CANCEL_DELEGATION = 1186,
};

// Places in the window and in think.bmp.
namespace think_layout {
inline constexpr int WIDTH = 296;
inline constexpr int HEIGHT = 88;
inline constexpr int FRAME_X = 8, FRAME_Y = 12, FRAME_W = 72, FRAME_H = 68;
inline constexpr int STRIP_X = 80, STRIP_W = 8, STRIP_H = 30;
inline constexpr int BAR_X = 80, BAR_Y = 42, BAR_W = 200, BAR_H = 16;
inline constexpr int BUTTON_X = 232, BUTTON_Y = 12, BUTTON_W = 48, BUTTON_H = 24;
inline constexpr int FRAMES = 6;
inline constexpr int SHEET_FRAME_X = 200, SHEET_FRAME_STEP = 80, SHEET_FRAME_Y = 88;
inline constexpr int SHEET_BAR_Y = 88, SHEET_BAR_ROW = 16;
} // namespace think_layout

class VRHCThinkAnimThread : public qfCThread {
public:
    VRHCThinkAnimThread(VRHCThinkProgressWindow& window, int country) : window(window), colourRow(country) {}
    void Run() override;
    // One tick of the loop: the click test, the frame, the bar when the percent changed, the release.
    void Tick();

    std::atomic<int> percent{0};
    std::atomic<uint8_t> signal{0};   // release the turn thread after the next drawing
    std::atomic<uint8_t> stopTestEnabled{1};
    int32_t lastDrawnPercent = -1;
    int32_t frame = 0;

private:
    void TestStopClick();

    VRHCThinkProgressWindow& window;
    int32_t colourRow;
};

class VRHCThinkProgressWindow : public qfCWindow {
public:
    // computerTurn: 1 for a computer turn, 0 for a replay of remote actions.
    VRHCThinkProgressWindow(qfCWindow* parent, int computerTurn);
    ~VRHCThinkProgressWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;

    // The animation thread draws the percent at its next tick and, with signal 1, then releases the turn
    // thread (VRHCGame::SignalAiProgressShown).
    void SetProgressEvent(int percent, int signal);
    void SetStopEnabled(bool enabled);
    bool IsStopEnabled() const { return stopEnabled != 0; }
    void DrawStopButton(bool resumeFace, bool pressed);

    // Drawing shared by the UI thread and the animation thread, one at a time.
    std::mutex& DrawingLock() { return drawing; }
    HBITMAP GetBackground() const { return background; }
    HBITMAP GetSheet() const { return sheet; }
    bool HasPictures() const { return background && sheet; }
    void CopyToWindow(int x, int y, int width, int height);

private:
    bool MayStop() const;
    void StopAnimation();

    HBITMAP background = nullptr;   // the window's whole picture, 296 x 88
    HBITMAP sheet = nullptr;        // think.bmp
    VRHCThinkAnimThread* animation = nullptr;
    uint8_t stopEnabled = 1;
    int32_t country = 0;
    int32_t computerTurn = 1;
    std::mutex drawing;
};
