// The fight as the rules show it on the interface thread: the film inside the invisible host dialog,
// and the simplified panel's count, critical blink, hidden defender and saved place.
#include "clash_view.h"
#include "clash_view_units.h"
#include "combat_host.h"
#include "film_records.h"
#include "gui_support.h"
#include "ini.h"
#include "interface_graphics.h"
#include "main_window_fixture.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <functional>
#include <cstring>
#include <set>
#include <utility>

namespace {

// Runs the modal combat displays on the test's own thread and observes them while they are open. A
// modal call does not return until its window closes, so RunWatched sets a timer first, and the
// modal loop's own message dispatch calls the shared watcher on each tick. The watchers collect
// what they see in variables, and most checks follow once the call has returned. The panel tests
// prepare a pair of troops, the host test hands over ready film records, and the last tests let
// the rules resolve a fight with the display attached as a game service.
std::function<void()> watcher;

void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD)
{
    // Calling an empty std::function throws, and a tick can come when no watcher is set.
    if (watcher)
        watcher();
}

// Runs a modal step with the watcher called every 25 ms on this thread; the milliseconds it took.
DWORD RunWatched(const std::function<void()>& run)
{
    // Without a window the system chooses the timer's id, so the returned value is the one
    // KillTimer needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 25, Watch);
    DWORD start = GetTickCount();
    run();
    DWORD open = GetTickCount() - start;
    KillTimer(nullptr, timer);
    // KillTimer does not take back a tick already in the queue. Clearing the watcher makes such a
    // late tick do nothing, where it would otherwise use local variables of a test that has ended.
    watcher = nullptr;
    return open;
}

// A checksum of a rectangle of the panel's picture.
unsigned PictureSum(HBITMAP picture, const RECT& area)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    unsigned sum = 0;
    // The sum depends on the order of the pixels, so moved text changes it too: the values 1, 2
    // give 1 * 31 + 2 = 33, but 2, 1 give 63. Overflow wraps, which is defined for unsigned.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            sum = sum * 31 + GetPixel(memory, x, y);
    // A bitmap can be selected into only one device context at a time, so the panel's picture is
    // released before the panel draws again.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return sum;
}

class CombatPanelTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base class comes first: the lines below already use its game and its troops.
        MainWindowFixture::SetUp();
        VRHCGame& game = fixture.game;
        game.GetServices().graphics->LoadInterfaceBitmap(IB_PANEL_BUTTONS, "panel_btn.bmp");
        game.GetServices().graphics->LoadInterfaceBitmap(IB_CATEGORY, "category.bmp");
        game.turn.state.viewpointCountry = 0;
        game.combat.criticalHit[0] = game.combat.criticalHit[1] = 0;
        // The panel keeps its place in these settings between runs. Writing -1 to all six stops a
        // place saved by one test from reaching the next.
        for (const char* suffix : {"WindowZoomed", "WindowIconic", "WindowPosLeft", "WindowPosTop", "WindowPosRight",
                                   "WindowPosBottom"})
            qfCIniEntry(INI_WINDOW_INFO, (std::string("ClashViewEasy") + suffix).c_str()).WriteInt(-1);
        Fight(FX_TANK, FX_ENEMY_TANK);
    }
    void TearDown() override
    {
        watcher = nullptr;
        MainWindowFixture::TearDown();
    }
    void Fight(FixtureTroop attacker, FixtureTroop defender)
    {
        CombatPairRecord& pair = fixture.game.combatPair;
        const TroopRecord& from = fixture.Troop(attacker);
        pair.SetAttacker(fixture.game, attacker.country, attacker.slot, from.col, from.row, 0);
        pair.SetDefender(fixture.game, defender.country, defender.slot);
        pair.ChooseWeapons(fixture.game);
        // Starts with a fight without losses. A test then lowers only the members it is about, and
        // any count that appears comes from those.
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < COMBAT_MEMBERS; ++i)
                pair.sides[s].membersAfter[i] = pair.sides[s].membersBefore[i];
    }
    // The pair is packed: its members are read and written by value.
    int Before(int side, int member) const { return fixture.game.combatPair.sides[side].membersBefore[member]; }
    int After(int side, int member) const { return fixture.game.combatPair.sides[side].membersAfter[member]; }
    void SetAfter(int side, int member, int value)
    {
        fixture.game.combatPair.sides[side].membersAfter[member] = static_cast<int16_t>(value);
    }

    // Runs the panel with the watcher called every 25 ms while it is open; the milliseconds it was open.
    DWORD RunPanel(const std::function<void(VRHCSimpleCombatPanel&)>& watch)
    {
        VRHCCombatDisplay display(fixture.game, window);
        watcher = [&] {
            // There is no current panel before it opens and after it has closed, and ticks at
            // those times are ignored.
            if (VRHCSimpleCombatPanel* panel = VRHCSimpleCombatPanel::Current()) {
                watch(*panel);
                // The panel is gone when RunSimpleCombatPanel returns, so its state is copied on
                // each tick and the tests read the last copy. A watcher that posts a closing
                // message does not disturb this, as the message is handled only after the tick.
                log = panel->CountLog();
                for (int s = 0; s < 2; ++s) {
                    shown[s] = panel->IsSideShown(s);
                    troopText[s] = panel->TroopText(s);
                    typeText[s] = panel->TypeText(s);
                }
                counts = panel->Counts();
            }
        };
        DWORD open = RunWatched([&] { display.RunSimpleCombatPanel(); });
        EXPECT_EQ(VRHCSimpleCombatPanel::Current(), nullptr);
        return open;
    }

    std::vector<SimplePanelCountEntry> log;
    bool shown[2] = {};
    bool counts = false;
    std::string troopText[2];
    std::string typeText[2];
};

} // namespace

