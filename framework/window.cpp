// qfCWindow: registration, binding through the "w+" property, the common window procedure,
// placements, work-area fitting and numbers as window text.
#include "window.h"
#include "app.h"
#include "control.h"
#include "ini.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Attach stores the object's pointer under this property name, FromHandle reads it back and Detach
// removes it, so the three must keep using one name.
const char* const OBJECT_PROPERTY = "w+";

// The block that qfCWindow::operator new returned last; each constructor compares and clears it.
void* lastHeapWindow = nullptr;

// Result slot of FindChildByClass's enumeration.
HWND foundChild = nullptr;

// Lives on FindChildByClass's stack and reaches the callback through its LPARAM. That works
// because EnumChildWindows finishes its callbacks before it returns.
struct ChildSearch {
    const char* className;
};

// TRUE keeps the enumeration going. EnumChildWindows also descends into children of children, so
// the list holds the whole subtree, not just direct children.
BOOL CALLBACK CollectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

BOOL CALLBACK MatchChildClass(HWND child, LPARAM search)
{
    char name[256] = {};
    GetClassNameA(child, name, sizeof name);
    // strcmp is case-sensitive, so the caller must spell the class as GetClassName reports it.
    if (strcmp(name, reinterpret_cast<ChildSearch*>(search)->className) == 0) {
        foundChild = child;
        // FALSE ends the enumeration, which makes the first match the answer.
        return FALSE;
    }
    return TRUE;
}

// Placement key: the window's name followed by the value's name.
std::string PlacementKey(const char* name, const char* suffix)
{
    return std::string(name) + suffix;
}

// Passes -1 as the default; RestorePlacement takes a -1 from here as a missing entry.
int ReadPlacementValue(const char* name, const char* suffix)
{
    std::string key = PlacementKey(name, suffix);
    return qfCIniEntry(INI_WINDOW_INFO, key.c_str()).ReadInt(-1);
}

void WritePlacementValue(const char* name, const char* suffix, int value)
{
    std::string key = PlacementKey(name, suffix);
    qfCIniEntry(INI_WINDOW_INFO, key.c_str()).WriteInt(value);
}

} // namespace

// The constructor can't see how its memory was obtained. Noting the block here lets it compare its
// own address and so recognise an object made with new.
void* qfCWindow::operator new(std::size_t size)
{
    void* block = ::operator new(size);
    lastHeapWindow = block;
    return block;
}

void qfCWindow::operator delete(void* block)
{
    ::operator delete(block);
}

qfCWindow::qfCWindow(const char* name, qfCWindow* parentWindow, int windowId)
{
    Init(name, parentWindow, windowId);
    // An object on the stack or inside another object has a different address from the noted block
    // and gets 0. CommonWindowProc then merely detaches it on WM_DESTROY instead of deleting it.
    deleteOnDestroy = lastHeapWindow == static_cast<void*>(this) ? 1 : 0;
    // Cleared at once, so that a window member constructed after its enclosing heap window's base
    // does not compare against a leftover block.
    lastHeapWindow = nullptr;
}

// Fills in defaults that derived constructors may still change, since nothing is registered or
// created before Create. A window with a parent starts as a visible child; one without gets style
// 0.
void qfCWindow::Init(const char* name, qfCWindow* parentWindow, int windowId)
{
    className = name ? name : "";
    windowClass = WNDCLASSA{};
    windowClass.style = CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    // The class itself uses the system's default procedure. CommonWindowProc comes in through
    // Attach, after CreateWindowExA has returned, so messages sent during creation, such as
    // WM_CREATE, do not reach the handlers.
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = theApp.instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    title = nullptr;
    style = parentWindow ? WS_CHILD | WS_VISIBLE : 0;
    exStyle = 0;
    x = y = width = height = CW_USEDEFAULT;
    parent = parentWindow;
    id = windowId;
    createParam = 0;
}

// On the WM_DESTROY path this runs while the window still exists. Putting the old procedure back
// lets the messages that follow, such as WM_NCDESTROY, arrive without touching the freed object.
qfCWindow::~qfCWindow()
{
    Detach(false);
}

