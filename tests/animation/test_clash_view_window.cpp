// The combat animation's windows under Xvfb over the data set's files: their shapes and places, a film
// that runs its length at 30 frames per second, a click that ends it, an owner closed during a film,
// and an engine that could not start.
#include "clash_view.h"
#include "clash_view_film.h"
#include "data_path.h"
#include "gui_support.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Plays real films in the two fight windows and judges them from outside, by window rectangles,
// window regions, screen pixels, the last drawn frame and the done messages that reach the owner.
// FightData describes both sides, attacker first, and has to live as long as its film because its
// records point into it. ClashViewInit comes before a film and ClashViewShutdown after the last
// one; in between the tests pump messages while they wait. The later tests put other windows in
// the way, destroy the owner during a film, or start without the shape files.
struct Side {
    int kind, picture, effect, layer;
};
const Side GROUND{10, 1, 19, 3};
// As the attacker this side gets a window 960 wide, where GROUND gets 500.
const Side AIRCRAFT{0, 2, 1, 0};

// The records point to the units of the same object, so a copy would still refer to the original's
// units.
struct FightData {
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};

    FightData(Side attacker, Side defender)
    {
        const Side sides[2] = {attacker, defender};
        for (int s = 0; s < 2; ++s) {
            units[s].weaponId = static_cast<uint16_t>(1 + s);
            units[s].kind = static_cast<uint8_t>(sides[s].kind);
            units[s].singlePicture = 1;
            units[s].pictureNumber = sides[s].picture;
            units[s].effects[0] = {static_cast<uint16_t>(sides[s].effect), 4, 28};
            ClashViewFightRecord& r = records[s];
            r.country = s;
            r.weaponType = 3;
            r.weaponId = 1 + s;
            r.layer = sides[s].layer;
            r.weaponName = s ? "試験砲" : "試験機";
            r.troopName = s ? "第二部隊" : "第一部隊";
            r.weaponSlot = 0;
            r.terrainId = 2;
            r.membersBefore = 10;
            r.membersAfter = 7;
            r.hits = 5;
            r.unit = &units[s];
        }
    }
};

class ClashViewWindowTest : public testing::Test {
protected:
    // The assertion ends the test before its body when the engine cannot start, so the tests need
    // not check for it.
    void SetUp() override { ASSERT_TRUE(ClashViewInit(GetModuleHandleA(nullptr), owner.GetHandle())); }
    void TearDown() override
    {
        // The owner is a member and outlives this method, so messages still queued for it after
        // the shutdown can be delivered here.
        ClashViewShutdown();
        PumpMessages(20);
    }

    // The count runs over the whole test, so the end of a second film is awaited as 2, not 1.
    int DoneMessages() const { return owner.Count(UM_CLASH_FIGHT_DONE); }
    bool Shown() const { return IsWindowVisible(ClashViewWindow(0)) && IsWindowVisible(ClashViewWindow(1)); }

    RecordingWindow owner{200, 100};
};

RECT WindowRect(int side)
{
    RECT rect{};
    GetWindowRect(ClashViewWindow(side), &rect);
    return rect;
}

bool InShape(int side, int x, int y)
{
    // GetWindowRgn copies into a region that must already exist, hence the empty one, which stays
    // ours to delete. A window without a region gives ERROR and counts as outside. The point is
    // relative to the window's upper left corner.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool inside = GetWindowRgn(ClashViewWindow(side), region) != ERROR && PtInRegion(region, x, y);
    DeleteObject(region);
    return inside;
}

COLORREF DesktopPixel(int x, int y)
{
    // The device context of the whole screen gives what is visible at that point, whichever window
    // it belongs to.
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

} // namespace

