// The program's start-up run in this process against a small data set: the refusals, a failed set-up,
// a second copy, and a full start that shows the main window and writes the settings back when it closes.
#include "app.h"
#include "app_run.h"
#include "bmp_fixture.h"
#include "directx_probe.h"
#include "game.h"
#include "gui_support.h"
#include "main_window.h"
#include "ini.h"
#include "message_box.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs the program's start-up inside the test process and judges it by what it leaves behind:
// recorded message boxes, stored settings, named mutexes and the game pointer. The fixture points
// the program at a temporary data folder and scripts the message boxes before a test calls Run. A
// full start keeps Run busy until its window closes, so a second thread finds, measures and closes
// that window, and its results are read after the join. Other tests hold a mutex themselves, or
// start a peer program where a real process boundary matters.
bool MutexExists(const char* name)
{
    HANDLE handle = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (handle)
        CloseHandle(handle);
    return handle != nullptr;
}

// Joins the boxes into one string, so a comparison with "" prints the caption and text of an
// unexpected box when it fails.
std::string Texts(const std::vector<MessageBoxRecord>& boxes)
{
    std::string texts;
    for (const MessageBoxRecord& box : boxes)
        texts += "[" + box.caption + "] " + box.text + "\n";
    return texts;
}

std::string StoredSetting(const char* key)
{
    // This marker is what the caller gets when the key is absent; the set-up error test relies on
    // it to tell "not stored" from a stored value.
    std::string value = "(missing)";
    qfCIniEntry(INI_ENVIRONMENT, key).ReadString(value);
    return value;
}

class AppRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings of an earlier run must go first: the tests take a stored ShowUnitIcon as proof
        // that this run wrote it. SimpleMode is written after the delete, or it would be lost with
        // the file.
        DeleteFileA(qfCIniEntry::GetIniPath().c_str());
        qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").WriteString("0");
        MessageBoxScript::Begin(IDOK);
        OverrideProgramFolder(dir.Path());
        dir.Write("land.dat", "平地,1\r\n森林,2\r\n");
        dir.Write("warm.dat", "機関砲\r\n");
        dir.Write("weapon.dat", "7\r\n");
        CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
        BmpFixture picture;
        picture.width = picture.height = 16;
        picture.bits = 8;
        picture.palette = {Quad(0x0000FF), Quad(0xFF00FF)};
        picture.colorsUsed = 2;
        // The columns alternate between the two palette entries: x 0 gives index 0, x 1 gives
        // index 1, x 2 gives 0 again. Each picture name below receives this same image.
        picture.pixel = [](int x, int) { return static_cast<unsigned>(x % 2); };
        for (const char* name : {"land32_base.bmp", "land16_base.bmp", "land16_build.bmp", "bridge16.bmp",
                                 "category.bmp", "hq1.bmp", "hq2.bmp", "hqc1.bmp", "hqc2.bmp", "unit32.bmp",
                                 "exnum.bmp", "panel_btn.bmp", "info_btn.bmp", "stparrow.bmp"})
            dir.Write((std::string("bmp\\") + name).c_str(), picture.Build());
    }
    void TearDown() override
    {
        // The game goes while the folder override and the message box script are still in force; a
        // test may end with a game still present.
        theApp.DeleteGame();
        OverrideProgramFolder("");
        MessageBoxScript::End();
        DeleteFileA(qfCIniEntry::GetIniPath().c_str());
    }

    TempDir dir;
};

} // namespace

// Filled by the closing thread and read by the test only after the join, so it needs no lock. The
// defaults describe a window that never appeared.
struct ShownWindow {
    bool found = false;
    int menuItems = 0;
    RECT rect{};
    bool pictureSaved = false;
    bool mapWindow = false;
    bool titleSeen = false;
};

