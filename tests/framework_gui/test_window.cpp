// qfCWindow: self-deletion of heap windows, detaching of others, lookups, placements, numbers as text.
#include "app.h"
#include "gui_support.h"
#include "ini.h"
#include "window.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Counts destructor runs of CountingWindow; a test sets it to 0 before it starts.
int destructions = 0;

// The constructor just fills in the fields that Create uses later, so an object can exist without
// a window. WS_POPUP lets it be created without a parent.
class CountingWindow : public qfCWindow {
public:
    CountingWindow() : qfCWindow("QF_TEST_COUNTING_WINDOW", nullptr, 0)
    {
        style = WS_POPUP;
        x = y = 0;
        width = height = 50;
    }
    ~CountingWindow() override { ++destructions; }
};

// The inner object lies within the memory block of the outer one, so a single new covers both
// constructors.
class OuterWindow : public qfCWindow {
public:
    OuterWindow() : qfCWindow("QF_TEST_COUNTING_WINDOW", nullptr, 0) {}
    qfCWindow inner{"QF_TEST_COUNTING_WINDOW", nullptr, 0};
};

// A visible top-level window for the placement tests.
class PlacedWindow : public qfCWindow {
public:
    // Creates its window at once but hidden, as the style has no WS_VISIBLE; a test can then see
    // whether RestorePlacement showed it.
    PlacedWindow() : qfCWindow("QF_TEST_PLACED_WINDOW", nullptr, 0)
    {
        style = WS_OVERLAPPED | WS_CAPTION;
        x = 30;
        y = 40;
        width = 200;
        height = 150;
        Create();
    }
    ~PlacedWindow() override
    {
        // A window destroyed earlier has already cleared the handle. These objects live on the
        // stack, so DestroyWindow detaches them and does not delete them a second time.
        if (handle)
            DestroyWindow(handle);
    }
};

// Answers what its tables leave to it, and remembers what reached it.
class TableWindow : public qfCWindow {
public:
    TableWindow() : qfCWindow("QF_TEST_COUNTING_WINDOW", nullptr, 0)
    {
        style = WS_POPUP;
        // Messages already arrive during Create. The two vectors declared further down are ready
        // by then, because members are initialised before the constructor's body runs.
        Create();
    }
    ~TableWindow() override
    {
        if (handle)
            DestroyWindow(handle);
    }
    int OnMessage(WindowMessageRecord& message) override
    {
        // System messages, among them those sent during creation, are declined with 0 so that they
        // get their usual handling.
        if (message.msg < WM_APP)
            return 0;
        reachedOnMessage.push_back(message.msg);
        // result is what SendMessage hands back to the sender; the returned 1 just says that the
        // message was handled.
        message.result = 1;
        return 1;
    }
    int OnCommand(WindowMessageRecord&, int id, int) override
    {
        reachedOnCommand.push_back(id);
        return 1;
    }

    std::vector<UINT> reachedOnMessage;
    std::vector<int> reachedOnCommand;
};

int ReadPlacementKey(const char* key)
{
    // -99 is none of the values the tests store, so a missing key shows up in the comparison.
    return qfCIniEntry(INI_WINDOW_INFO, key).ReadInt(-99);
}

} // namespace

TEST(Window, HeapWindowDeletesItselfOnceOnDestroy)
{
    // A window made with new belongs to itself: destroying the window deletes the object. The
    // pointer must not be used after that, so the handle is fetched beforehand and the counter
    // tells that the destructor ran exactly once.
    destructions = 0;
    CountingWindow* window = new CountingWindow;
    EXPECT_TRUE(window->DeletesOnDestroy());
    ASSERT_TRUE(window->Create());
    HWND handle = window->GetHandle();
    EXPECT_EQ(qfCWindow::FromHandle(handle), window);
    DestroyWindow(handle);
    EXPECT_EQ(destructions, 1);
    EXPECT_FALSE(IsWindow(handle));
}

TEST(Window, StackWindowIsDetachedOnDestroy)
{
    destructions = 0;
    {
        CountingWindow window;
        EXPECT_FALSE(window.DeletesOnDestroy());
        ASSERT_TRUE(window.Create());
        HWND handle = window.GetHandle();
        // For an object on the stack the same call only cuts the link in both directions. The
        // object lives on with a null handle until its block ends, and the destructor runs there.
        DestroyWindow(handle);
        EXPECT_EQ(destructions, 0);
        EXPECT_EQ(window.GetHandle(), nullptr);
        EXPECT_EQ(qfCWindow::FromHandle(handle), nullptr);
    }
    EXPECT_EQ(destructions, 1);
}