TEST_F(CombatPanelTest, TheCountShowsAfterBeforeAfterThenMarksTheDestroyedAndTheCloseFollows)
{
    ASSERT_GT(Before(1, 1), 0);
    SetAfter(1, 0, 0);
    // Two kinds of loss: member 0 is destroyed and member 1 only weakened. Both are counted, but
    // just one may get the mark of step 3.
    SetAfter(1, 1, Before(1, 1) - 1);
    DWORD open = RunPanel([](VRHCSimpleCombatPanel&) {});
    EXPECT_TRUE(counts);
    EXPECT_GE(open, 2400u);
    EXPECT_LT(open, 5000u);
    std::vector<int> steps;
    for (const SimplePanelCountEntry& entry : log) {
        // Repeats in a row are joined, so entries with the steps 0, 0, 1, 1, 2, 2, 3 become 0, 1,
        // 2, 3. A step that came back later would be added again and fail the comparison.
        if (steps.empty() || steps.back() != entry.step)
            steps.push_back(entry.step);
        const int before = Before(entry.side, entry.member);
        const int after = After(entry.side, entry.member);
        // A member that had no strength before the fight must not be in the log at all.
        ASSERT_GT(before, 0);
        if (entry.step == 3) {
            EXPECT_EQ(after, 0) << entry.side << ":" << entry.member;
            EXPECT_EQ(entry.value, -1);
        } else {
            // With 10 before and 9 after, the steps 0, 1 and 2 show 9, 10, 9.
            EXPECT_EQ(entry.value, entry.step == 1 ? before : after) << entry.step;
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    int marks = 0;
    for (const SimplePanelCountEntry& entry : log)
        marks += entry.step == 3;
    EXPECT_EQ(marks, 1);
}

TEST_F(CombatPanelTest, AFightThatChangedNoStrengthClosesWithoutACount)
{
    DWORD open = RunPanel([](VRHCSimpleCombatPanel&) {});
    EXPECT_FALSE(counts);
    EXPECT_TRUE(log.empty());
    // The panel stays open as long as the lower limit of a panel with a count, so the player can
    // still read it.
    EXPECT_GE(open, 2400u);
    EXPECT_LT(open, 4500u);
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[1]);
    EXPECT_EQ(troopText[0], std::string(fixture.Troop(FX_TANK).name));
}

TEST_F(CombatPanelTest, TheCriticalLabelBlinksOnlyOnTheSideThatScoredIt)
{
    fixture.game.combat.criticalHit[1] = 1;
    // Each set keeps the different pictures seen of one label's area: one entry means it did not
    // change, two mean that it was seen both with and without the label.
    std::set<unsigned> left, right;
    RunPanel([&](VRHCSimpleCombatPanel& panel) {
        left.insert(PictureSum(panel.GetPicture(), RECT{212, 52, 288, 68}));
        // The same area as on the left, moved by 300 to the other side's half.
        right.insert(PictureSum(panel.GetPicture(), RECT{512, 52, 588, 68}));
    });
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(right.size(), 2u);
}

TEST_F(CombatPanelTest, AHiddenDefenderShowsQuestionMarksAndNoCountNorBlink)
{
    fixture.SetRule(RO_SEARCH, 1);
    // Makes sure of the condition the test rests on: under this rule country 0 has not spotted the
    // enemy tank where it stands.
    ASSERT_FALSE(fixture.game.IsTroopSpottedAt(0, FX_ENEMY_TANK.country, FX_ENEMY_TANK.slot,
                                               fixture.Troop(FX_ENEMY_TANK).col, fixture.Troop(FX_ENEMY_TANK).row));
    // The hidden side gets both a critical hit and a loss, so a missing blink and count can only
    // come from its being hidden.
    fixture.game.combat.criticalHit[1] = 1;
    SetAfter(1, 0, 0);
    std::set<unsigned> right;
    RunPanel([&](VRHCSimpleCombatPanel& panel) { right.insert(PictureSum(panel.GetPicture(), RECT{512, 52, 588, 68})); });
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]);
    EXPECT_EQ(troopText[1], "？？？？？？？？");
    EXPECT_EQ(typeText[1], "？？？？？？");
    EXPECT_EQ(right.size(), 1u);
    // The attacker lost nothing, so an empty log is fine here; an entry for side 1 would give the
    // hidden loss away.
    for (const SimplePanelCountEntry& entry : log)
        EXPECT_EQ(entry.side, 0);
}

