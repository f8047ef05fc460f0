// Helpers of the window tests: message pumping, a window that records what it receives, a modal-dialog driver.
#pragma once
#include "control.h"
#include "window.h"
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Dispatches the thread's messages for the given time.
void PumpMessages(DWORD milliseconds);
// Dispatches messages until done() or the time-out; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds);

struct RecordedMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level popup window that records private messages and WM_COMMAND.
class RecordingWindow : public qfCWindow {
public:
    RecordingWindow(int width = 300, int height = 200);
    ~RecordingWindow() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    std::vector<RecordedMessage> received;
    int Count(UINT msg) const;
    const RecordedMessage* Last(UINT msg) const;
};

// On a helper thread, waits for a visible dialog with this caption, then runs the action on it.
class DialogDriver {
public:
    DialogDriver(const char* caption, std::function<void(HWND)> action);
    ~DialogDriver();
    bool FoundDialog() const { return found; }

private:
    std::atomic<bool> found{false};
    std::thread worker;
};

// Clicks a dialog button the way a user's click arrives.
void ClickDialogButton(HWND dialog, int id);

// The text of a dialog's control.
std::string DialogItemText(HWND dialog, int id);

// The colour of a pixel of a window's client area as drawn on the screen.
COLORREF ScreenPixel(HWND window, int x, int y);

// Writes a 24-bit picture of the window, as it shows on the screen, to a BMP file.
bool SaveWindowPicture(HWND window, const std::string& path);

// The folder of the test executable, ending in a backslash.
std::string ExecutableFolder();

// Deletes the INI file beside the executable (the placement and mode keys live there).
void DeleteIniFile();

// Draws a control's owner-drawn face into a black picture of the given size and reads pixels back.
class ItemDrawing {
public:
    ItemDrawing(qfCControl& control, UINT state, int width = 24, int height = 24);
    ~ItemDrawing();
    ItemDrawing(const ItemDrawing&) = delete;
    ItemDrawing& operator=(const ItemDrawing&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    int Count(COLORREF color) const;

private:
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    int width;
    int height;
};

// Pixels of a bitmap, read through a memory DC while the object lives.
class BitmapPixels {
public:
    explicit BitmapPixels(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, bitmap)) {}
    ~BitmapPixels()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    BitmapPixels(const BitmapPixels&) = delete;
    BitmapPixels& operator=(const BitmapPixels&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC Dc() const { return dc; }
    // How many pixels of the rectangle are the colour.
    int Count(RECT area, COLORREF colour) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += At(x, y) == colour;
        return count;
    }

private:
    HDC dc;
    HGDIOBJ old;
};
