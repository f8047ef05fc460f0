// The change-player dialog under Xvfb: what each country offers, OK writing the choices back, and
// every way of cancelling leaving the players as they were.
#include "change_player_choices.h"
#include "change_player_dialog.h"
#include "game.h"
#include "gui_support.h"
#include "master_data_load.h"
#include <gtest/gtest.h>
#include <atomic>
#include <string>

namespace {

// Gives each test the same small set of players and a way to run the modal dialog against them.
// Run blocks the test's thread in ShowModal while the driver's thread selects combo items and
// posts the message that ends the dialog; the test then checks the returned result and the control
// bytes in the game.
class ChangePlayerTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The ini file is deleted before and after each test, so settings saved by one run cannot
        // reach the next.
        DeleteIniFile();
        // Every country starts alive and out of play, so only the ones changed below can be edited
        // or are shown as eliminated.
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            CountryRecord& country = game.countryTables.countries[c];
            snprintf(country.name, sizeof country.name, "国%d", c);
            country.control = CC_OUT_OF_PLAY;
            country.status = CS_ALIVE;
        }
        game.countryTables.countries[0].control = CC_PERSON;
        game.countryTables.countries[1].control = CC_COMPUTER;
        // Country 2 keeps a person's control byte although it is eliminated, so its disabled entry
        // must come from the status and not from the control.
        game.countryTables.countries[2].control = CC_PERSON;
        game.countryTables.countries[2].status = CS_ELIMINATED;
        game.countryTables.countries[5].control = CC_COMPUTER;
    }
    void TearDown() override
    {
        DeleteIniFile();
        DataFolderTest::TearDown();
    }
    // Runs the dialog; the action works on it from the driver's thread.
    int Run(std::function<void(HWND)> action)
    {
        // The driver has to exist before ShowModal, which does not return until the dialog has
        // ended. It finds the dialog by this caption, so the text must match the dialog's title.
        DialogDriver driver("ﾌﾟﾚｲﾔｰ変更", [&](HWND dialog) {
            Sleep(150);
            action(dialog);
        });
        VRHCChangePlayerDialog dialog(&parent, game);
        dialog.ShowModal();
        return dialog.GetResult();
    }
    static std::string ComboText(HWND dialog, int country, int item)
    {
        // CB_GETLBTEXT takes no buffer size, so the item texts must fit in 32 bytes with their
        // terminator. For an item that does not exist nothing is copied and the zeroed buffer
        // gives an empty string.
        char text[32] = {};
        SendDlgItemMessageA(dialog, CHANGE_PLAYER_FIRST_COMBO + country, CB_GETLBTEXT, static_cast<WPARAM>(item),
                            reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void Choose(HWND dialog, int country, int item)
    {
        // Combo ids run on from the first by country number. Windows sends no CBN_SELCHANGE for
        // CB_SETCURSEL, so the dialog has to pick up the choice without that notification.
        SendDlgItemMessageA(dialog, CHANGE_PLAYER_FIRST_COMBO + country, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    uint8_t Control(int country) const { return game.countryTables.countries[country].control; }

    RecordingWindow parent{800, 600};
};

} // namespace

TEST_F(ChangePlayerTest, EachCountryOffersWhatItsStateAllows)
{
    const struct {
        int country;
        std::vector<std::string> items;
        int selected;
        bool enabled;
    } cases[] = {
        {0, {"USER", "COMP"}, 0, true},   // a person's
        {1, {"USER", "COMP"}, 1, true},   // the computer's
        {2, {"滅亡"}, 0, false},          // eliminated
        {3, {"不参戦"}, 0, false},        // not in play
    };
    for (const auto& c : cases) {
        const ChangePlayerChoice choice = GetChangePlayerChoice(game, c.country);
        std::vector<std::string> items(choice.items.begin(), choice.items.end());
        EXPECT_EQ(items, c.items) << "country " << c.country;
        EXPECT_EQ(choice.selected, c.selected) << "country " << c.country;
        EXPECT_EQ(choice.enabled, c.enabled) << "country " << c.country;
    }
    // A disabled country and an item outside the two change nothing.
    ApplyChangePlayerChoice(game, 2, 1);
    ApplyChangePlayerChoice(game, 3, 0);
    // Country 0 offers items 0 and 1, so 2 and -1 lie just past either end.
    ApplyChangePlayerChoice(game, 0, 2);
    ApplyChangePlayerChoice(game, 0, -1);
    // An accepted call would show here: item 1 would turn country 2 into a computer player, and
    // item 0 would turn country 3 into a person's.
    EXPECT_EQ(Control(2), CC_PERSON);
    EXPECT_EQ(Control(3), CC_OUT_OF_PLAY);
    EXPECT_EQ(Control(0), CC_PERSON);
}

TEST_F(ChangePlayerTest, OkWritesTheChoicesBackAndLeavesTheOthers)
{
    // The flags are set on the driver's thread and checked on the test's thread after the dialog
    // has closed, hence the atomics.
    std::atomic<bool> combosAsOffered{false};
    std::atomic<bool> captionDrawn{false};
    const int result = Run([&](HWND dialog) {
        combosAsOffered = ComboText(dialog, 0, 0) == "USER" && ComboText(dialog, 0, 1) == "COMP" &&
                          ComboText(dialog, 2, 0) == "滅亡" && ComboText(dialog, 3, 0) == "不参戦" &&
                          IsWindowEnabled(GetDlgItem(dialog, CHANGE_PLAYER_FIRST_COMBO + 1)) &&
                          !IsWindowEnabled(GetDlgItem(dialog, CHANGE_PLAYER_FIRST_COMBO + 2)) &&
                          !IsWindowEnabled(GetDlgItem(dialog, CHANGE_PLAYER_FIRST_COMBO + 3));
        // The captions are written black into the light caption column of the face.
        InvalidateRect(dialog, nullptr, TRUE);
        // UpdateWindow has the dialog painted before it returns, so the pixels read next belong to
        // a finished picture.
        UpdateWindow(dialog);
        HDC dc = GetDC(dialog);
        // The break below leaves only the current row; the flag in this condition ends the whole
        // search at the first black pixel.
        for (int y = 6; y < 20 && !captionDrawn; ++y)
            for (int x = 4; x < 104; ++x)
                if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
                    captionDrawn = true;
                    break;
                }
        ReleaseDC(dialog, dc);
        SaveWindowPicture(dialog, ExecutableFolder() + "change_player.bmp");
        // Countries 0 and 1 swap their kinds of player, while country 5 is given the COMP it
        // already has, so both a changed and an unchanged choice go through OK.
        Choose(dialog, 0, 1);
        Choose(dialog, 1, 0);
        Choose(dialog, 5, 1);
        // Posting returns at once, so the driver's thread does not wait on a dialog that is
        // closing.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(CHANGE_PLAYER_OK, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(combosAsOffered);
    EXPECT_TRUE(captionDrawn);
    EXPECT_EQ(Control(0), CC_COMPUTER);
    EXPECT_EQ(Control(1), CC_PERSON);
    EXPECT_EQ(Control(5), CC_COMPUTER);
    EXPECT_EQ(Control(2), CC_PERSON) << "an eliminated country keeps its byte";
    EXPECT_EQ(Control(3), CC_OUT_OF_PLAY);
}

TEST_F(ChangePlayerTest, CancelCloseAndRightClickChangeNothing)
{
    // Each pair holds a message and a control id; the id is used only for WM_COMMAND, and the
    // other two are posted with zero parameters.
    const UINT ways[][2] = {{WM_COMMAND, CHANGE_PLAYER_CANCEL}, {WM_CLOSE, 0}, {WM_RBUTTONDOWN, 0}};
    for (const auto& way : ways) {
        const int result = Run([&](HWND dialog) {
            // Both choices differ from the players in the game, so a cancel that wrote them back
            // would show up below. The passes share one game, and each relies on the previous one
            // having left it unchanged.
            Choose(dialog, 0, 1);
            Choose(dialog, 1, 0);
            PostMessageA(dialog, way[0], way[0] == WM_COMMAND ? MAKEWPARAM(way[1], BN_CLICKED) : 0, 0);
        });
        EXPECT_EQ(result, 0) << "message " << way[0];
        EXPECT_EQ(Control(0), CC_PERSON) << "message " << way[0];
        EXPECT_EQ(Control(1), CC_COMPUTER) << "message " << way[0];
    }
}