// DestroyWindow sends WM_DESTROY before it returns, and CommonWindowProc then deletes an attached
// object made with new. Neither this method nor its caller may use such an object afterwards.
BOOL qfCWindow::Destroy()
{
    return DestroyWindow(handle);
}

bool qfCWindow::Create()
{
    WNDCLASSA known;
    // The class is looked up under the program's instance and then among the system's classes, so
    // a built-in control class or one registered earlier is used as it is.
    if (!GetClassInfoA(windowClass.hInstance, className.c_str(), &known) &&
        !GetClassInfoA(nullptr, className.c_str(), &known)) {
        windowClass.lpszClassName = className.c_str();
        RegisterClassA(&windowClass);
    }
    HWND parentHandle = parent ? parent->GetHandle() : nullptr;
    // For a child window the menu argument carries the control id; for a top-level window the same
    // argument is a menu handle, which is why qfCFrameWindow passes id 0.
    HWND created = CreateWindowExA(exStyle, className.c_str(), title, style, x, y, width, height, parentHandle,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), theApp.instance,
                                   &createParam);
    if (created)
        Attach(created, false);
    return handle != nullptr;
}

// The three default handlers return 0, meaning not handled, so DefaultProc goes on to the saved or
// default procedure.
int qfCWindow::OnMessage(WindowMessageRecord&)
{
    return 0;
}

int qfCWindow::OnCommand(WindowMessageRecord&, int, int)
{
    return 0;
}

int qfCWindow::OnNotify(WindowMessageRecord&, WPARAM, NMHDR*)
{
    return 0;
}

void qfCWindow::Attach(HWND window, bool noSubclass)
{
    handle = window;
    SetPropA(window, OBJECT_PROPERTY, this);
    if (!noSubclass) {
        // Both forms of the old procedure are read before it is replaced. Read afterwards, they
        // would lead back to CommonWindowProc, and DefaultProc would call itself without end. With
        // noSubclass they stay null and DefaultProc uses DefWindowProcA.
        savedProcedureWide = reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC));
        savedProcedure = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(CommonWindowProc));
    }
}

void qfCWindow::Detach(bool keepProcedure)
{
    // Makes a second call harmless, for example the destructor's after WM_DESTROY has already
    // detached the object.
    if (!handle)
        return;
    // With keepProcedure the window stays on CommonWindowProc; FromHandle then finds no object,
    // and its messages go to DefWindowProcA.
    if (!keepProcedure && savedProcedure)
        SetWindowLongA(handle, GWL_WNDPROC, reinterpret_cast<LONG>(savedProcedure));
    savedProcedure = nullptr;
    savedProcedureWide = nullptr;
    pendingLeadByte = 0;
    RemovePropA(handle, OBJECT_PROPERTY);
    handle = nullptr;
}

qfCWindow* qfCWindow::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    // When no mutex of this name can be opened, the property is read without waiting. Otherwise
    // the mutex must be both released and closed, because every call opens a new handle and
    // CommonWindowProc calls this for each message.
    HANDLE lookup = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KQM_MUT_GETWIN");
    if (lookup)
        WaitForSingleObject(lookup, INFINITE);
    qfCWindow* object = static_cast<qfCWindow*>(GetPropA(window, OBJECT_PROPERTY));
    if (lookup) {
        ReleaseMutex(lookup);
        CloseHandle(lookup);
    }
    return object;
}

void qfCWindow::SetMessageHandler(UINT msg, MessageHandler handler)
{
    messageHandlers[msg] = std::move(handler);
}

void qfCWindow::SetCommandHandler(int commandId, CommandHandler handler)
{
    commandHandlers[commandId] = std::move(handler);
}

int qfCWindow::Dispatch(WindowMessageRecord& message)
{
    auto byMessage = messageHandlers.find(message.msg);
    // A handler that returns 0 does not end the search: the command table and then the virtual
    // method still get the message.
    if (byMessage != messageHandlers.end() && byMessage->second(message))
        return 1;
    if (message.msg == WM_COMMAND) {
        // The low word is the id and the high word the notification code: wParam 0x00010064 is
        // command 100 with code 1.
        auto byCommand = commandHandlers.find(LOWORD(message.wParam));
        if (byCommand != commandHandlers.end() && byCommand->second(message, HIWORD(message.wParam)))
            return 1;
    }
    switch (message.msg) {
    case WM_NOTIFY:
        return OnNotify(message, message.wParam, reinterpret_cast<NMHDR*>(message.lParam));
    case WM_COMMAND:
        return OnCommand(message, LOWORD(message.wParam), HIWORD(message.wParam));
    default:
        return OnMessage(message);
    }
}