// Carries the owner into the EnumWindows callback and the match back out. The callback writes
// found only on a match, so it must start as null.
struct OwnedPopupSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchOwnedPopup(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<OwnedPopupSearch*>(data);
    // TRUE asks for the next window, FALSE ends the enumeration. Hidden popups are passed over,
    // and the first visible one owned by the given window wins.
    if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

// The visible window the main window owns (the title while the opening runs), else null.
HWND FindOwnedPopup(HWND owner)
{
    OwnedPopupSearch search{owner, nullptr};
    EnumWindows(MatchOwnedPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for the main window's game screen, clicking the title away when it shows, takes its picture,
// then closes it as a user would.
ShownWindow CloseMainWindowWhenShown()
{
    ShownWindow shown;
    // With the 10 ms sleep at the end of each turn, 1000 turns give the window at least ten
    // seconds to appear before the search gives up.
    for (int i = 0; i < 1000 && !shown.found; ++i) {
        HWND window = FindWindowA(MAIN_WINDOW_CLASS, nullptr);
        if (HWND title = window ? FindOwnedPopup(window) : nullptr) {
            shown.titleSeen = true;
            // Posted rather than sent, because the title belongs to the thread inside Run and this
            // one must not wait for it. A title still visible on the next turn is clicked again.
            PostMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
        }
        RECT rect{};
        if (window && IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.right - rect.left > 0) {
            shown.found = true;
            // The window takes its size before the panel and the map are made: wait for the map.
            for (int wait = 0; wait < 500 && !FindWindowExA(window, nullptr, "VRHC_MAPWINDOW_CNAME", nullptr); ++wait)
                Sleep(10);
            Sleep(200);   // let it paint
            GetWindowRect(window, &shown.rect);
            shown.menuItems = GetMenuItemCount(GetMenu(window));
            // Looked up again because the wait above can also end at its limit, 500 turns of 10
            // ms, without a map.
            shown.mapWindow = FindWindowExA(window, nullptr, "VRHC_MAPWINDOW_CNAME", nullptr) != nullptr;
            shown.pictureSaved = SaveWindowPicture(window, ExecutableFolder() + "main_window.bmp");
            // The close comes after the measurements and the picture, since the window may be gone
            // as soon as Run handles it.
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        Sleep(10);
    }
    return shown;
}

TEST_F(AppRunTest, AFullStartShowsTheMainWindowAndClosingItWritesTheSettingsBack)
{
    ShownWindow shown;
    // The closer must be running before Run is called, because Run returns only after the window
    // has been closed.
    std::thread closer([&] { shown = CloseMainWindowWhenShown(); });
    theApp.Run();
    // Joined before the first ASSERT: a failed ASSERT leaves the function, and destroying a thread
    // that is still joinable ends the whole process.
    closer.join();
    EXPECT_EQ(Texts(MessageBoxScript::Taken()), "");
    ASSERT_TRUE(shown.found);
    EXPECT_TRUE(shown.titleSeen);
    EXPECT_EQ(shown.menuItems, 7);
    EXPECT_TRUE(shown.pictureSaved);
    EXPECT_TRUE(shown.mapWindow);
    // The game screen covers the whole work area.
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(shown.rect.right - shown.rect.left, area.right - area.left);
    EXPECT_EQ(shown.rect.bottom - shown.rect.top, area.bottom - area.top);
    EXPECT_EQ(theApp.game, nullptr);
    EXPECT_EQ(theApp.mainWindow, nullptr);
    EXPECT_EQ(FindWindowA(MAIN_WINDOW_CLASS, nullptr), nullptr);
    EXPECT_EQ(StoredSetting("ShowUnitIcon"), "1");
    EXPECT_FALSE(MutexExists("VRH2DX_MAINWINDOW_CNAME"));
}

TEST_F(AppRunTest, ASecondCopyBringsTheFirstToTheFrontAndMakesNoWindow)
{
    // The first copy: its mutex and a window of its class, not in front.
    HANDLE running = CreateMutexA(nullptr, FALSE, MAIN_WINDOW_CLASS);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    RegisterClassA(&windowClass);
    HWND first = CreateWindowA(MAIN_WINDOW_CLASS, "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    // A second window takes the foreground, so that finding the first in front afterwards can be
    // credited to Run.
    HWND other = CreateWindowA("STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(other);
    PumpMessages(100);
    ASSERT_NE(GetForegroundWindow(), first);

    theApp.Run();
    PumpMessages(100);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(Texts(MessageBoxScript::Taken()), "");
    EXPECT_EQ(theApp.game, nullptr);
    // The search begins behind the first window in the Z order, so it finds another window of the
    // class and not the first one again.
    EXPECT_EQ(FindWindowExA(nullptr, first, MAIN_WINDOW_CLASS, nullptr), nullptr);
    DestroyWindow(other);
    DestroyWindow(first);
    // A class can be unregistered only once its windows are destroyed. Left registered, it would
    // clash with a later full start in this process.
    UnregisterClassA(MAIN_WINDOW_CLASS, windowClass.hInstance);
    CloseHandle(running);
}

TEST_F(AppRunTest, ASetUpErrorIsShownAndStopsTheStart)
{
    DeleteFileA(dir.File("land.dat").c_str());
    theApp.Run();
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    // The loader's warning about land.dat, then the error itself; never the report.
    ASSERT_EQ(boxes.size(), 2u) << Texts(boxes);
    EXPECT_NE(boxes[0].text.find("land.dat"), std::string::npos);
    // The half-built game is left to the end of the process, and the stored settings are kept.
    EXPECT_NE(theApp.game, nullptr);
    theApp.DeleteGame();
    EXPECT_EQ(StoredSetting("ShowUnitIcon"), "(missing)");
    EXPECT_FALSE(MutexExists("VRH2DX_MAINWINDOW_CNAME"));
}

TEST_F(AppRunTest, TheWeaponEditorOrAnotherCopyStopsTheStartBeforeTheGame)
{
    struct Case {
        const char* mutex;
        // The number of boxes expected: the weapon editor's mutex gives one, the program's own
        // mutex stops the start silently.
        size_t boxes;
    } cases[] = {{"VRHV2DXWE_MAINWINDOW_CNAME", 1}, {"VRH2DX_MAINWINDOW_CNAME", 0}};
    for (const Case& c : cases) {
        MessageBoxScript::ClearTaken();
        HANDLE running = CreateMutexA(nullptr, FALSE, c.mutex);
        theApp.Run();
        // Closed before the assertions, so a failed one cannot leave the mutex behind to stop the
        // start in later tests.
        CloseHandle(running);
        const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        ASSERT_EQ(boxes.size(), c.boxes) << c.mutex << Texts(boxes);
        // The silent case has no box, so reading boxes[0] there would run past the end of the
        // vector.
        if (c.boxes) {
            EXPECT_EQ(boxes[0].caption, "中止");
            EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_SYSTEMMODAL | MB_ICONERROR));
        }
        EXPECT_EQ(theApp.game, nullptr) << c.mutex;
    }
}

TEST(AppRunChecks, ScreenOfAtLeast800By600)
{
    // Both limits are inclusive and both must hold: 800x600 passes, 799x600 fails on width alone
    // and 1024x500 on height alone.
    struct Case {
        int width, height;
        bool large;
    } cases[] = {{800, 600, true}, {1024, 768, true}, {1024, 500, false}, {640, 768, false}, {799, 600, false},
                 {800, 599, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsScreenLargeEnough(c.width, c.height), c.large) << c.width << "x" << c.height;
}

TEST(AppRunChecks, TheDirectXProbeFindsVersion6OnThisSystem)
{
    MessageBoxScript::Begin(IDOK);
    // Start values that differ from the expected results, so the checks pass only if the probe
    // writes both.
    DWORD version = 1, platform = 9;
    ProbeDirectXVersion(version, platform);
    EXPECT_EQ(version, DIRECTX_VERSION_6);
    EXPECT_EQ(platform, static_cast<DWORD>(DXP_WINDOWS_NT));
    EXPECT_EQ(Texts(MessageBoxScript::Taken()), "");
    MessageBoxScript::End();
}

namespace {

// The start-up tests' second program, beside the test program.
std::string PeerProgram()
{
    return ExecutableFolder() + "session_peer.exe";
}

// Gives an empty string when the file cannot be opened, so a caller can poll for a file that does
// not exist yet. Text mode turns CR LF into a single newline.
std::string ReadWhole(const std::string& path)
{
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
            text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

} // namespace

TEST(AppRunRestart, TheRestartedProgramGetsExactlyRestartAndTheWholeScreen)
{
    const std::string seen = ExecutableFolder() + "restart_seen.txt";
    DeleteFileA(seen.c_str());
    ASSERT_TRUE(StartRestartedCopy(PeerProgram()));
    std::string text;
    // Waits for two complete lines, for about ten seconds. With no newline yet, the inner find
    // gives npos, and npos + 1 wraps to 0, so the outer search starts at the beginning and also
    // fails. With "restart\n" it starts at 8 and still finds none.
    for (int i = 0; i < 500 && text.find('\n', text.find('\n') + 1) == std::string::npos; ++i) {
        Sleep(20);
        text = ReadWhole(seen);
    }
    char expected[160];
    // On a 1920 by 1080 screen this gives "restart", then "6 0 0 1920 1080": the position flag 4
    // and the size flag 2, the origin, and the screen size.
    std::snprintf(expected, sizeof(expected), "restart\n%lu 0 0 %d %d\n",
                  static_cast<unsigned long>(STARTF_USEPOSITION | STARTF_USESIZE), GetSystemMetrics(SM_CXSCREEN),
                  GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(text, expected);
    DeleteFileA(seen.c_str());
    EXPECT_FALSE(StartRestartedCopy(ExecutableFolder() + "no_such_program.exe"));
}

TEST_F(AppRunTest, TheWeaponEditorRunningAsAnotherProcessGivesTheCancelBox)
{
    // Created before the peer starts, so the name on its command line already exists. Being
    // manual-reset, the event stays signalled even if the peer sets it before the wait begins.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "session_peer_ready");
    std::string commandLine = "session_peer.exe hold VRHV2DXWE_MAINWINDOW_CNAME session_peer_ready";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(PeerProgram().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    theApp.Run();
    TerminateProcess(process.hProcess, 0);
    // TerminateProcess returns before the process has ended. Waiting lets its mutex disappear
    // before another test calls Run.
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(ready);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u) << Texts(boxes);
    EXPECT_EQ(boxes[0].caption, "中止");
    EXPECT_EQ(boxes[0].text, "ゲーム、マップエディタは、兵器エディタと同時に起動する事は出来ません。\n"
                             "兵器エディタを終了させてから、再起動してください。");
    EXPECT_EQ(theApp.game, nullptr);
}
