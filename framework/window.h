// Window base class: every window of the program derives from it; frame and foreign windows.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One message as the handlers see it; a handler that handles it returns 1 and writes the result.
struct WindowMessageRecord {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// A handler of one message or one command: 1 when it handled it (the message's result then holds the
// answer), 0 to let the window's other handling see it.
using MessageHandler = std::function<int(WindowMessageRecord& message)>;
using CommandHandler = std::function<int(WindowMessageRecord& message, int code)>;

// Modes of qfCWindow::MoveInWorkArea.
enum WorkAreaFit {
    WAF_NONE = 0,
    WAF_WHOLE = 1,      // the whole window inside (its top-left kept inside when it is larger)
    WAF_CORNER = 2,     // only the top-left corner brought inside
    WAF_ANY_CORNER = 3, // left alone while any corner is inside, else moved to the area's origin
};

class qfCWindow {
public:
    qfCWindow(const char* className, qfCWindow* parent, int id);
    // Detaches (restoring the window procedure); the window itself is not destroyed.
    virtual ~qfCWindow();
    qfCWindow(const qfCWindow&) = delete;
    qfCWindow& operator=(const qfCWindow&) = delete;

    // Objects made with this new delete themselves when their window is destroyed.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    virtual BOOL Destroy();
    virtual bool Create();
    virtual int OnMessage(WindowMessageRecord& message);
    virtual int OnCommand(WindowMessageRecord& message, int id, int code);
    virtual int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header);

    void Attach(HWND window, bool noSubclass);
    void Detach(bool keepProcedure);
    // The object bound to a window, or null; any thread may ask.
    static qfCWindow* FromHandle(HWND window);

    // The handler tables first (a command by its id), then OnNotify, OnCommand or OnMessage. A large
    // window fills its tables from several source files, one per concern, instead of one switch.
    int Dispatch(WindowMessageRecord& message);
    // A later handler for the same message or command replaces the earlier one.
    void SetMessageHandler(UINT msg, MessageHandler handler);
    void SetCommandHandler(int commandId, CommandHandler handler);
    LRESULT DefaultProc(WindowMessageRecord& message);
    // Joins the two WM_CHAR bytes of a code page 932 character: false while the first byte waits
    // (the message is then answered), true when wParam holds a character (lead * 256 + trail, or one byte).
    bool JoinDoubleByteChar(WindowMessageRecord& message);

    int MoveInWorkArea(int x, int y, int width, int height, BOOL repaint, int mode);
    void SavePlacement(const char* name);
    void RestorePlacement(const char* name, bool withSize, bool show);
    void GetChildWindows(std::vector<HWND>& children);
    HWND FindChildByClass(const char* className);
    int GetTextAsFixed(int scale);
    void SetTextAsFixed(int value, int scale);

    HWND GetHandle() const { return handle; }
    qfCWindow* GetParentWindow() const { return parent; }
    int GetId() const { return id; }
    bool DeletesOnDestroy() const { return deleteOnDestroy != 0; }

protected:
    void Init(const char* className, qfCWindow* parent, int id);

    int deleteOnDestroy = 0;
    WNDPROC savedProcedure = nullptr;
    // The same procedure as a Unicode caller sees it: double-byte characters are handed on through it.
    WNDPROC savedProcedureWide = nullptr;
    BYTE pendingLeadByte = 0;   // first byte of a double-byte WM_CHAR waiting for its second
    HWND handle = nullptr;
    std::string className;
    WNDCLASSA windowClass{};
    // Creation parameters for CreateWindowExA; derived constructors adjust them before Create.
    const char* title = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    qfCWindow* parent = nullptr;
    int id = 0;
    int createParam = 0;

private:
    std::map<UINT, MessageHandler> messageHandlers;
    std::map<int, CommandHandler> commandHandlers;
};

// The window procedure of every subclassed framework window.
LRESULT CALLBACK CommonWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Shows the application's override cursor for WM_SETCURSOR and WM_MOUSEMOVE when there is one;
// true when the message (WM_SETCURSOR) is answered by that.
bool ApplyOverrideCursor(UINT msg);

// Brings a window of another thread to the foreground: the calling thread's input is attached to the
// window's thread for the moment of the switch. Nothing when the attach fails (the window's own
// thread, no window): false.
bool BringWindowToFrontFromThread(HWND window);

// A window the framework did not create (a system dialog's own window): found by FromHandle only.
class qfCForeignWindow : public qfCWindow {
public:
    explicit qfCForeignWindow(HWND window);
};

// A top-level overlapped window; destroying the object ends the message loop.
class qfCFrameWindow : public qfCWindow {
public:
    explicit qfCFrameWindow(const char* className);
    ~qfCFrameWindow() override;
};

// The pure parts of the window helpers, shared with their tests.

// Moves (x, y) into the work area [left, right) x [top, bottom) by mode; returns 1 when it changed.
int FitToWorkArea(const RECT& area, int& x, int& y, int width, int height, int mode);
// value / scale as "i.fff" for scales 1000, 100 and 10, else "%d".
std::string FormatFixed(int value, int scale);
// The inverse of FormatFixed; the fraction is ignored for other scales. Saturates at the int range.
int ParseFixed(const char* text, int scale);
