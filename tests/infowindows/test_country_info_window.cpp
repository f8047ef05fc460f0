// The country information window under Xvfb over the built data set: its anthem cells' edges, its
// drawn table and the anthem editing through the window's own list, and its close request.
#include "country_info_drawing.h"
#include "country_info_window.h"
#include "data_path.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gdi_interface_graphics.h"
#include "golden_picture.h"
#include "gui_support.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

class CountryInfoWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        game().services.mainWindow = &mainWindow;
        game().catalogue.anthemNames = {"first anthem", "second anthem"};
        game().catalogue.anthemWaveFiles = {"a1.wav", "a2.wav"};
        game().catalogue.bgmFileNames = {"march"};
        game().catalogue.bgmPaths = {"bgm\\march.mid"};
        game().turn.state.viewpointCountry = 0;
        game().turn.state.currentCountry = 0;
    }
    void TearDown() override
    {
        if (window && IsWindow(window->GetHandle()))
            DestroyWindow(window->GetHandle());
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fixture.game; }
    void Open() { window = new VRHCCountryInfoWindow(&owner, game()); }
    void Click(int x, int y) { SendMessageA(window->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // Picks the list item whose data is anthem and closes the drop-down, as a person does.
    void Choose(int anthem)
    {
        HWND list = window->GetAnthemList();
        const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item)
            if (SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == anthem)
                SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(COUNTRY_INFO_ANTHEM_LIST_ID, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(list));
    }
    int MusicCalls() const
    {
        const std::vector<std::string> calls = mainWindow.Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("PostPlayMusic", 0) == 0;
        }));
    }

    FixtureGame fixture;
    FakeMainWindow mainWindow;
    RecordingWindow owner;
    VRHCCountryInfoWindow* window = nullptr;
};

} // namespace

TEST(CountryInfoAnthemCell, OnlyTheAnthemCellsOfTheEightColumnsCount)
{
    struct Case {
        int x, y;
        bool simple;
        int country;
    } cases[] = {
        {107, 193, false, 0},       {106, 193, false, -1},      {107, 192, false, -1},
        {107 + 121, 211, false, 0}, {107 + 122, 200, false, -1}, {107 + 123, 200, false, -1},
        {107 + 124, 200, false, 1}, {107 + 3 * 124 + 121, 193, false, 3}, {107 + 4 * 124, 193, false, -1},
        {107, 193 + 18, false, 0},  {107, 193 + 19, false, -1},  {107, 193 + 257, false, 4},
        {107 + 124 * 3, 193 + 257 + 18, false, 7}, {107, 193 + 2 * 257, false, -1},
        {107, 193 + 236, true, 4},  {107, 193 + 257, true, -1},  {107, 193 + 236 + 18, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountryInfoAnthemCellAt(c.x, c.y, c.simple), c.country) << c.x << "," << c.y << " " << c.simple;
}

TEST_F(CountryInfoWindowTest, TheWindowDrawsTheTableWithHiddenFiguresOfOtherCountries)
{
    game().rules.options[RO_OPEN_INFORMATION] = 0;
    Open();
    ASSERT_TRUE(window->GetHandle());
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    EXPECT_EQ(client.right, 603);
    EXPECT_EQ(client.bottom, 513);
    SaveWindowPicture(window->GetHandle(), ExecutableFolder() + "country_info_window.bmp");
    COLORREF before = 0;
    {
        BitmapPixels drawn(window->GetDrawing());
        // Black captions in both blocks, the pact caption included; white figures in the columns in play.
        EXPECT_GT(drawn.Count(RECT{4, 239, 104, 253}, RGB(0, 0, 0)), 20);
        EXPECT_GT(drawn.Count(RECT{4, 257 + 29, 104, 257 + 43}, RGB(0, 0, 0)), 20);
        EXPECT_GT(drawn.Count(RECT{107, 27, 229, 41}, RGB(255, 255, 255)), 20);
        EXPECT_EQ(drawn.Count(RECT{107 + 3 * 124, 27, 107 + 3 * 124 + 122, 253}, RGB(255, 255, 255)), 0)
            << "country 3 is out of play";
        before = drawn.At(150, 100);
    }
    // Cells are restored from the clean copy before they are drawn again, so a rebuild draws the same.
    SendMessageA(window->GetHandle(), 1129, 0, 0);
    EXPECT_EQ(BitmapPixels(window->GetDrawing()).At(150, 100), before);

    // Opening the information shows country 1's figures in place of question marks; the viewpoint
    // country's own cells stay as they were.
    auto cells = [&](int country) {
        std::vector<COLORREF> pixels;
        BitmapPixels drawn(window->GetDrawing());
        const int x = CountryInfoColumnX(country);
        for (int y = 91; y < 169; ++y)
            for (int column = x; column < x + 122; ++column)
                pixels.push_back(drawn.At(column, y));
        return pixels;
    };
    const auto hiddenOther = cells(1), ownBefore = cells(0);
    game().rules.options[RO_OPEN_INFORMATION] = 1;
    SendMessageA(window->GetHandle(), 1129, 0, 0);
    EXPECT_NE(cells(1), hiddenOther);
    EXPECT_EQ(cells(0), ownBefore);
}

TEST_F(CountryInfoWindowTest, SimpleModeHasAShorterTableWithItsLowerBlockHigher)
{
    game().program.simpleMode = 1;
    Open();
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    EXPECT_EQ(client.bottom, 471);
    BitmapPixels drawn(window->GetDrawing());
    EXPECT_GT(drawn.Count(RECT{4, 236 + 29, 104, 236 + 43}, RGB(0, 0, 0)), 20);
    EXPECT_GT(drawn.Count(RECT{4, 236 + 218, 104, 236 + 232}, RGB(0, 0, 0)), 20);
    game().program.simpleMode = 0;
}

TEST_F(CountryInfoWindowTest, AClickOnAnAnthemCellEditsThatCountrysAnthem)
{
    CountryRecord& own = game().countryTables.countries[0];
    own.anthem = 1;
    Open();
    HWND list = window->GetAnthemList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);

    // Out of play (country 3) and the gap between columns do nothing.
    Click(107 + 3 * 124 + 5, 200);
    Click(107 + 122, 200);
    EXPECT_EQ(window->GetEditedCountry(), -1);
    EXPECT_FALSE(IsWindowVisible(list));

    Click(110, 195);
    EXPECT_EQ(window->GetEditedCountry(), 0);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT placed{};
    GetWindowRect(list, &placed);
    POINT corner{placed.left, placed.top};
    ScreenToClient(window->GetHandle(), &corner);
    EXPECT_EQ(corner.x, 107);
    EXPECT_EQ(corner.y, 193);
    EXPECT_EQ(SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(SendMessageA(list, CB_GETCURSEL, 0, 0)), 0), 1);

    // The same anthem again changes nothing and plays nothing.
    Choose(1);
    EXPECT_EQ(own.anthem, 1);
    EXPECT_EQ(MusicCalls(), 0);
    EXPECT_EQ(window->GetEditedCountry(), -1);
    EXPECT_FALSE(IsWindowVisible(list));

    // Background music: the byte and the anthem file change and the current country hears it at once.
    Click(110, 195);
    Choose(50);
    EXPECT_EQ(own.anthem, 50);
    EXPECT_STREQ(game().turn.state.anthemFiles[0], "bgm\\march.mid");
    EXPECT_EQ(MusicCalls(), 1);

    // Another country's anthem changes without music; an eliminated country is not editable.
    Click(110 + 124, 195);
    Choose(0);
    EXPECT_EQ(game().countryTables.countries[1].anthem, 0);
    EXPECT_EQ(MusicCalls(), 1);
    game().countryTables.countries[2].status = 0;
    Click(110 + 2 * 124, 195);
    EXPECT_EQ(window->GetEditedCountry(), -1);
}