TEST(Window, MemberOfAHeapWindowDoesNotTakeTheHeapFlag)
{
    OuterWindow* outer = new OuterWindow;
    EXPECT_TRUE(outer->DeletesOnDestroy());
    // If the inner object took the flag, destroying its window would delete an address that new
    // never returned.
    EXPECT_FALSE(outer->inner.DeletesOnDestroy());
    // No window was ever created here, so none can delete the object; it has to be done by hand.
    delete outer;
}

TEST(Window, DestroyingABoundObjectGivesTheWindowItsProcedureBack)
{
    RecordingWindow parent;
    // A plain system control, made without any qfCWindow, with its own window procedure to be put
    // back later.
    HWND edit = CreateWindowExA(0, "Edit", "abc", WS_CHILD, 0, 0, 50, 20, parent.GetHandle(), nullptr,
                                theApp.instance, nullptr);
    const LONG original = GetWindowLongA(edit, GWL_WNDPROC);
    {
        qfCWindow object(nullptr, &parent, 0);
        object.Attach(edit, false);
        EXPECT_NE(GetWindowLongA(edit, GWL_WNDPROC), original);
        EXPECT_EQ(qfCWindow::FromHandle(edit), &object);
    }
    // The control outlives the object. Had the replaced procedure stayed, the next message would
    // reach an object that is gone.
    EXPECT_EQ(GetWindowLongA(edit, GWL_WNDPROC), original);
    EXPECT_EQ(qfCWindow::FromHandle(edit), nullptr);
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof text);
    // The text is still there: the window was released, not destroyed.
    EXPECT_STREQ(text, "abc");
}

TEST(Window, FromHandleOfNullIsNull)
{
    EXPECT_EQ(qfCWindow::FromHandle(nullptr), nullptr);
    // A valid window without an object gives null too, so callers have to check the result for
    // foreign windows.
    EXPECT_EQ(qfCWindow::FromHandle(GetDesktopWindow()), nullptr);
}