// The bytes 0x82 and 0xA0 arrive as two messages. The first is stored and false returned; the
// second makes wParam 0x82A0 and returns true.
bool qfCWindow::JoinDoubleByteChar(WindowMessageRecord& message)
{
    const unsigned code = static_cast<unsigned>(message.wParam) & 0xFFFF;
    if (code > 0xFF)
        return true;
    // Tested before the lead-byte check, because the second byte of a pair may itself lie in the
    // lead-byte range and would otherwise start a new pair.
    if (pendingLeadByte) {
        message.wParam = static_cast<WPARAM>(pendingLeadByte) << 8 | code;
        pendingLeadByte = 0;
        return true;
    }
    if (IsDBCSLeadByteEx(932, static_cast<BYTE>(code))) {
        pendingLeadByte = static_cast<BYTE>(code);
        message.result = 0;
        return false;
    }
    return true;
}

LRESULT qfCWindow::DefaultProc(WindowMessageRecord& message)
{
    if (Dispatch(message))
        return message.result;
    if (!savedProcedure)
        return DefWindowProcA(handle, message.msg, message.wParam, message.lParam);
    // A double-byte character goes on whole, as UTF-16: the system's ANSI-to-Unicode step would
    // otherwise see its two bytes one at a time and garble it (Wine does).
    if (message.msg == WM_CHAR && savedProcedureWide) {
        if (!JoinDoubleByteChar(message))
            return 0;
        // A single byte falls through to the ANSI call at the end; just joined pairs need the
        // conversion.
        if (message.wParam > 0xFF) {
            const char bytes[2] = {static_cast<char>(message.wParam >> 8), static_cast<char>(message.wParam)};
            WCHAR wide = 0;
            // The flag makes the conversion fail for a pair that is no valid character, and the
            // message is then dropped by returning 0.
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, &wide, 1) == 1)
                return CallWindowProcW(savedProcedureWide, handle, WM_CHAR, wide, message.lParam);
            return 0;
        }
    }
    return CallWindowProcA(savedProcedure, handle, message.msg, message.wParam, message.lParam);
}

bool ApplyOverrideCursor(UINT msg)
{
    if (!theApp.overrideCursor)
        return false;
    SetCursor(theApp.overrideCursor);
    // A mouse move sets the cursor but still reaches the window's handlers. WM_SETCURSOR ends
    // here, since further handling could set the class cursor again.
    return msg == WM_SETCURSOR;
}

LRESULT CALLBACK CommonWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    qfCWindow* object = qfCWindow::FromHandle(window);
    if (!object)
        return DefWindowProcA(window, msg, wParam, lParam);
    WindowMessageRecord message{msg, wParam, lParam, 0};
    switch (msg) {
    case WM_DESTROY: {
        // The handlers see WM_DESTROY while the object is still bound. The result goes into a
        // local because the object may be gone by the time it is returned.
        LRESULT result = object->DefaultProc(message);
        if (object->DeletesOnDestroy())
            delete object;
        else
            object->Detach(false);
        return result;
    }
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
        if (ApplyOverrideCursor(msg))
            return 1;
        break;
    case WM_DRAWITEM:
        if (ForwardDrawItem(window, lParam))
            return 1;
        break;
    default:
        break;
    }
    return object->DefaultProc(message);
}

