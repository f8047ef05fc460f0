// Every weapon of the data set, in both modes, finds its unit picture at each size the map draws it:
// picture n is cell n mod 100 - 1 of munit\unit<n / 100>_1.bmp (32 pixels) and _2.bmp (48 pixels), and
// its type icon is a cell of the 64-mark strips; and the detail windows find its picture in the unit
// folder, keyed on magenta and small enough for their 360 x 160 box.
#include "master_data_load.h"
#include "picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class UnitPictureTest : public DataFolderTest {};

bool CellDrawn(const PictureFile& p, int x, int d)
{
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (!(p.At(x + a, b) == kKeyColour)) return true;
    return false;
}

TEST_F(UnitPictureTest, EveryWeaponHasAUnitPictureAtThirtyTwoAndFortyEightPixels)
{
    for (bool simple : {false, true}) {
        ASSERT_TRUE(LoadMasterData(game, simple));
        int checked = 0;
        for (const WeaponRecord& weapon : game.catalogue.weapons[CR_BUILTIN]) {
            for (int d : {32, 48}) {
                const int n = d == 32 ? weapon.miniIcon32 : weapon.miniIcon48;
                const std::string what = "weapon " + std::to_string(weapon.id) + " at " + std::to_string(d);
                ASSERT_GE(n, 101) << what;
                ASSERT_LT(n, 20000) << what << ": built-in pictures come from the strips";
                char name[32];
                std::snprintf(name, sizeof name, "munit\\unit%02d_%d.bmp", n / 100, d == 32 ? 1 : 2);
                const PictureFile p(ProgramFolder() + name);
                ASSERT_EQ(p.Error(), "") << what << ": " << name;
                ASSERT_EQ(p.Height(), d) << name;
                const int cell = n % 100 - 1;
                ASSERT_GE(cell, 0) << what;
                ASSERT_LE((cell + 1) * d, p.Width()) << what;
                EXPECT_TRUE(CellDrawn(p, cell * d, d)) << what << " cell " << cell << " is empty";
            }
            for (int icon : {+weapon.typeIcon16, +weapon.typeIcon32, +weapon.typeIcon48}) EXPECT_LT(icon, 64) << weapon.id;
            ++checked;
        }
        EXPECT_GT(checked, 30) << (simple ? "simple" : "normal");
    }
}

TEST_F(UnitPictureTest, EveryWeaponHasADetailPictureThatFitsTheDetailWindowsBox)
{
    for (bool simple : {false, true}) {
        ASSERT_TRUE(LoadMasterData(game, simple));
        for (const WeaponRecord& weapon : game.catalogue.weapons[CR_BUILTIN]) {
            std::string path;
            weapon.GetPictureFileName(path);
            const std::string what = "weapon " + std::to_string(weapon.id) + ": " + path;
            const PictureFile p(path);
            ASSERT_EQ(p.Error(), "") << what;
            EXPECT_LE(p.Width(), 360) << what;
            EXPECT_LE(p.Height(), 160) << what;
            EXPECT_EQ(p.At(0, 0), kKeyColour) << what << ": the corner is keyed out";
            EXPECT_TRUE(ShowsMoreThanOneColour(p, 0, 0, p.Width(), p.Height())) << what << " is empty";
        }
    }
}

}  // namespace
