// Helpers of the window tests, and the suite's global set-up: instance, common controls, scripted boxes.
#include "gui_support.h"
#include <cstring>
#include "app.h"
#include "ini.h"
#include "message_box.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <fstream>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    // Google Test calls this once, before the first test runs.
    void SetUp() override
    {
        theApp.instance = GetModuleHandleA(nullptr);
        InitCommonControls();
        // No box may block an unattended run; tests that look at boxes begin their own script.
        MessageBoxScript::Begin(IDOK);
    }
};

// The initialiser registers the environment during static initialisation, before the tests start.
// Google Test takes ownership and deletes it, so the variable is never used again.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

void PumpMessages(DWORD milliseconds)
{
    // The condition is never true, so only the time-out ends the loop.
    PumpUntil([] { return false; }, milliseconds);
}

// The queue is emptied before done() is asked, so the condition sees the effect of all messages
// waiting so far. Even with a time-out of 0 one full round runs.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps past zero.
        if (GetTickCount() - start >= timeoutMilliseconds)
            return done();
        // Wakes at once for new input, and after 10 ms at the latest, so a condition that changes
        // without a message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

RecordingWindow::RecordingWindow(int w, int h) : qfCWindow("QF_TEST_RECORDING_WINDOW", nullptr, 0)
{
    // Create takes no arguments, so style, position and size must be in the fields before it is
    // called.
    style = WS_POPUP | WS_VISIBLE;
    x = 20;
    y = 20;
    width = w;
    height = h;
    Create();
}

RecordingWindow::~RecordingWindow()
{
    // Windows lets only the creating thread destroy a window, so the object must end on the thread
    // that made it.
    if (handle)
        DestroyWindow(handle);
}

int RecordingWindow::OnMessage(WindowMessageRecord& message)
{
    // System messages below WM_USER are dropped, so painting and activation do not fill the list.
    // WM_COMMAND is below it too and is recorded by OnCommand instead.
    if (message.msg >= WM_USER)
        received.push_back({message.msg, message.wParam, message.lParam});
    return 0;
}

int RecordingWindow::OnCommand(WindowMessageRecord& message, int, int)
{
    received.push_back({message.msg, message.wParam, message.lParam});
    return 0;
}

int RecordingWindow::Count(UINT msg) const
{
    int count = 0;
    for (const RecordedMessage& m : received)
        count += m.msg == msg;
    return count;
}

// Searches from the newest entry back. The pointer leads into the vector, so the next recorded
// message may invalidate it.
const RecordedMessage* RecordingWindow::Last(UINT msg) const
{
    for (auto it = received.rbegin(); it != received.rend(); ++it)
        if (it->msg == msg)
            return &*it;
    return nullptr;
}

namespace {

// Cancels every visible dialog of a thread, so that a modal loop the driver missed ends and the test fails.
BOOL CALLBACK CancelDialogOfThread(HWND window, LPARAM)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(window))
        ClickDialogButton(window, IDCANCEL);
    // TRUE continues the enumeration, so several open dialogs are all cancelled.
    return TRUE;
}

} // namespace

// The caption is copied because the worker may outlive the caller's string. owner is evaluated in
// the constructing thread, so it names the test thread, not the worker. The worker writes found,
// which must therefore stay declared before worker in the class.
DialogDriver::DialogDriver(const char* caption, std::function<void(HWND)> action)
    : worker([this, title = std::string(caption), action, owner = GetCurrentThreadId()] {
          for (int i = 0; i < 1000; ++i) {
              HWND dialog = FindWindowA("#32770", title.c_str());
              if (dialog && IsWindowVisible(dialog)) {
                  // Set before the action, since the action may close the dialog and let the test
                  // thread ask FoundDialog() at once.
                  found = true;
                  action(dialog);
                  return;
              }
              Sleep(10);
          }
          // Ten seconds without the dialog: release whatever modal loop the test thread is in.
          for (int i = 0; i < 100; ++i) {
              // Repeated for about ten more seconds, because a cancelled dialog may be followed by
              // another. found stays false.
              EnumThreadWindows(owner, CancelDialogOfThread, 0);
              Sleep(100);
          }
      })
{
}

DialogDriver::~DialogDriver()
{
    // Blocks until the worker ends, which can take some twenty seconds if the dialog never shows.
    // Whatever the action refers to must live until then.
    worker.join();
}

std::string DialogItemText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void ClickDialogButton(HWND dialog, int id)
{
    // Posted, not sent, so the calling thread does not block while the dialog handles the click,
    // which may open a further modal loop.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

COLORREF ScreenPixel(HWND window, int px, int py)
{
    HDC dc = GetDC(window);
    COLORREF color = GetPixel(dc, px, py);
    ReleaseDC(window, dc);
    return color;
}

bool SaveWindowPicture(HWND window, const std::string& path)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A positive height makes the rows run bottom-up, the order a BMP file stores them in.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY);
    // GDI may batch calls, so the blit must be flushed before the bits are read directly.
    GdiFlush();
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored as 16.
    const DWORD imageSize = static_cast<DWORD>(((w * 3 + 3) & ~3) * h);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), imageSize);
    // The bitmap must leave the DC before it can be deleted. Its bits go with it, so the file is
    // written first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(section);
    ReleaseDC(nullptr, screen);
    // False when opening the file or one of the writes failed.
    return static_cast<bool>(out);
}

std::string ExecutableFolder()
{
    std::string folder;
    theApp.GetModuleDirectory(folder);
    return folder;
}

void DeleteIniFile()
{
    DeleteFileA(qfCIniEntry::GetIniPath().c_str());
}

ItemDrawing::ItemDrawing(qfCControl& control, UINT state, int w, int h) : width(w), height(h)
{
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // Made to match the screen, not dc: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would lose the colours.
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    previous = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = control.GetHandle();
    item.hDC = dc;
    item.rcItem = RECT{0, 0, width, height};
    item.itemState = state;
    // Calls the handler directly, without a WM_DRAWITEM message, so the drawing is finished when
    // the constructor returns.
    control.OnDrawItem(&item);
}

ItemDrawing::~ItemDrawing()
{
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

int ItemDrawing::Count(COLORREF color) const
{
    int count = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            count += At(px, py) == color;
    return count;
}