int FitToWorkArea(const RECT& area, int& x, int& y, int width, int height, int mode)
{
    const int oldX = x;
    const int oldY = y;
    switch (mode) {
    case WAF_WHOLE:
        if (x < area.left)
            x = area.left;
        if (y < area.top)
            y = area.top;
        // With an area from 0 to 800, x 700 and width 200 give x 600. A width of 1000 would give
        // -200, so the left edge is applied again and x becomes 0.
        if (x + width > area.right) {
            x = area.right - width;
            if (x < area.left)
                x = area.left;
        }
        if (y + height > area.bottom) {
            y = area.bottom - height;
            if (y < area.top)
                y = area.top;
        }
        break;
    // Right and bottom are exclusive, so the last allowed position is one less than each.
    case WAF_CORNER:
        if (x < area.left)
            x = area.left;
        else if (x >= area.right)
            x = area.right - 1;
        if (y < area.top)
            y = area.top;
        else if (y >= area.bottom)
            y = area.bottom - 1;
        break;
    case WAF_ANY_CORNER: {
        auto inside = [&area](int px, int py) {
            return px >= area.left && px < area.right && py >= area.top && py < area.bottom;
        };
        // The last column is x + width - 1: x -150 and width 200 end at 49, so with the top edge
        // inside the area the window is left alone.
        const int right = x + width - 1;
        const int bottom = y + height - 1;
        if (!inside(x, y) && !inside(right, y) && !inside(x, bottom) && !inside(right, bottom)) {
            x = area.left;
            y = area.top;
        }
        break;
    }
    default:
        break;
    }
    return x != oldX || y != oldY ? 1 : 0;
}

// The work area asked for is that of the primary monitor. The return value says whether the
// position was adjusted, not whether MoveWindow succeeded.
int qfCWindow::MoveInWorkArea(int newX, int newY, int newWidth, int newHeight, BOOL repaint, int mode)
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int moved = FitToWorkArea(area, newX, newY, newWidth, newHeight, mode);
    MoveWindow(handle, newX, newY, newWidth, newHeight, repaint);
    return moved;
}

void qfCWindow::SavePlacement(const char* name)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(handle, &placement);
    WritePlacementValue(name, "WindowZoomed", placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
    WritePlacementValue(name, "WindowIconic", placement.showCmd == SW_SHOWMINIMIZED ? 1 : 0);
    // rcNormalPosition is the restored rectangle even while the window is maximized or minimized,
    // so the normal size survives such a state.
    WritePlacementValue(name, "WindowPosLeft", placement.rcNormalPosition.left);
    WritePlacementValue(name, "WindowPosTop", placement.rcNormalPosition.top);
    WritePlacementValue(name, "WindowPosRight", placement.rcNormalPosition.right);
    WritePlacementValue(name, "WindowPosBottom", placement.rcNormalPosition.bottom);
}

void qfCWindow::RestorePlacement(const char* name, bool withSize, bool show)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    bool complete = true;
    // One missing value clears complete for good, whichever entry it was, and the check after the
    // reads then discards the whole placement.
    auto read = [&](const char* suffix) {
        int value = ReadPlacementValue(name, suffix);
        if (value == -1)
            complete = false;
        return value;
    };
    if (read("WindowZoomed") == 1)
        placement.showCmd = SW_SHOWMAXIMIZED;
    // Read after the zoomed flag, so minimized wins if both are stored as 1.
    if (read("WindowIconic") == 1)
        placement.showCmd = SW_SHOWMINIMIZED;
    placement.rcNormalPosition.left = read("WindowPosLeft");
    placement.rcNormalPosition.top = read("WindowPosTop");
    if (withSize) {
        placement.rcNormalPosition.right = read("WindowPosRight");
        placement.rcNormalPosition.bottom = read("WindowPosBottom");
    } else {
        // Keeps the present size at the saved corner: left 100 and a present width of 640 give
        // right 740. The saved right and bottom are not read, so their absence doesn't matter.
        RECT present{};
        GetWindowRect(handle, &present);
        placement.rcNormalPosition.right = placement.rcNormalPosition.left + (present.right - present.left);
        placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + (present.bottom - present.top);
    }
    if (!complete) {
        ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
        return;
    }
    if (!show)
        placement.showCmd = SW_HIDE;
    SetWindowPlacement(handle, &placement);
}

// Appends to the list; what the caller already has in it stays.
void qfCWindow::GetChildWindows(std::vector<HWND>& children)
{
    EnumChildWindows(handle, CollectChild, reinterpret_cast<LPARAM>(&children));
}