TEST(Window, FrameWindowObjectPostsQuitEvenWithoutAWindow)
{
    MSG message;
    // Empties the queue first, so a WM_QUIT left by an earlier test cannot be taken for the one
    // expected here.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    { qfCFrameWindow frame("QF_TEST_FRAME"); }
    // The frame never called Create, so the quit message comes from the object's destructor.
    // PM_REMOVE also keeps it from ending the message loop of a later test.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

TEST(Window, PlacementIsSavedAndRestored)
{
    DeleteIniFile();
    {
        PlacedWindow window;
        // Saved are edges, not sizes: 50 + 300 = 350 on the right and 60 + 200 = 260 at the
        // bottom.
        MoveWindow(window.GetHandle(), 50, 60, 300, 200, FALSE);
        // The name is the prefix of the six keys read below.
        window.SavePlacement("QfTest");
    }
    EXPECT_EQ(ReadPlacementKey("QfTestWindowZoomed"), 0);
    EXPECT_EQ(ReadPlacementKey("QfTestWindowIconic"), 0);
    EXPECT_EQ(ReadPlacementKey("QfTestWindowPosLeft"), 50);
    EXPECT_EQ(ReadPlacementKey("QfTestWindowPosTop"), 60);
    EXPECT_EQ(ReadPlacementKey("QfTestWindowPosRight"), 350);
    EXPECT_EQ(ReadPlacementKey("QfTestWindowPosBottom"), 260);

    {
        PlacedWindow window;
        // The first flag restores the size, the second shows the window; the blocks below switch
        // each off in turn.
        window.RestorePlacement("QfTest", true, true);
        RECT rect{};
        GetWindowRect(window.GetHandle(), &rect);
        EXPECT_EQ(rect.left, 50);
        EXPECT_EQ(rect.top, 60);
        EXPECT_EQ(rect.right, 350);
        EXPECT_EQ(rect.bottom, 260);
        EXPECT_TRUE(IsWindowVisible(window.GetHandle()));
    }
    {
        // Without the size the window keeps its own.
        PlacedWindow window;
        window.RestorePlacement("QfTest", false, true);
        RECT rect{};
        GetWindowRect(window.GetHandle(), &rect);
        EXPECT_EQ(rect.left, 50);
        EXPECT_EQ(rect.top, 60);
        // Only the place comes from the file; 200 x 150 is the size set in the constructor.
        EXPECT_EQ(rect.right - rect.left, 200);
        EXPECT_EQ(rect.bottom - rect.top, 150);
    }
    {
        PlacedWindow window;
        window.RestorePlacement("QfTest", true, false);
        EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
    }
    DeleteIniFile();
}

TEST(Window, IncompletePlacementOnlyShows)
{
    DeleteIniFile();
    // Five of the six keys; the left edge is written separately. The first two are state flags and
    // the others are edges.
    const char* const sizes[] = {"QfTestWindowZoomed", "QfTestWindowIconic", "QfTestWindowPosTop",
                                 "QfTestWindowPosRight", "QfTestWindowPosBottom"};
    for (bool withLeftMinusOne : {false, true}) {
        // First time: no keys. Second: all six keys, but the left edge stored as -1.
        if (withLeftMinusOne) {
            // The flags get 0 and the edges 500. Comparing pointers is enough, because key is
            // copied from this same array.
            for (const char* key : sizes)
                qfCIniEntry(INI_WINDOW_INFO, key).WriteInt(key == sizes[0] || key == sizes[1] ? 0 : 500);
            // A left edge of -1 counts as not stored, so the five valid keys beside it are ignored
            // too.
            qfCIniEntry(INI_WINDOW_INFO, "QfTestWindowPosLeft").WriteInt(-1);
        }
        PlacedWindow window;
        EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
        window.RestorePlacement("QfTest", true, true);
        EXPECT_TRUE(IsWindowVisible(window.GetHandle()));
        RECT rect{};
        GetWindowRect(window.GetHandle(), &rect);
        // Still at the constructor's 30, 40, not at the stored 500.
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
    }
    DeleteIniFile();
}

TEST(Window, NumbersAsWindowText)
{
    PlacedWindow window;
    struct Case {
        int value, scale;
        const char* text;
    };
    // The scale sets the decimals: 1000 gives three, 100 two, and 1 none and no point. In -500 /
    // 1000 the whole part is 0 and has no sign of its own, so the minus has to be written
    // separately.
    const Case cases[] = {{-1500, 1000, "-1.500"}, {-500, 1000, "-0.500"}, {7, 1, "7"}, {1234, 100, "12.34"}};
    for (const Case& c : cases) {
        window.SetTextAsFixed(c.value, c.scale);
        char text[64] = {};
        GetWindowTextA(window.GetHandle(), text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // Reading with the same scale must give back the number that was written.
        EXPECT_EQ(window.GetTextAsFixed(c.scale), c.value);
    }
    SetWindowTextA(window.GetHandle(), "-2.25");
    // Missing decimals count as zeros: -2.25 is read as -2.250, hence -2250.
    EXPECT_EQ(window.GetTextAsFixed(1000), -2250);
}

TEST(Window, MoveInWorkAreaKeepsAWideWindowAtTheLeftEdge)
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    PlacedWindow window;
    // 100 pixels wider than the work area, so no place can hold it whole.
    const int wide = area.right - area.left + 100;
    // Returns 1 because the place was corrected. The left edge wins over the right one, and the
    // top stays as asked because it fits.
    EXPECT_EQ(window.MoveInWorkArea(area.left + 40, area.top + 10, wide, 100, FALSE, WAF_WHOLE), 1);
    RECT rect{};
    GetWindowRect(window.GetHandle(), &rect);
    EXPECT_EQ(rect.left, area.left);
    EXPECT_EQ(rect.top, area.top + 10);
    // This one fits as asked, so nothing is corrected and the result is 0.
    EXPECT_EQ(window.MoveInWorkArea(area.left + 5, area.top + 5, 50, 50, FALSE, WAF_WHOLE), 0);
}

TEST(Window, OverrideCursorWinsOverTheClassCursor)
{
    PlacedWindow window;
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    theApp.SetOverrideCursor(cross);
    // lParam carries the hit area in its low word and the mouse message in its high word. The
    // answer 1 says the cursor is set, so the class cursor is not put in its place.
    EXPECT_EQ(SendMessageA(window.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHandle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(GetCursor(), cross);
    // theApp is shared by the tests, so the override must not outlast this one.
    theApp.SetOverrideCursor(nullptr);
}

TEST(Window, ChildWindowsAndSearchByClass)
{
    RecordingWindow parent;
    HWND button = CreateWindowExA(0, "Button", "b", WS_CHILD, 0, 0, 10, 10, parent.GetHandle(), nullptr,
                                  theApp.instance, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "e", WS_CHILD, 0, 0, 10, 10, parent.GetHandle(), nullptr,
                                theApp.instance, nullptr);
    std::vector<HWND> children;
    // Fills the caller's vector with the two controls; neither has a qfCWindow of its own.
    parent.GetChildWindows(children);
    EXPECT_EQ(children.size(), 2u);
    EXPECT_EQ(parent.FindChildByClass("Edit"), edit);
    EXPECT_EQ(parent.FindChildByClass("Button"), button);
    EXPECT_EQ(parent.FindChildByClass("edit"), nullptr);   // the case counts
}

TEST(Window, AWorkerBringsAWindowOfTheUiThreadToTheFront)
{
    RecordingWindow first(100, 80);
    RecordingWindow second(100, 80);
    SetForegroundWindow(second.GetHandle());
    PumpMessages(50);
    // The second window must be in front at the start, or the later change to the first would
    // prove nothing.
    ASSERT_EQ(GetForegroundWindow(), second.GetHandle());

    // From the window's own thread the attach fails, and nothing changes.
    EXPECT_FALSE(BringWindowToFrontFromThread(first.GetHandle()));
    EXPECT_FALSE(BringWindowToFrontFromThread(nullptr));
    EXPECT_EQ(GetForegroundWindow(), second.GetHandle());

    // Written by the worker while this thread reads it, so it is atomic. The plain bool brought is
    // read only after join.
    std::atomic<bool> done{false};
    bool brought = false;
    std::thread worker([&] {
        brought = BringWindowToFrontFromThread(first.GetHandle());
        done = true;
    });
    // This thread owns both windows and has to keep handling messages while the worker acts on
    // them. Going straight to join could leave each thread waiting for the other.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 10000));
    worker.join();
    EXPECT_TRUE(brought);
    // The change of the front window may take effect after the worker's call has returned, so it
    // is awaited with messages still being handled.
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == first.GetHandle(); }, 5000));
}