TEST_F(ClashViewWindowTest, AFilmOfFiveSecondsPlaysInShapedWindowsPlacedForTheDesktop)
{
    FightData fight(GROUND, GROUND);
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // The places the desktops of the test runs get (1024 × 768, and 800 × 600 in its own run).
    struct Place {
        // At 1024 × 768 the formula gives 512 - 508 = 4, 512 + 8 = 520 and 384 - 150 = 234. At a
        // width of 800 it would put the attacker at -108, so the windows are held at the screen's
        // edges instead: 0 and 800 - 500 = 300, overlapping by 200.
        int x, y;
    } attacker{width / 2 - 508, height / 2 - 150}, defender{width / 2 + 8, height / 2 - 150};
    if (width == 1024 && height == 768) {
        attacker = {4, 234};
        defender = {520, 234};
    } else {
        ASSERT_EQ(width, 800);
        attacker = {0, 150};
        defender = {300, 150};
    }
    // Has to be read before the film starts, as it is the desktop's own colour that the cut corner
    // is compared with later.
    COLORREF corner = DesktopPixel(attacker.x + 2, attacker.y + 2);

    DWORD start = GetTickCount();
    ASSERT_TRUE(ClashViewPlay(fight.records, false));
    ASSERT_TRUE(PumpUntil([&] { return Shown() && ClashViewLastDrawnFrame() > 15; }, 3000));
    // 150 frames at 30 per second make the five seconds that the elapsed time is checked against
    // below.
    EXPECT_EQ(ClashViewTotalFrames(), 150);
    RECT a = WindowRect(0), d = WindowRect(1);
    EXPECT_EQ(a.left, attacker.x);
    EXPECT_EQ(a.top, attacker.y);
    EXPECT_EQ(a.right - a.left, 500);
    EXPECT_EQ(d.left, defender.x);
    EXPECT_EQ(d.top, defender.y);
    EXPECT_EQ(d.bottom - d.top, 300);
    // The cut corners are outside the shape and show the desktop behind them; the middle shows the film.
    for (int side = 0; side < 2; ++side) {
        EXPECT_FALSE(InShape(side, 2, 2));
        EXPECT_FALSE(InShape(side, 497, 297));
        EXPECT_TRUE(InShape(side, 250, 150));
        // Close to the top edge but away from the corner: only the corners are cut, not the whole
        // edge.
        EXPECT_TRUE(InShape(side, 30, 2));
    }
    EXPECT_EQ(DesktopPixel(a.left + 2, a.top + 2), corner);
    EXPECT_NE(ScreenPixel(ClashViewWindow(0), 250, 60), corner);

    ASSERT_TRUE(PumpUntil([&] { return DoneMessages() == 1; }, 10000));
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 4900u);
    EXPECT_LE(elapsed, 7000u);   // the clock decides the frames; the rest is scheduling
    EXPECT_FALSE(IsWindowVisible(ClashViewWindow(0)));
    EXPECT_FALSE(IsWindowVisible(ClashViewWindow(1)));
    // -1 stands for no film running, so a frame number from the finished film cannot be mistaken
    // for a new one.
    EXPECT_EQ(ClashViewLastDrawnFrame(), -1);
    // Gives a second done message time to arrive; the owner must be told once per film.
    PumpMessages(200);
    EXPECT_EQ(DoneMessages(), 1);
}

