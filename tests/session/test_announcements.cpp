// Announcements: the bar's step sequences and bounds, the picture rows, and the notices run modally
// under Xvfb without sound (the end-of-country notice must not wait for a fanfare that never plays).
#include "announcements.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "rule_option.h"
#include "fake_windows.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Sequence(int before, int after, int direction)
{
    AnnouncementSteps steps(before, after, direction);
    std::vector<int> values;
    for (int i = 0; i < 200 && !steps.Done(); ++i) {
        steps.Step(false);
        values.push_back(steps.Value());
    }
    return values;
}

} // namespace

TEST(AnnouncementSteps, StepOneUnitTowardsTheValueAfterAndStopThere)
{
    EXPECT_EQ(Sequence(40, 43, 1), (std::vector<int>{41, 42, 43}));
    EXPECT_EQ(Sequence(5, 2, 0), (std::vector<int>{4, 3, 2}));      // occupation points falling
    EXPECT_EQ(Sequence(2, 4, 0), (std::vector<int>{3, 4}));         // and rising
    EXPECT_EQ(Sequence(7, 7, -1), (std::vector<int>{}));            // no change: no animation
    EXPECT_EQ(Sequence(40, 70, 1).size(), 30u);                     // 30 steps: 1.2 s at 40 ms
    // A destruction whose value after is above the value before ends at once at the value after.
    EXPECT_EQ(Sequence(30, 60, -1), (std::vector<int>{60}));
    EXPECT_EQ(Sequence(60, 30, 1), (std::vector<int>{30}));
    // A click jumps to the value after.
    AnnouncementSteps steps(40, 70, 1);
    steps.Step(false);
    steps.Step(true);
    EXPECT_EQ(steps.Value(), 70);
    EXPECT_TRUE(steps.Done());
}

TEST(AnnouncementSteps, TheBarStaysWithinItsBoundsAndRowsHaveADefault)
{
    struct Case {
        int value, maximum, width;
    } cases[] = {{50, 100, 64}, {100, 100, 128}, {0, 100, 0}, {150, 100, 128}, {-5, 100, 0}, {3, 0, 0}, {3, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AnnouncementBarWidth(c.value, c.maximum), c.width) << c.value << "/" << c.maximum;

    struct Row {
        int terrainId, kind;
        bool change;
        int row;
    } rows[] = {{31, 12, false, 0}, {51, 12, false, 20}, {52, 12, false, 3}, {255, 12, true, 3},
                {30, 12, false, 3}, {40, 11, true, 3},   {40, 11, false, 9}};
    for (const Row& r : rows)
        EXPECT_EQ(BuildingPictureRow(r.terrainId, r.kind, r.change), r.row) << r.terrainId << " " << r.kind;
    EXPECT_EQ(FieldStructurePictureRow(10), 18);
    EXPECT_EQ(FieldStructurePictureRow(7), 19);
}

TEST(Announcements, ARepairAnimatesThenHoldsAndAClickHurriesIt)
{
    FixtureGame fixture;
    fixture.SetRule(RO_REINFORCE, 0);
    const int terrainId = FT_CITY;
    fixture.Terrain(terrainId).durability = 100;
    BuildingRecord before{};
    before.terrainId = static_cast<uint8_t>(terrainId);
    before.owner = 1;
    before.durability = 40;
    BuildingRecord after = before;
    after.durability = 70;

    // Left alone: 30 steps of 40 ms, then the 3-second hold.
    {
        VRHCRepairNotice notice(nullptr, fixture.game, after, before);
        const DWORD start = GetTickCount();
        notice.ShowModal();
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(notice.GetResult(), 1);
        EXPECT_EQ(notice.Steps().Value(), 70);
        EXPECT_GE(elapsed, 4000u);
        EXPECT_LT(elapsed, 9000u);
    }
    // A click during the animation jumps to 70 % and starts the hold; a second click closes it.
    {
        bool animatingBefore = false, holdingAfter = false;
        VRHCRepairNotice notice(nullptr, fixture.game, after, before);
        DialogDriver driver("", [&](HWND dialog) {
            animatingBefore = notice.IsAnimating();
            SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            holdingAfter = notice.IsHolding();
            SendMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
        });
        const DWORD start = GetTickCount();
        notice.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_TRUE(animatingBefore);
        EXPECT_TRUE(holdingAfter);
        EXPECT_EQ(notice.Steps().Value(), 70);
        EXPECT_EQ(notice.GetResult(), 1);
        EXPECT_LT(GetTickCount() - start, 2000u);
    }
}

TEST(Announcements, AWrongWayOrAZeroMaximumEndsAndDrawsWithinItsBar)
{
    FixtureGame fixture;
    fixture.Terrain(FT_CITY).durability = 0;   // no maximum at all
    BuildingRecord before{};
    before.terrainId = 200;                    // no picture row: the default row
    before.durability = 30;
    BuildingRecord after = before;
    after.durability = 60;                     // a "destruction" that rises
    VRHCBuildingChangeNotice notice(nullptr, fixture.game, after, before, false, false);
    const DWORD start = GetTickCount();
    notice.ShowModal();
    EXPECT_EQ(notice.GetResult(), 1);
    EXPECT_TRUE(notice.Steps().Done());
    EXPECT_LT(GetTickCount() - start, 6000u);
}

TEST(Announcements, TheEndOfACountryDoesNotWaitForAFanfareWithoutSound)
{
    FixtureGame fixture;
    FakeMainWindow mainWindow;
    GameServices services = fixture.game.GetServices();
    services.mainWindow = &mainWindow;
    fixture.game.AttachServices(services);
    VRHCGameOverNotice notice(nullptr, fixture.game, 0, 3);
    const DWORD start = GetTickCount();
    notice.ShowModal();
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(notice.GetResult(), 1);
    EXPECT_GE(elapsed, GAME_OVER_HOLD_MS);
    EXPECT_LT(elapsed, GAME_OVER_HOLD_MS + 3000);
    // The fanfare was asked for when it opened and ended when it closed.
    auto count = [&](UINT message) {
        int n = 0;
        for (const PostedMessage& posted : mainWindow.Handled())
            n += posted.message == message ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(PumpUntil([&] { return count(UM_MAIN_FANFARE_END) == 1; }, 2000));
    EXPECT_EQ(count(UM_MAIN_FANFARE_START), 1);
    EXPECT_STREQ(VRHCGameOverNotice::Sentence(3), "が降伏しました。");
    EXPECT_STREQ(VRHCGameOverNotice::Sentence(8), "");
    EXPECT_EQ(VRHCGameOverNotice::PictureTop(2), 536);
    EXPECT_EQ(VRHCGameOverNotice::PictureTop(7), 1072);
}
