// The data set's pictures as the windows show them, under Xvfb: each announcement opens on its row of
// its picture, and a copy of each window as it shows is written beside the suite (screens\*.bmp) for a
// person to look at.
#include "master_data_load.h"

#include "announcements.h"
#include "gui_support.h"
#include "picture_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ShownPictureTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(LoadMasterData(game, false));
        CreateDirectoryA((ExecutableFolder() + "screens").c_str(), nullptr);
    }

    // Runs the notice modally; once it shows, compares its picture with the file's row, keeps a copy of
    // the window and closes it with clicks.
    void ShowAndCompare(VRHCPictureDialog& notice, const char* file, int top, int width, int compareHeight,
                        const std::string& shot)
    {
        const PictureFile picture(ProgramFolder() + "bmp\\" + file);
        ASSERT_EQ(picture.Error(), "") << file;
        int differing = -1;
        DialogDriver driver("", [&](HWND dialog) {
            Sleep(400);  // painted
            differing = 0;
            for (int y = 2; y < compareHeight; y += 7)
                for (int x = 2; x < width - 2; x += 5) {
                    const COLORREF shown = ScreenPixel(dialog, x, y);
                    const PictureColour c = picture.At(x, top + y);
                    differing += shown != RGB(c.r, c.g, c.b);
                }
            SaveWindowPicture(dialog, ExecutableFolder() + "screens\\" + shot + ".bmp");
            SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        });
        notice.ShowModal();
        EXPECT_TRUE(driver.FoundDialog()) << shot;
        EXPECT_EQ(differing, 0) << shot << ": the window does not show row " << top / 168 << " of " << file;
    }

    static BuildingRecord Building(int terrainId, int owner, int durability)
    {
        BuildingRecord b{};
        b.terrainId = static_cast<uint8_t>(terrainId);
        b.owner = static_cast<uint8_t>(owner);
        b.durability = static_cast<uint8_t>(durability);
        return b;
    }
};

TEST_F(ShownPictureTest, EachAnnouncementShowsItsBuildingRow)
{
    // Above the bar (y 146 and below), the notice shows its file's row unchanged.
    const BuildingRecord airportBefore = Building(35, 2, 10), airportAfter = Building(35, 2, 40);
    VRHCRepairNotice repair(nullptr, game, airportAfter, airportBefore);
    ShowAndCompare(repair, "repair.bmp", 168 * (35 - 31), 224, 146, "repair_airport");

    const BuildingRecord portBefore = Building(39, 1, 40), portAfter = Building(39, 1, 10);
    VRHCBuildingChangeNotice destruction(nullptr, game, portAfter, portBefore, false, false);
    ShowAndCompare(destruction, "destruction.bmp", 168 * (39 - 31), 224, 146, "destruction_port");

    const BuildingRecord fortBefore = Building(48, 4, 20), fortAfter = Building(48, 4, 30);
    VRHCReinforcementNotice reinforcement(nullptr, game, fortAfter, fortBefore);
    ShowAndCompare(reinforcement, "reinforcement.bmp", 168 * (48 - 31), 224, 146, "reinforcement_fortress");

    BuildingRecord capitalBefore = Building(31, 3, 100), capitalAfter = capitalBefore;
    capitalBefore.occupationPoints = 3;
    capitalAfter.occupationPoints = 2;
    VRHCOccupationNotice occupation(nullptr, game, capitalAfter, capitalBefore);
    ShowAndCompare(occupation, "occupation.bmp", 0, 224, 146, "occupation_capital");
}

TEST_F(ShownPictureTest, TheEndOfACountryShowsItsKindsPicture)
{
    // Above the band of the name and the sentence (y 212), the kind's picture unchanged.
    for (int kind : {0, 2, 6}) {
        VRHCGameOverNotice notice(nullptr, game, 1, kind);
        ShowAndCompare(notice, "end_s.bmp", VRHCGameOverNotice::PictureTop(kind), 336, 210,
                       "end_of_country_" + std::to_string(kind));
    }
}

}  // namespace