TEST_F(CombatPanelTest, TheNextPanelOpensWhereTheLastWasLeftAndTheButtonOrARightClickEndIt)
{
    RECT first{};
    RunPanel([&](VRHCSimpleCombatPanel& panel) {
        // Several ticks may run before the button message is handled; moving the panel to the same
        // place again changes nothing.
        SetWindowPos(panel.GetHandle(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(panel.GetHandle(), &first);
        PostMessageA(panel.GetHandle(), WM_COMMAND, VRHCSimpleCombatPanel::PANEL_BUTTON, 0);
    });
    EXPECT_EQ(first.left, 40);
    RECT second{};
    DWORD open = RunPanel([&](VRHCSimpleCombatPanel& panel) {
        // A right edge of 0 means not read yet, so only the place at the first tick is kept, the
        // one where the panel opened.
        if (second.right == 0)
            GetWindowRect(panel.GetHandle(), &second);
        PostMessageA(panel.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    });
    // Well below the 2400 ms of a panel left alone, so it was the right click that closed it.
    EXPECT_LT(open, 1500u);
    EXPECT_EQ(second.left, 40);
    EXPECT_EQ(second.top, 50);
    EXPECT_EQ(second.right - second.left, first.right - first.left);
}

namespace {

// Filled over many ticks: found and sized stay true once set, while topmost holds what the last
// look saw.
struct HostLook {
    bool found = false;
    bool sized = false;
    bool topmost = false;
};

// The owned dialogs of the thread: whether one exists, ever had a size or was topmost.
BOOL CALLBACK LookAtHost(HWND found, LPARAM data)
{
    auto* test = reinterpret_cast<std::pair<HWND, HostLook>*>(data);
    char name[16] = {};
    GetClassNameA(found, name, sizeof name);
    RECT area{};
    GetWindowRect(found, &area);
    // "#32770" is the class name Windows gives its dialogs. The owner is compared as well, so that
    // a dialog of another window is not taken for the host.
    if (strcmp(name, "#32770") == 0 && GetWindow(found, GW_OWNER) == test->first) {
        test->second.found = true;
        test->second.sized = test->second.sized || area.right > area.left || area.bottom > area.top;
        test->second.topmost = (GetWindowLongA(found, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }
    // TRUE continues the enumeration with the thread's next window.
    return TRUE;
}

class CombatHostTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        FillFilmRecords(units, records);
    }
    void TearDown() override
    {
        watcher = nullptr;
        MainWindowFixture::TearDown();
    }

    // Members of the fixture, so that units and records outlive the film played from them.
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};
};

} // namespace

TEST_F(CombatHostTest, TheHostDialogWaitsUnseenUntilTheFilmIsOver)
{
    VRHCCombatDisplay display(fixture.game, window);
    bool filmSeen = false;
    // The main window's handle goes along with the results, as the callback gets a single value
    // and needs the owner to compare with.
    std::pair<HWND, HostLook> look{handle, {}};
    int lastFrame = -1;
    watcher = [&] {
        HWND film = ClashViewWindow(1);
        filmSeen = filmSeen || (film && IsWindowVisible(film));
        // The highest value is kept because the frame number falls back to -1 when the film is
        // over.
        lastFrame = std::max(lastFrame, ClashViewLastDrawnFrame());
        // The timer runs on the thread that opened the dialog, so the current thread's windows
        // include the host.
        EnumThreadWindows(GetCurrentThreadId(), LookAtHost, reinterpret_cast<LPARAM>(&look));
    };
    DWORD open = RunWatched([&] { display.RunCombatHost(records); });
    EXPECT_TRUE(filmSeen);
    EXPECT_TRUE(look.second.found);
    EXPECT_FALSE(look.second.sized);
    EXPECT_TRUE(look.second.topmost);
    EXPECT_GE(open, 4900u);
    EXPECT_LT(open, 15000u);
    EXPECT_GT(lastFrame, 100);
    EXPECT_FALSE(ClashViewWindow(1) && IsWindowVisible(ClashViewWindow(1)));
}

namespace {

// A fight the rules resolve on the interface thread, as the map's attack command does, shown by the
// product's display.
class ResolvedFightTest : public CombatPanelTest {
protected:
    void SetUp() override
    {
        CombatPanelTest::SetUp();
        VRHCGame& game = fixture.game;
        display = std::make_unique<VRHCCombatDisplay>(game, window);
        // The services are changed in a copy, which takes effect only when it is attached again;
        // the other services stay as they were.
        GameServices services = game.GetServices();
        services.combatDisplay = display.get();
        game.AttachServices(services);
        game.settings.showFight = 1;
        game.countryTables.countries[0].control = CC_PERSON;
        // The enemy tank comes beside ours.
        TroopRecord& tank = fixture.Troop(FX_TANK);
        TroopRecord& enemy = fixture.Troop(FX_ENEMY_TANK);
        const int layer = game.GetWeapon(enemy.weaponId)->layer;
        // The old field is emptied while the record still holds its position; after the next lines
        // that position would be lost and the tank would stand on two fields.
        game.SetOccupant(enemy.col, enemy.row, layer, 0, 0);
        enemy.col = static_cast<uint8_t>(tank.col + 1);
        enemy.row = tank.row;
        // The map stores the country plus one, since 0 marks an empty field: country 0 is written
        // as 1.
        game.SetOccupant(enemy.col, enemy.row, layer, FX_ENEMY_TANK.country + 1, FX_ENEMY_TANK.slot);
        CombatPairRecord& pair = game.combatPair;
        // The base class set up the pair with the enemy at its old place, so it is built again
        // after the move. The weapons are chosen before the hit rates are computed for them.
        pair.SetAttacker(game, FX_TANK.country, FX_TANK.slot, tank.col, tank.row, 0);
        pair.SetDefender(game, FX_ENEMY_TANK.country, FX_ENEMY_TANK.slot);
        pair.ChooseWeapons(game);
        pair.ComputeHitRates(game);
        pair.sides[1].isTarget = 1;
    }
    void TearDown() override
    {
        GameServices services = fixture.game.GetServices();
        // The game holds a plain pointer to the display, which this fixture owns. It is taken out
        // before the base class tears down and before the display is destroyed.
        services.combatDisplay = nullptr;
        fixture.game.AttachServices(services);
        CombatPanelTest::TearDown();
    }

    std::unique_ptr<VRHCCombatDisplay> display;
};

} // namespace

TEST_F(ResolvedFightTest, WithRealFightsTheFilmPlaysBeforeTheFightEnds)
{
    fixture.game.settings.fightOnReal = 1;
    fixture.game.settings.playSe = 1;
    bool filmSeen = false;
    // Three frames of both windows are kept beside the suite for review.
    const int shotPercent[] = {10, 50, 85};
    int shots = 0;
    watcher = [&] {
        filmSeen = filmSeen || (ClashViewWindow(0) && IsWindowVisible(ClashViewWindow(0)));
        const int total = ClashViewTotalFrames();
        // For a film of 150 frames the pictures are due from frames 15, 75 and 127 (127.5 cut
        // off). One tick saves at most one pair, and the test of shots comes first to keep the
        // index inside the array.
        if (shots < 3 && total > 0 && ClashViewLastDrawnFrame() >= total * shotPercent[shots] / 100) {
            for (int side = 0; side < 2; ++side)
                EXPECT_TRUE(SaveWindowPicture(ClashViewWindow(side), ExecutableFolder() + "clash_film_" +
                                                                         std::to_string(shots) + "_" +
                                                                         std::to_string(side) + ".bmp"));
            ++shots;
        }
    };
    // Returns only when the fight is resolved. At least 4900 ms shows that the rules waited for
    // the film instead of going on beside it.
    DWORD open = RunWatched([&] { fixture.game.ResolveCombat(); });
    EXPECT_TRUE(filmSeen);
    EXPECT_EQ(shots, 3);
    EXPECT_GE(open, 4900u);
    EXPECT_FALSE(IsWindowVisible(ClashViewWindow(0)));
}

TEST_F(ResolvedFightTest, WithoutRealFightsThePanelShowsTheFight)
{
    fixture.game.settings.fightOnReal = 0;
    bool panelSeen = false;
    // Once seen it stays true, because the panel has closed again by the time of the check.
    watcher = [&] { panelSeen = panelSeen || VRHCSimpleCombatPanel::Current() != nullptr; };
    DWORD open = RunWatched([&] { fixture.game.ResolveCombat(); });
    EXPECT_TRUE(panelSeen);
    EXPECT_GE(open, 2400u);
    // The fight windows may exist without a film; what counts is that they are not visible.
    EXPECT_FALSE(ClashViewWindow(0) && IsWindowVisible(ClashViewWindow(0)));
}
