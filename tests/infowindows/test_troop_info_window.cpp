// The troop detail window over the fixture game under Xvfb: stepping through a list to its first and
// last entry, the carried-troops panel given up on a troop without a hangar, the neighbours in the
// troop order, and the composed pictures of a worn tank and of an enemy carrier's hidden cargo
// against their reviewed golden images.
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gdi_interface_graphics.h"
#include "golden_picture.h"
#include "gui_support.h"
#include "interface_graphics.h"
#include "message_box.h"
#include "my_unit.h"
#include "references.h"
#include "rule_option.h"
#include "troop_info_dialog.h"
#include "weapon_info_dialog.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>

namespace {

class TroopInfoWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        MessageBoxScript::Begin();
        AttachDetailGraphics(game(), graphics);
        game().turn.gameRunning = 1;
        game().turn.state.viewpointCountry = 0;
    }
    void TearDown() override
    {
        game().AttachServices(GameServices{});
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fixture.game; }
    bool Shown(HWND dialog, int id)
    {
        HWND control = GetDlgItem(dialog, id);
        return control && IsWindowVisible(control);
    }

    FixtureGame fixture;
    GdiInterfaceGraphics graphics{game()};
    RecordingWindow owner{800, 700};
};

} // namespace

TEST_F(TroopInfoWindowTest, StepsThroughItsListAndLeavesTheCarriedPanelForATroopWithoutHangar)
{
    VRHCTroopInfoDialog dialog(&owner, game(), 0, FX_TRANSPORT.slot);
    dialog.SetList({FX_TRANSPORT.slot, FX_INFANTRY.slot});
    std::atomic<bool> firstHasPrevious{true}, firstHasNext{false}, carriedShown{false}, lastHasNext{true};
    std::atomic<int> panelOnCarrier{0}, panelAfterStep{0}, slotAfterStep{-1}, slotAtEnd{-1};
    DialogDriver driver("部隊詳細情報", [&](HWND window) {
        Sleep(200);
        firstHasPrevious = Shown(window, DW_PREVIOUS);
        firstHasNext = Shown(window, DW_NEXT);
        carriedShown = Shown(window, DW_CARRIED_PANEL);
        ClickDialogButton(window, DW_CARRIED_PANEL);
        Sleep(150);
        panelOnCarrier = dialog.GetLowerPanel();
        ClickDialogButton(window, DW_NEXT);
        Sleep(150);
        panelAfterStep = dialog.GetLowerPanel();
        slotAfterStep = dialog.GetSlot();
        lastHasNext = Shown(window, DW_NEXT);
        ClickDialogButton(window, DW_NEXT);
        Sleep(150);
        slotAtEnd = dialog.GetSlot();
        ClickDialogButton(window, DW_CLOSE);
    });
    dialog.Create();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_FALSE(firstHasPrevious) << "the first entry has no previous one";
    EXPECT_TRUE(firstHasNext);
    EXPECT_TRUE(carriedShown) << "the transport has hangars";
    EXPECT_EQ(panelOnCarrier, 3);
    EXPECT_EQ(slotAfterStep, FX_INFANTRY.slot);
    EXPECT_EQ(panelAfterStep, 2) << "infantry carry nothing: the troop state comes back";
    EXPECT_FALSE(lastHasNext) << "the last entry has no next one";
    EXPECT_EQ(slotAtEnd, FX_INFANTRY.slot);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

TEST_F(TroopInfoWindowTest, NeighboursInTheTroopOrderAndBySlot)
{
    std::vector<int32_t>& order = game().lists.troops[0];
    order = {PackTroopId({0, 2}), PackTroopId({0, 0}), PackTroopId({0, 6}), PackTroopId({0, 1})};
    game().GetTroop(0, 6)->SetStatus(0);   // out of play: skipped
    const struct {
        int slot, previous, next;
    } cases[] = {
        {2, -1, 0},
        {0, 2, 1},
        {1, 0, -1},
        // Not in the order: the nearest slots in play, by number.
        {3, 2, 4},
    };
    for (const auto& c : cases) {
        int previous = 0, next = 0;
        FindTroopNeighbours(game(), 0, c.slot, previous, next);
        EXPECT_EQ(previous, c.previous) << c.slot;
        EXPECT_EQ(next, c.next) << c.slot;
    }
    int previous = 0, next = 0;
    FindTroopNeighbours(game(), 0, 5, previous, next);
    EXPECT_EQ(next, 7) << "slot 6 is out of play";
    FindListNeighbours({}, 3, previous, next);
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(next, -1);
}

TEST_F(TroopInfoWindowTest, ComposedTroopPicturesMatchTheReviewedOnes)
{
    // A worn tank: 2 of 8 shells (red), 4 of 10 bullets (orange), 3 of 10 members (orange), half its
    // fuel, a my-unit name in cyan; experience on.
    game().rules.options[RO_EXPERIENCE] = 1;
    TroopRecord& tank = fixture.Troop(FX_TANK);
    tank.ammunition[0] = 2;
    tank.ammunition[1] = 4;
    tank.fuel = 20;
    tank.memberLimit = 10;
    for (int m = 0; m < 10; ++m)
        tank.members[m] = m < 3 ? static_cast<uint8_t>(5 + m) : 0;
    tank.experience = 600;
    tank.fatigue = 12;
    tank.myUnitId = 20260101000000ull;
    // An enemy carrier seen by country 0, which is not its ally: its cargo stays hidden.
    const int enemyCarrier = 5;
    PlaceFullTroop(game(), 1, enemyCarrier, FW_CARRIER, 14, 9);
    ASSERT_FALSE(game().IsAllied(0, 1));

    const struct {
        const char* name;
        int country, slot;
        bool carried;
    } cases[] = {{"troop_worn_tank", 0, FX_TANK.slot, false}, {"troop_enemy_carrier_cargo", 1, enemyCarrier, true}};
    for (const auto& c : cases) {
        VRHCTroopInfoDialog dialog(&owner, game(), c.country, c.slot);
        DialogDriver driver("部隊詳細情報", [&](HWND window) {
            Sleep(200);
            if (c.carried) {
                ClickDialogButton(window, DW_CARRIED_PANEL);
                Sleep(200);
            }
            ClickDialogButton(window, DW_CLOSE);
        });
        dialog.Create();
        ASSERT_TRUE(driver.FoundDialog());
        // The composed picture stays with the dialog object after it closed.
        ExpectGoldenPicture(c.name, dialog.GetPicture());
    }
}

TEST_F(TroopInfoWindowTest, ARosterEntryWithoutAListHasNoNeighboursAndAMissingWeaponRefusesToOpen)
{
    game().myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    MyUnitRecord& entry = *game().GetMyUnit(3);
    entry.state = 1;
    entry.weaponId = FW_TANK;
    std::strcpy(entry.name, "第一戦車隊");
    entry.members[0] = entry.members[1] = 10;
    // Roster entries 2 and 4 exist too, but without a list the window does not step.
    for (int index : {2, 4})
        *game().GetMyUnit(index) = entry;
    std::atomic<bool> anyStep{true}, carried{true};
    {
        VRHCTroopInfoDialog dialog(&owner, game(), 0, 3, true);
        DialogDriver driver("部隊詳細情報", [&](HWND window) {
            Sleep(200);
            anyStep = Shown(window, DW_PREVIOUS) || Shown(window, DW_NEXT);
            carried = Shown(window, DW_CARRIED_PANEL);
            ClickDialogButton(window, DW_CLOSE);
        });
        dialog.Create();
        ASSERT_TRUE(driver.FoundDialog());
    }
    EXPECT_FALSE(anyStep);
    EXPECT_FALSE(carried);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());

    // An entry whose weapon the catalogue lacks: the box, and no window.
    entry.weaponId = 4999;
    VRHCTroopInfoDialog broken(&owner, game(), 0, 3, true);
    broken.Create();
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "メモリが不足しています。ウィンドウを開くことができません。");
    EXPECT_EQ(boxes[0].caption, "注意");
}