HWND qfCWindow::FindChildByClass(const char* name)
{
    ChildSearch search{name};
    // Reset before the search, so that no match gives null instead of an earlier search's window.
    foundChild = nullptr;
    EnumChildWindows(handle, MatchChildClass, reinterpret_cast<LPARAM>(&search));
    HWND found = foundChild;
    foundChild = nullptr;
    return found;
}

std::string FormatFixed(int value, int scale)
{
    char text[256];
    const char* format = nullptr;
    switch (scale) {
    case 1000:
        format = "%s%d.%03d";
        break;
    case 100:
        format = "%s%d.%02d";
        break;
    case 10:
        format = "%s%d.%01d";
        break;
    default:
        snprintf(text, sizeof text, "%d", value);
        return text;
    }
    const int whole = value / scale;
    const int fraction = std::abs(value % scale);
    // A whole part of 0 loses the sign, so it is written separately: -50 at scale 100 gives
    // "-0.50", while -1234 at scale 1000 gives "-1.234" from %d alone.
    snprintf(text, sizeof text, format, value < 0 && whole == 0 ? "-" : "", whole, fraction);
    return text;
}

int ParseFixed(const char* text, int scale)
{
    const char* dot = strchr(text, '.');
    std::string wholeText = dot ? std::string(text, dot) : std::string(text);
    // strtoll instead of atoi: a typed number beyond the int range must not overflow.
    long long magnitude = std::llabs(strtoll(wholeText.c_str(), nullptr, 10));
    if (magnitude > INT_MAX)
        magnitude = INT_MAX;
    magnitude *= scale;
    int digits = scale == 1000 ? 3 : scale == 100 ? 2 : scale == 10 ? 1 : 0;
    if (digits && dot) {
        const char* p = dot + 1;
        long long fraction = 0;
        // "1.5" at scale 100 reads 5 and then a missing digit, giving 50 and a total of 150.
        // "1.239" stops after two digits and gives 123. Pointing p at an empty string after a
        // non-digit makes the remaining places 0 too.
        for (int i = 0; i < digits; ++i) {
            fraction *= 10;
            if (*p >= '0' && *p <= '9')
                fraction += *p++ - '0';
            else
                p = "";   // missing digits count as 0
        }
        magnitude += fraction;
    }
    const char* first = text;
    while (*first == ' ' || *first == '\t')
        ++first;
    // The sign comes from the text, because the whole part of "-0.50" is 0 and has none; the
    // result at scale 100 is -50.
    long long value = *first == '-' ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int qfCWindow::GetTextAsFixed(int scale)
{
    int length = GetWindowTextLengthA(handle);
    // One extra byte for the terminator; the string starts as zeros, so an empty or unread text
    // parses as 0.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(handle, text.data(), length + 1);
    return ParseFixed(text.c_str(), scale);
}

void qfCWindow::SetTextAsFixed(int value, int scale)
{
    SetWindowTextA(handle, FormatFixed(value, scale).c_str());
}

qfCForeignWindow::qfCForeignWindow(HWND window) : qfCWindow(nullptr, nullptr, 0)
{
    Attach(window, false);
    // Attach has set the property and noted the old procedure; putting that procedure back at once
    // leaves the window's messages untouched while FromHandle still finds the object.
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(savedProcedure));
}

qfCFrameWindow::qfCFrameWindow(const char* name) : qfCWindow(name, nullptr, 0)
{
    style = WS_OVERLAPPEDWINDOW;
    if (!windowClass.hIcon)
        windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
}

qfCFrameWindow::~qfCFrameWindow()
{
    // WM_QUIT goes to the calling thread's queue, so the object must be destroyed on the thread
    // whose message loop should end.
    PostQuitMessage(0);
}

bool BringWindowToFrontFromThread(HWND window)
{
    DWORD windowThread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
    DWORD ownThread = GetCurrentThreadId();
    if (!windowThread || !AttachThreadInput(ownThread, windowThread, TRUE))
        return false;
    SetForegroundWindow(window);
    // Detached right after the switch, so the two threads share input state no longer than needed.
    // True means the attach worked, not that the window did come to the front.
    AttachThreadInput(ownThread, windowThread, FALSE);
    return true;
}