TEST_F(ClashViewWindowTest, AnAircraftAttackingGetsTheWideWindowAndAClickEndsTheFilm)
{
    FightData fight(AIRCRAFT, GROUND);
    ASSERT_TRUE(ClashViewPlay(fight.records, false));
    ASSERT_TRUE(PumpUntil([&] { return Shown() && ClashViewLastDrawnFrame() > 5; }, 3000));
    RECT a = WindowRect(0), d = WindowRect(1);
    EXPECT_EQ(a.right - a.left, 960);
    EXPECT_EQ(d.right - d.left, 500);
    // 460 + 500 = 960: the defender's window lies over the right part of the wide one and both end
    // at the same x.
    EXPECT_EQ(d.left - a.left, 460);
    // This point is beyond the normal width of 500, so it is inside only if the shape was widened
    // together with the window.
    EXPECT_TRUE(InShape(0, 900, 150));
    EXPECT_FALSE(InShape(0, 957, 297));

    DWORD clicked = GetTickCount();
    // The click goes to the defender's window, yet it must end the film in both. The film has most
    // of its five seconds left, so an end within one second comes from the click.
    PostMessageA(ClashViewWindow(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    ASSERT_TRUE(PumpUntil([&] { return DoneMessages() == 1; }, 2000));
    EXPECT_LT(GetTickCount() - clicked, 1000u);
    EXPECT_FALSE(IsWindowVisible(ClashViewWindow(0)));
    EXPECT_FALSE(IsWindowVisible(ClashViewWindow(1)));

    // The next fight plays in the normal shape again.
    FightData next(GROUND, GROUND);
    ASSERT_TRUE(ClashViewPlay(next.records, false));
    ASSERT_TRUE(PumpUntil([&] { return Shown(); }, 3000));
    EXPECT_EQ(WindowRect(0).right - WindowRect(0).left, 500);
    EXPECT_FALSE(InShape(0, 2, 2));
    // The right button ends a film as well, here on the attacker's window.
    PostMessageA(ClashViewWindow(0), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    ASSERT_TRUE(PumpUntil([&] { return DoneMessages() == 2; }, 2000));
}

namespace {

constexpr COLORREF COVER_COLOUR = RGB(255, 0, 255);

LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // BeginPaint and EndPaint mark the area as drawn; without them Windows would keep sending
        // WM_PAINT.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(COVER_COLOUR);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeCover(const char* name, int width, int height, bool topmost)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CoverProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ClashCoverTest";
    // The second call for the same class name fails, which does no harm: the class from the first
    // call is still registered and is used.
    RegisterClassA(&windowClass);
    return CreateWindowExA(topmost ? WS_EX_TOPMOST : 0, "ClashCoverTest", name, WS_POPUP | WS_VISIBLE, 0, 0, width,
                           height, nullptr, nullptr, windowClass.hInstance, nullptr);
}

} // namespace

// A window opened over the whole screen after the engine started, and a tiny topmost one as the modal
// film's unseen host dialog is: the film still shows on the screen above them.
TEST_F(ClashViewWindowTest, AFilmShowsAboveWindowsOpenedSinceTheEngineStarted)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND cover = MakeCover("cover", width, height, false);
    HWND host = MakeCover("host", 1, 1, true);
    ASSERT_TRUE(cover && host);
    // Paints the cover at once, so its colour is on the screen before the film windows open above
    // it.
    UpdateWindow(cover);
    PumpMessages(300);
    FightData fight(GROUND, GROUND);
    ASSERT_TRUE(ClashViewPlay(fight.records, false));
    ASSERT_TRUE(PumpUntil([&] { return Shown() && ClashViewLastDrawnFrame() > 15; }, 3000));
    PumpMessages(200);
    for (int side = 0; side < 2; ++side) {
        RECT place = WindowRect(side);
        SCOPED_TRACE(side);
        EXPECT_EQ(DesktopPixel(place.left + 2, place.top + 2), COVER_COLOUR);   // a cut corner
        // The corner pixel shows that the cover really lies beneath; these two points, near the
        // top and the bottom of the middle, show that the film is drawn over it.
        EXPECT_NE(DesktopPixel((place.left + place.right) / 2, place.top + 60), COVER_COLOUR);
        EXPECT_NE(DesktopPixel((place.left + place.right) / 2, place.bottom - 40), COVER_COLOUR);
    }
    PostMessageA(ClashViewWindow(0), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_TRUE(PumpUntil([&] { return DoneMessages() == 1; }, 2000));
    DestroyWindow(host);
    DestroyWindow(cover);
}

namespace {

// An owner that shuts the animation down when it is destroyed, as the main window does.
LRESULT CALLBACK ClosingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // Posting only queues the close requests, and the shutdown follows in the same handler, so
        // it must cope with requests that are still waiting.
        for (int side = 0; side < 2; ++side)
            if (HWND fightWindow = ClashViewWindow(side))
                PostMessageA(fightWindow, UM_CLASH_FIGHT_CLOSE, 0, 0);
        ClashViewShutdown();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TEST(ClashViewLifecycleTest, ClosingTheOwnerDuringAFilmEndsEverythingAtOnce)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ClosingOwner;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ClashOwnerTest";
    RegisterClassA(&windowClass);
    HWND owner = CreateWindowExA(0, "ClashOwnerTest", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(ClashViewInit(windowClass.hInstance, owner));
    FightData fight(AIRCRAFT, GROUND);
    // Several films in a row, each closed at another moment, the last one with the owner.
    for (DWORD wait : {300u, 1500u}) {
        ASSERT_TRUE(ClashViewPlay(fight.records, false));
        PumpMessages(wait);
        PostMessageA(ClashViewWindow(0), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        // This owner does not count done messages, so the hidden window is the sign that the film
        // is over and the next may start.
        ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(ClashViewWindow(1)); }, 2000));
    }
    ASSERT_TRUE(ClashViewPlay(fight.records, false));
    PumpMessages(400);
    DWORD start = GetTickCount();
    // DestroyWindow returns only after WM_DESTROY was handled, so the time measured includes the
    // whole shutdown.
    DestroyWindow(owner);
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_EQ(ClashViewWindow(0), nullptr);
    EXPECT_EQ(ClashViewWindow(1), nullptr);
    // After shutdown a fight cannot start, and says so, so that nobody waits for its end.
    EXPECT_FALSE(ClashViewPlay(fight.records, false));
    PumpMessages(50);
}

TEST(ClashViewLifecycleTest, WithoutItsWindowShapesTheEngineDoesNotStartAndPlaysNothing)
{
    TempDir dir;
    // The folder exists but is empty, so the engine finds no shape files when ClashViewInit looks
    // for them.
    CreateDirectoryA(dir.File("cv").c_str(), nullptr);
    OverrideProgramFolder(dir.Path());
    RecordingWindow owner(100, 100);
    EXPECT_FALSE(ClashViewInit(GetModuleHandleA(nullptr), owner.GetHandle()));
    OverrideProgramFolder("");
    EXPECT_EQ(ClashViewWindow(0), nullptr);
    FightData fight(GROUND, GROUND);
    EXPECT_FALSE(ClashViewPlay(fight.records, false));
    PumpMessages(100);
    // A refused film sends no done message; the caller learns of it from the return value alone.
    EXPECT_EQ(owner.Count(UM_CLASH_FIGHT_DONE), 0);
    // The shutdown may also follow a start that failed.
    ClashViewShutdown();
}