TEST_F(CountryInfoWindowTest, InAMailGameOnlyTheLocalCountryIsEditable)
{
    game().turn.gameRunning = 1;
    game().remotePlay.mailGame = 1;
    game().turn.state.localMailCountry = 1;
    Open();
    const int local = 1;
    for (int country : {0, 1, 2}) {
        Click(110 + 124 * country, 195);
        EXPECT_EQ(window->GetEditedCountry(), country == local ? country : -1) << country;
        Choose(-1);
    }
}

TEST_F(CountryInfoWindowTest, ARightClickAsksTheMainWindowToClose)
{
    Open();
    SendMessageA(window->GetHandle(), WM_RBUTTONDOWN, 0, MAKELPARAM(50, 50));
    EXPECT_TRUE(PumpUntil([&] { return owner.Last(UM_MAIN_CLOSE_COUNTRY_INFO) != nullptr; }, 2000));
}

TEST_F(CountryInfoWindowTest, TheCompactFormOfTheEndOfGameScreenMatchesItsReviewedPicture)
{
    const GameServices before = game().GetServices();
    GdiInterfaceGraphics graphics{game()};
    AttachDetailGraphics(game(), graphics);
    game().rules.options[RO_OPEN_INFORMATION] = 0;   // the compact form shows every country's figures
    game().countryTables.countries[0].pactMask = 1 << 1 | 1 << 2;   // 2 is ally and pact partner
    std::string path;
    BuildDataPath(path, "ejinei.bmp", DF_BMP);
    HBITMAP page = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_TRUE(page);
    BITMAP size{};
    GetObjectA(page, sizeof size, &size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, page);
    DrawCountryInfoLabels(dc, game(), true);
    DrawCountryInfoColumns(dc, game(), nullptr, false, true);
    SelectObject(dc, old);
    DeleteDC(dc);
    ExpectGoldenPicture("country_table_compact", page, size.bmWidth, size.bmHeight);
    DeleteObject(page);
    game().AttachServices(before);   // the fonts go with the graphics
}
