// VRHCThinkProgressWindow and VRHCThinkAnimThread: the pictures, the stop button and the animation loop
// with its hand-off to the turn thread.
#include "think_progress_window.h"
#include "dc.h"
#include "think_engine.h"
#include "bitmap.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "ini.h"
#include "main_window_services.h"
#include <algorithm>
#include <cstdio>
#include <string>

using namespace think_layout;

namespace {

// Shows how far the computer's turn has come and lets the player stop or resume it. The
// constructor loads the sheet, composes the background and creates the window, which then starts
// the animation thread. That thread polls for clicks, draws the figure and bar, and signals the
// waiting turn thread. Both the window's thread and the animation thread draw into one background
// bitmap, so they take the drawing mutex first. The animation thread must end before the bitmaps
// are deleted.
constexpr DWORD TICK = 100;
// The pressed button face stays visible this long, and the thread that shows it sleeps meanwhile.
constexpr DWORD PRESSED_FACE_TIME = 500;

// The percentage in white with a black outline, into the bar of the background.
void DrawPercentText(HBITMAP target, int percent)
{
    char text[8];
    snprintf(text, sizeof text, "%3d%%", percent);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A bitmap can be selected into only one device context at a time, so the caller must hold the
    // drawing lock.
    HGDIOBJ old = SelectObject(dc, target);
    const VRHCGame* game = GetGame();
    HFONT font = game ? game->GetFont(6) : nullptr;
    HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The outline is the same text drawn four times in black, one pixel above, below, left and
    // right of the white text at 168, 43.
    const POINT outline[4] = {{168, 42}, {168, 44}, {167, 43}, {169, 43}};
    SetTextColor(dc, RGB(0, 0, 0));
    for (POINT at : outline) {
        RECT box{at.x, at.y, at.x + 28, at.y + 14};
        DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
    SetTextColor(dc, RGB(255, 255, 255));
    RECT box{168, 43, 168 + 28, 43 + 14};
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    // The old objects go back before the context is deleted; otherwise the background would stay
    // selected and the next copy could not select it.
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

bool IsDelegated()
{
    const VRHCGame* game = GetGame();
    return game && game->turnPlay.delegated;
}

} // namespace

VRHCThinkProgressWindow::VRHCThinkProgressWindow(qfCWindow* parent, int computerTurn)
    : qfCWindow(VRHC_THINKPROGRESSWINDOW_CNAME, parent, 0), computerTurn(computerTurn)
{
    VRHCGame* game = GetGame();
    // The country also picks the colour row of the bar.
    country = game ? game->turn.state.currentCountry : 0;
    // A picture that cannot be read leaves the window empty; it still releases the turn thread.
    try {
        std::string path;
        BuildDataPath(path, "think.bmp", DF_BMP);
        qfCBitmap loaded;
        loaded.LoadFromFile(path.c_str(), 0);
        if (!loaded.IsEmpty()) {
            sheet = loaded.GetHandle();
            // Ownership passes to the window, whose destructor deletes the handle. Without this
            // line the local bitmap would free it at the end of the block.
            loaded.bitmap.handle = nullptr;   // the window keeps it
        }
    } catch (const qfCError&) {
        sheet = nullptr;
    }
    if (sheet) {
        HDC screen = GetDC(nullptr);
        // The bitmap is made compatible with the screen, as a fresh memory context would give a
        // monochrome one.
        background = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
        ReleaseDC(nullptr, screen);
        bool mailReplay = game && ((computerTurn == 0 && game->turn.gameRunning && game->remotePlay.mailGame) ||
                                   (game->IsNetworkGame() && game->remotePlay.mailHistoryReplay));
        // One of three backgrounds is taken from the sheet, and delegation takes precedence over a
        // mail replay.
        POINT source = IsDelegated() ? POINT{296, 160} : mailReplay ? POINT{296, 0} : POINT{0, 0};
        CopyBitmapRect(background, 0, 0, sheet, source.x, source.y, WIDTH, HEIGHT);
        CopyBitmapRect(background, FRAME_X, FRAME_Y, sheet, SHEET_FRAME_X, SHEET_FRAME_Y, FRAME_W, FRAME_H);
    }
    // This comes last because Create draws the button from the pictures and starts the thread that
    // uses them.
    Create();
}

VRHCThinkProgressWindow::~VRHCThinkProgressWindow()
{
    // The thread draws with both bitmaps and the window handle, so it has to end first.
    StopAnimation();
    if (handle)
        SavePlacement(VRHC_THINKPROGRESSWINDOW_CNAME);
    if (background)
        DeleteObject(background);
    if (sheet)
        DeleteObject(sheet);
    // A report still waiting for this window would never be drawn: the turn thread goes on.
    if (VRHCGame* game = GetGame())
        game->SignalAiProgressShown();
}

void VRHCThinkProgressWindow::StopAnimation()
{
    if (!animation)
        return;
    // The thread runs on this object's members, so it is deleted only after the wait.
    animation->StopAndWait(INFINITE);
    delete animation;
    animation = nullptr;
}

// A delegated turn can always be stopped, as can the window when there is no game. A mail turn
// whose thread is still running and a network game in which this player is not the host cannot.
bool VRHCThinkProgressWindow::MayStop() const
{
    const VRHCGame* game = GetGame();
    if (!game || game->turnPlay.delegated)
        return true;
    bool mailTurn = game->remotePlay.mailGame && game->turn.gameRunning && !game->IsTurnThreadFinished();
    bool networkClient = game->IsNetworkGame() && !game->remotePlay.participants.isHost;
    return !mailTurn && !networkClient;
}

bool VRHCThinkProgressWindow::Create()
{
    title = "";
    style = WS_CHILD | WS_CLIPSIBLINGS;
    // No background brush, as the picture covers the whole window and erasing it first would
    // flicker.
    windowClass.hbrBackground = nullptr;
    x = 216;
    y = 0;
    width = WIDTH;
    height = HEIGHT;
    if (!qfCWindow::Create())
        return false;
    RestorePlacement(VRHC_THINKPROGRESSWINDOW_CNAME, false, false);
    stopEnabled = MayStop() ? 1 : 0;
    if (stopEnabled) {
        const VRHCGame* game = GetGame();
        // If an abort is already requested, the button starts with its resume face.
        DrawStopButton(game && game->IsAbortRequested(), false);
    }
    HWND owner = parent ? parent->GetHandle() : nullptr;
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Under a hidden or minimized owner the window is created but not shown.
    if (!owner || (IsWindowVisible(owner) && !IsIconic(owner)))
        ShowWindow(handle, SW_SHOW);
    // The thread starts last, because its first tick may already use the handle and the button
    // state.
    animation = new VRHCThinkAnimThread(*this, country);
    animation->Start();
    return true;
}

void VRHCThinkProgressWindow::SetProgressEvent(int percent, int signal)
{
    // Without a thread nobody would answer the signal, so the turn thread is released here and the
    // percentage is dropped.
    if (!animation) {
        if (signal == 1)
            if (VRHCGame* game = GetGame())
                game->SignalAiProgressShown();
        return;
    }
    // The percentage must be stored before the signal. Tick takes the signal first and reads the
    // percentage afterwards, so a release never comes ahead of its own number.
    animation->percent = percent;
    animation->signal = static_cast<uint8_t>(signal);
}

void VRHCThinkProgressWindow::SetStopEnabled(bool enabled)
{
    // Enabling is refused where MayStop forbids it, while disabling always works.
    if (enabled && !MayStop())
        return;
    stopEnabled = enabled ? 1 : 0;
}

void VRHCThinkProgressWindow::DrawStopButton(bool resumeFace, bool pressed)
{
    if (!HasPictures())
        return;
    // The mutex is not recursive, so this must not be called while holding DrawingLock.
    std::lock_guard<std::mutex> guard(drawing);
    // A delegated turn has one row of two faces. Otherwise resume picks the column and pressed the
    // row: a pressed resume face lies at 248, 184.
    POINT source = IsDelegated() ? POINT{200 + 48 * (pressed ? 1 : 0), 208}
                                 : POINT{200 + 48 * (resumeFace ? 1 : 0), 160 + 24 * (pressed ? 1 : 0)};
    CopyBitmapRect(background, BUTTON_X, BUTTON_Y, sheet, source.x, source.y, BUTTON_W, BUTTON_H);
    CopyToWindow(BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H);
}

// Takes no lock itself; DrawStopButton and Tick call it with the lock held.
void VRHCThinkProgressWindow::CopyToWindow(int left, int top, int w, int h)
{
    if (!handle || !background)
        return;
    HDC window = GetDC(handle);
    HDC from = CreateCompatibleDC(window);
    HGDIOBJ old = SelectObject(from, background);
    BitBlt(window, left, top, w, h, from, left, top, SRCCOPY);
    SelectObject(from, old);
    DeleteDC(from);
    ReleaseDC(handle, window);
}

int VRHCThinkProgressWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        // The paint context is made even without a picture, because it validates the window and
        // ends the repeated paint messages.
        qfCPaintDC dc(handle);
        if (background) {
            std::lock_guard<std::mutex> guard(drawing);
            dc.DrawBitmap(0, 0, background, RECT{0, 0, WIDTH, HEIGHT});
        }
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND:
        message.result = 1;
        return 1;
    case WM_CLOSE:
    // Close requests are swallowed, so the default handling cannot destroy the window during a
    // turn.
    case WM_TIMER:
        message.result = 0;
        return 1;
    case WM_NCHITTEST: {
        // The words are read as signed, since screen coordinates are negative on a monitor left of
        // or above the main one.
        POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
        ScreenToClient(handle, &at);
        bool onButton = at.x >= BUTTON_X && at.x < BUTTON_X + BUTTON_W && at.y >= BUTTON_Y && at.y < BUTTON_Y + BUTTON_H;
        // Everything outside the button counts as caption, which lets the player drag the window
        // by its picture.
        message.result = onButton ? HTCLIENT : HTCAPTION;
        return 1;
    }
    case WM_CTLCOLORBTN:
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_MOVING: {
        RECT* rect = reinterpret_cast<RECT*>(message.lParam);
        RECT area{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        int left = rect->left, top = rect->top;
        FitToWorkArea(area, left, top, rect->right - rect->left, rect->bottom - rect->top, WAF_WHOLE);
        // The rectangle is shifted, not resized, to keep the dragged window inside the work area.
        OffsetRect(rect, left - rect->left, top - rect->top);
        message.result = TRUE;
        return 1;
    }
    case UM_THINK_IGNORED:
        return 1;
    case UM_THINK_SHOW_STOP:
        DrawStopButton(false, false);
        return 1;
    case UM_THINK_SHOW_RESUME:
        DrawStopButton(true, false);
        return 1;
    case UM_THINK_RESUMED:
        DrawStopButton(true, true);
        // This pause holds up the window's own thread, so its other messages wait half a second.
        Sleep(PRESSED_FACE_TIME);
        DrawStopButton(false, false);
        return 1;
    case UM_THINK_STOPPED:
        DrawStopButton(false, true);
        Sleep(PRESSED_FACE_TIME);
        DrawStopButton(true, false);
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

void VRHCThinkAnimThread::Run()
{
    // The stop request is seen only between ticks, so ending takes up to one pause plus the tick
    // in progress.
    while (!IsStopRequested()) {
        Tick();
        Sleep(TICK);
    }
}

void VRHCThinkAnimThread::TestStopClick()
{
    // The low bit reports a press since the last query, which catches clicks shorter than a tick.
    bool pressed = (GetAsyncKeyState(VK_LBUTTON) & 1) != 0;
    // The exchange stands first so that it always runs and clears the flag; after the || it could
    // be skipped and the same click would count again in the next tick.
    pressed = thinkClickSeen.exchange(0) != 0 || pressed;
    if (!pressed || !window.IsStopEnabled() || !window.GetHandle())
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    // A click on another window lying over the button does not count.
    if (WindowFromPoint(cursor) != window.GetHandle())
        return;
    ScreenToClient(window.GetHandle(), &cursor);
    if (cursor.x < BUTTON_X || cursor.x >= BUTTON_X + BUTTON_W || cursor.y < BUTTON_Y || cursor.y >= BUTTON_Y + BUTTON_H)
        return;
    VRHCGame* game = GetGame();
    if (!game)
        return;
    MainWindowServices& main = *game->services.mainWindow;
    // During combat the abort is only noted in the combat state, not requested here.
    if (game->combat.running) {
        game->combat.deferredAbort = 1;
        game->combat.deferredClose = 0;
    } else if (game->turnPlay.delegated) {
        main.PostRequest(UM_MAIN_CANCEL_DELEGATION, 0, 0);
        // Drawn directly from this thread, which is possible because Tick calls the click test
        // before taking the drawing lock.
        window.DrawStopButton(false, true);
        Sleep(PRESSED_FACE_TIME);
    } else if (!game->IsAbortRequested()) {
        game->RequestAbort();
        // The pressed face is left to the window's thread, so the animation keeps running.
        PostMessageA(window.GetHandle(), UM_THINK_STOPPED, 0, 0);
    } else {
        main.PostRequest(UM_MAIN_RESUME, 0, 0);
        PostMessageA(window.GetHandle(), UM_THINK_RESUMED, 0, 0);
    }
}

void VRHCThinkAnimThread::Tick()
{
    if (stopTestEnabled)
        TestStopClick();
    // The signal is taken before the percent is read: the percent stored with it is drawn in this tick.
    const bool release = signal.exchange(0) == 1;
    if (window.HasPictures()) {
        std::lock_guard<std::mutex> guard(window.DrawingLock());
        HBITMAP background = window.GetBackground();
        HBITMAP sheet = window.GetSheet();
        // Frame 3 starts at 200 + 3 * 80 = 440 on the sheet.
        const int sourceX = SHEET_FRAME_X + SHEET_FRAME_STEP * frame;
        CopyBitmapRect(background, FRAME_X, FRAME_Y, sheet, sourceX, SHEET_FRAME_Y, FRAME_W, FRAME_H);
        CopyBitmapRect(background, STRIP_X, FRAME_Y, sheet, sourceX + FRAME_W, SHEET_FRAME_Y, STRIP_W, STRIP_H);
        // Read once, so the bar, the text and the remembered value agree even if a new report
        // arrives meanwhile.
        const int shown = percent;
        if (shown != lastDrawnPercent) {
            // The empty bar is restored first, which removes the old text and lets the bar shrink.
            CopyBitmapRect(background, BAR_X, BAR_Y, sheet, BAR_X, BAR_Y, BAR_W, BAR_H);
            // 37 percent fills 37 * 200 / 100 = 74 pixels. Values outside 0 to 100 are clamped for
            // the bar only; the text shows them as they are.
            const int filled = std::clamp(shown, 0, 100) * BAR_W / 100;
            const int row = SHEET_BAR_Y + SHEET_BAR_ROW * std::clamp(colourRow, 0, 8);
            CopyBitmapRect(background, BAR_X, BAR_Y, sheet, 0, row, filled, BAR_H);
            DrawPercentText(background, shown);
            lastDrawnPercent = shown;
        }
        window.CopyToWindow(FRAME_X, FRAME_Y, FRAME_W, FRAME_H);
        window.CopyToWindow(BAR_X, BAR_Y, BAR_W, BAR_H);
    }
    frame = (frame + 1) % FRAMES;
    // The release follows the drawing, and it happens even when there are no pictures.
    if (release)
        if (VRHCGame* game = GetGame())
            game->SignalAiProgressShown();
}
