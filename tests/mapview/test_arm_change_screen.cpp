// The armament choice dialog under Xvfb on the data set: the pack buttons of the usable packs, a pack
// chosen and confirmed, a confirm without a change, and no cancel button in the production phase.
#include "arm_change_dialog.h"
#include "fixture_game.h"
#include "medium_map_screen.h"
#include <atomic>

namespace {

class ArmChangeScreenTest : public MediumMapScreenTest {
protected:
    // A weapon of the catalogue with two usable packs or more, and a troop of it for country 0.
    int PlaceTroopWithPacks()
    {
        for (const std::vector<WeaponRecord>& list : game.catalogue.weapons)
            for (const WeaponRecord& weapon : list)
                if (weapon.HasSeveralPacks() && weapon.IsPackUsable(weapon.initialPack) && weapon.id < 5000) {
                    PlaceFullTroop(game, 0, 900, weapon.id, 1, 1);
                    return weapon.id;
                }
        return -1;
    }
    int OtherUsablePack(const WeaponRecord& weapon) const
    {
        for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
            if (pack != weapon.initialPack && weapon.IsPackUsable(pack))
                return pack;
        return -1;
    }
};

} // namespace

TEST_F(ArmChangeScreenTest, APackChosenAndConfirmedIsTheAnswerAndAnUnchangedOneIsNot)
{
    const int weaponId = PlaceTroopWithPacks();
    ASSERT_GE(weaponId, 0) << "no weapon with two packs in the data set";
    const WeaponRecord& weapon = *game.GetWeapon(weaponId);
    const int other = OtherUsablePack(weapon);
    ASSERT_GE(other, 0);
    StartPhase(FASE_ACTION, 0, {1, 1});

    std::atomic<int> buttons{0};
    std::atomic<bool> cancelShown{false};
    const std::string title = "武装交換 - " + std::string(game.GetTroop(0, 900)->name);
    DialogDriver choose(title.c_str(), [&](HWND dialog) {
        Sleep(200);
        for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
            buttons += GetDlgItem(dialog, ARM_CHANGE_FIRST_PACK + pack) ? 1 : 0;
        cancelShown = GetDlgItem(dialog, ARM_CHANGE_CANCEL) != nullptr;
        ClickDialogButton(dialog, ARM_CHANGE_FIRST_PACK + other);
        Sleep(200);
        SaveWindowPicture(dialog, ExecutableFolder() + "arm_change.bmp");
        ClickDialogButton(dialog, ARM_CHANGE_CONFIRM);
    });
    int pack = -1;
    EXPECT_TRUE(RunArmChangeDialog(map, game, 0, 900, -1, pack));
    EXPECT_EQ(pack, other);
    int usable = 0;
    for (int p = 0; p < ARMAMENT_PACKS; ++p)
        usable += weapon.IsPackUsable(p) ? 1 : 0;
    EXPECT_EQ(buttons, usable);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(static_cast<int>(game.GetTroop(0, 900)->armamentPack), static_cast<int>(weapon.initialPack)) << "the opener applies the choice";

    DialogDriver unchanged(title.c_str(), [&](HWND dialog) {
        Sleep(100);
        ClickDialogButton(dialog, ARM_CHANGE_CONFIRM);
    });
    EXPECT_FALSE(RunArmChangeDialog(map, game, 0, 900, -1, pack));
}

TEST_F(ArmChangeScreenTest, InTheProductionPhaseThereIsNoCancelButAClickOutsideStillCloses)
{
    const int weaponId = PlaceTroopWithPacks();
    ASSERT_GE(weaponId, 0);
    StartPhase(FASE_PRODUCT, 0, {1, 1});
    std::atomic<bool> cancelShown{true};
    DialogDriver driver("初期武装選択", [&](HWND dialog) {
        Sleep(200);
        cancelShown = GetDlgItem(dialog, ARM_CHANGE_CANCEL) != nullptr;
        PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    });
    int pack = -1;
    // Without a troop: the weapon alone, for a queued production.
    EXPECT_FALSE(RunArmChangeDialog(map, game, -1, weaponId, -1, pack));
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_FALSE(cancelShown);
}