TEST(Window, MessagesAndCommandsGoThroughTheHandlerTablesFirst)
{
    TableWindow window;
    ASSERT_NE(window.GetHandle(), nullptr);
    // Returning 1 ends the handling, so OnMessage does not see this message; the sender gets
    // result, here 21 * 2 = 42.
    window.SetMessageHandler(WM_APP + 1, [](WindowMessageRecord& message) {
        message.result = static_cast<LRESULT>(message.wParam * 2);
        return 1;
    });
    // A handler that declines leaves the message to OnMessage.
    window.SetMessageHandler(WM_APP + 2, [](WindowMessageRecord&) { return 0; });
    int codeSeen = -1;
    // Command handlers are kept by control id and get the notification code as an argument.
    window.SetCommandHandler(100, [&codeSeen](WindowMessageRecord&, int code) {
        codeSeen = code;
        return 1;
    });

    EXPECT_EQ(SendMessageA(window.GetHandle(), WM_APP + 1, 21, 0), 42);
    EXPECT_EQ(SendMessageA(window.GetHandle(), WM_APP + 2, 0, 0), 1);
    // No handler is set for this message, so it goes straight to OnMessage, which answers 1.
    EXPECT_EQ(SendMessageA(window.GetHandle(), WM_APP + 3, 0, 0), 1);
    // WM_APP + 1 is absent because its handler took it; the declined one and the one without a
    // handler are there.
    EXPECT_EQ(window.reachedOnMessage, (std::vector<UINT>{WM_APP + 2, WM_APP + 3}));

    // The low word is the id and the high word the code, so 100 goes to the handler with code 7,
    // while 101 has no handler and reaches OnCommand.
    SendMessageA(window.GetHandle(), WM_COMMAND, MAKEWPARAM(100, 7), 0);
    SendMessageA(window.GetHandle(), WM_COMMAND, MAKEWPARAM(101, 7), 0);
    EXPECT_EQ(codeSeen, 7);
    EXPECT_EQ(window.reachedOnCommand, std::vector<int>{101});

    // A later handler replaces the earlier one.
    window.SetMessageHandler(WM_APP + 1, [](WindowMessageRecord& message) {
        message.result = 5;
        return 1;
    });
    // 5 and not 42: the earlier handler is gone, not merely called second.
    EXPECT_EQ(SendMessageA(window.GetHandle(), WM_APP + 1, 21, 0), 5);
}
