// The rule preset list and the rule information window under Xvfb: editing a preset writes a rule file
// the game's preset loader reads back; the window shows the game's rules read-only and follows them.
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "map_setting_list_dialog.h"
#include "setup_dialogs.h"
#include "message_box.h"
#include "rule_list_dialog.h"
#include "rule_option.h"
#include "rule_setting_dialog.h"
#include "rule_window.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// Polls every 10 ms, up to 500 times, so about five seconds before it gives up with null. When
// waiting for a dialog to go, success is the non-null value 1, which serves as a yes and must not
// be used as a window handle.
HWND WaitFor(const char* caption, bool gone = false)
{
    for (int i = 0; i < 500; ++i) {
        // "#32770" is the window class of standard dialogs. A dialog that exists but is hidden
        // counts as gone.
        HWND dialog = FindWindowA("#32770", caption);
        const bool shown = dialog && IsWindowVisible(dialog);
        if (shown != gone)
            return gone ? reinterpret_cast<HWND>(1) : dialog;
        Sleep(10);
    }
    return nullptr;
}

// The radios of an option have consecutive ids, value 0 being the base id plus 1. The caller need
// not know which of the four pages holds the option: a page without it gives null and the search
// goes on.
HWND PageRadio(HWND dialog, int option, int value)
{
    for (int p = 0; p < 4; ++p)
        if (HWND radio = GetDlgItem(GetDlgItem(dialog, RP_FIRST_PAGE + p), RuleOptionBaseId(option) + 1 + value))
            return radio;
    return nullptr;
}

TEST(RuleList, AnEditStampsThePresetAndWritesAFileTheLoaderReadsBack)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    TempDir folder;
    // Program files are looked up in the temporary folder from here on, so the rule folder and the
    // two pictures have to be put there before the list opens.
    OverrideProgramFolder(folder.Path());
    CreateDirectoryA(folder.File("rule").c_str(), nullptr);
    CreateDirectoryA(folder.File("bmp").c_str(), nullptr);
    for (const char* name : {"slot_rule.bmp", "edit_btn.bmp"})
        CopyFileA((ExecutableFolder() + "bmp\\" + name).c_str(), (folder.Path() + "bmp\\" + name).c_str(), FALSE);
    MessageBoxScript::Begin(IDOK);
    // Blanks all presets, as the blank name is what the first OK in the editor must be refused
    // for. The number is set again because the fresh record doesn't carry its own index.
    for (int n = 0; n < RULE_PRESET_COUNT; ++n) {
        game.GetRulePreset(n) = RulePresetRecord{};
        game.GetRulePreset(n).rules.presetNumber = static_cast<uint8_t>(n);
    }
    // Starts at 1 so that choosing 0 in the editor is a real change to look for in the file.
    game.GetRulePreset(5).rules.options[RO_ZOC] = 1;
    VRHCRuleListDialog list(nullptr, game);
    bool editShown = false;
    // ShowModal blocks this function, so the driver has to exist before it is called; its callback
    // then works the dialogs while the list is open.
    DialogDriver driver("ルール作成", [&](HWND dialog) {
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(100);
        SaveWindowPicture(dialog, ExecutableFolder() + "rule_slot_list.bmp");
        // A double click on slot 2 (preset 5) selects and edits it.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002 + 2, BN_DOUBLECLICKED), 0);
        // The double click is posted, not sent: a sent one would not return until the modal editor
        // closed, and nothing would be left to fill it in.
        if (HWND edit = WaitFor("ルール編集")) {
            editShown = true;
            ClickDialogButton(edit, RP_OK);   // a free slot's blank name is refused
            Sleep(200);
            SetDlgItemTextA(edit, RP_NAME, "速攻");
            // BM_CLICK acts like a user's click, so the page gets its notification as well as the
            // new check mark.
            SendMessageA(PageRadio(edit, RO_ZOC, 0), BM_CLICK, 0, 0);
            Sleep(100);
            ClickDialogButton(edit, RP_OK);
            // The editor must be gone before the list's own button is pressed, or the list would
            // be asked to close beneath its open child.
            WaitFor("ルール編集", true);
        }
        ClickDialogButton(dialog, 1000);
    });
    list.ShowModal();
    OverrideProgramFolder("");
    ASSERT_TRUE(editShown);
    // The list reports the slot, not the preset: slot 2 is preset 5, three higher, and the file
    // name below uses the preset number.
    EXPECT_EQ(list.GetSelected(), 2);
    EXPECT_EQ(list.GetResult(), 1);
    // A copy, because the preset itself is wiped before the loader runs and this is what the
    // loaded one is compared with.
    const RulePresetRecord edited = game.GetRulePreset(5);
    EXPECT_EQ(edited.name, "速攻");
    EXPECT_EQ(edited.date.size(), 10u);   // yyyy/mm/dd
    EXPECT_EQ(edited.time.size(), 8u);    // hh:mm:ss
    EXPECT_EQ(edited.rules.options[RO_ZOC], 0);
    const auto boxes = MessageBoxScript::Taken();
    // One box in all: the blank name was refused once and the second OK passed.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ルール名を設定してください。");
    MessageBoxScript::End();

    // The preset loader reads the written file into the same preset.
    const std::string text = folder.Read("rule\\class5.rul");
    // rfind from position 0 is a test for the start of the text: name, date and time must come
    // first, in this order, with \r\n line ends.
    EXPECT_EQ(text.rfind("Name=速攻\r\nDate=" + edited.date + "\r\nTime=" + edited.time + "\r\n", 0), 0u) << text;
    // Wiped and given the opposite option value, so a loader that read nothing would fail the
    // checks below.
    game.GetRulePreset(5) = RulePresetRecord{};
    game.GetRulePreset(5).rules.options[RO_ZOC] = 1;
    OverrideProgramFolder(folder.Path());
    game.LoadRulePresets();
    OverrideProgramFolder("");
    const RulePresetRecord& loaded = game.GetRulePreset(5);
    EXPECT_EQ(loaded.name, "速攻");
    EXPECT_EQ(loaded.time, edited.time);
    // Compares the whole rule set as bytes, which covers the preset number as well as the options.
    EXPECT_EQ(std::memcmp(&loaded.rules, &edited.rules, sizeof loaded.rules), 0);
    // Preset 0 was not edited, so no file may appear for it.
    EXPECT_EQ(GetFileAttributesA(folder.File("rule\\class0.rul").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(RuleWindow, ShowsTheGamesRulesReadOnlyFollowsThemAndAsksToClose)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    // Without an ini file, settings left by an earlier run can't sway the position check; it is
    // deleted again at the end for the next test.
    DeleteIniFile();
    RecordingWindow owner(600, 500);
    game.settings.leftInfoPanel = 1;
    game.GetRulePreset(4).name = "標準";
    // The window takes the name from the preset with this number, so the name set on preset 4 must
    // appear.
    game.rules.presetNumber = 4;
    game.rules.options[RO_SEARCH] = 1;
    HWND window = OpenRuleWindow(&owner, game);
    ASSERT_NE(window, nullptr);
    char text[32] = "";
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "ルール情報");
    GetDlgItemTextA(window, RP_NAME, text, sizeof text);
    EXPECT_STREQ(text, "標準");
    // The window is expected at (216, 0) in the owner's client area with the left info panel on.
    // GetWindowRect reports screen coordinates, so the point is converted before comparing.
    POINT origin{216, 0};
    ClientToScreen(owner.GetHandle(), &origin);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, origin.x);
    EXPECT_EQ(frame.top, origin.y);
    for (int option : {RO_SEARCH, RO_STACK, RO_ZOC})
        EXPECT_FALSE(IsWindowEnabled(PageRadio(window, option, 0))) << option;
    // Option value 1 checks the radio for value 1, even though the radios are disabled.
    EXPECT_EQ(SendMessageA(PageRadio(window, RO_SEARCH, 1), BM_GETCHECK, 0, 0), BST_CHECKED);

    // A new game's rules reach the open window.
    game.rules.presetNumber = RULE_PRESET_CUSTOM;
    game.rules.options[RO_SEARCH] = 0;
    // Sent, not posted, so the window has handled it before the texts are read. The custom number
    // has a name of its own in place of a preset's.
    SendMessageA(window, UM_CHILD_REBUILD, 0, 0);
    GetDlgItemTextA(window, RP_NAME, text, sizeof text);
    EXPECT_STREQ(text, "カスタム");
    EXPECT_EQ(SendMessageA(PageRadio(window, RO_SEARCH, 0), BM_GETCHECK, 0, 0), BST_CHECKED);

    SendMessageA(window, WM_COMMAND, MAKEWPARAM(RP_OK, BN_CLICKED), 0);
    SendMessageA(window, WM_CLOSE, 0, 0);
    PumpMessages(100);
    // OK and the close box each ask the owner to close the window and leave it standing, hence two
    // requests and a live window that the test destroys itself.
    EXPECT_EQ(owner.Count(UM_MAIN_CLOSE_RULE_WINDOW), 2);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
    DeleteIniFile();
}

} // namespace

namespace {

// The buffer starts empty, so a control without text gives an empty string. Longer text is cut at
// 127 bytes.
std::string ItemText(HWND dialog, int id)
{
    char text[128] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

TEST(MapSettingList, ShowsEachCountryReadOnlyAndOffersTheButtonsItWasAskedFor)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    // Puts every country out of play first, so the two set up below are the ones that differ.
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        game.countryTables.countries[c].control = CC_OUT_OF_PLAY;
    CountryRecord& blue = game.countryTables.countries[0];
    blue.control = CC_PERSON;
    blue.status = CS_ALIVE;
    blue.funds = 1234;
    blue.fundsCap = 50000;
    blue.anthem = 49;   // beyond the catalogue
    CountryRecord& red = game.countryTables.countries[1];
    red.control = CC_COMPUTER;
    red.status = CS_ELIMINATED;
    red.troopLimit = 77;
    // Two names make 0 and 1 the valid indexes, so blue's 49 has no name and its field must stay
    // blank.
    game.catalogue.anthemNames.assign(2, "国歌");
    // The first two flags are passed to the dialog and decide which extra buttons exist. The
    // answer is then a button that the row has, and the result must match it.
    const struct {
        bool cancel;
        bool change;
        int answer;   // the button pressed
        int expected;
    } cases[] = {{true, true, MSL_CHANGE, MSA_CHANGE_SETTINGS}, {true, false, MSL_CANCEL, MSA_CANCELLED},
                 {false, false, MSL_OK, MSA_ACCEPTED}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.answer);
        bool cancelThere = false;
        bool changeThere = false;
        // Starts as the opposite of what is expected, as redEnabled does, so a callback that never
        // ran would fail the test.
        bool rulesThere = true;
        std::string funds, control, redControl, redTroops, anthem;
        bool redEnabled = true;
        DialogDriver driver("マップ設定一覧", [&](HWND dialog) {
            // Everything is copied out while the dialog is open, since its controls are gone once
            // the call below returns.
            cancelThere = GetDlgItem(dialog, MSL_CANCEL) != nullptr;
            changeThere = GetDlgItem(dialog, MSL_CHANGE) != nullptr;
            rulesThere = GetDlgItem(dialog, MSL_RULES) != nullptr;
            funds = ItemText(dialog, MSL_FIRST_FUNDS);
            control = ItemText(dialog, MSL_FIRST_CONTROL);
            anthem = ItemText(dialog, MSL_FIRST_BGM);
            // Each column's controls run by country index from its first id, so red, country 1, is
            // the first id plus 1.
            redControl = ItemText(dialog, MSL_FIRST_CONTROL + 1);
            redTroops = ItemText(dialog, MSL_FIRST_TROOPS + 1);
            redEnabled = IsWindowEnabled(GetDlgItem(dialog, MSL_FIRST_NAME + 1)) != FALSE;
            ClickDialogButton(dialog, row.answer);
        });
        EXPECT_EQ(RunMapSettingListDialog(nullptr, game, row.cancel, row.change), row.expected);
        EXPECT_EQ(cancelThere, row.cancel);
        EXPECT_EQ(changeThere, row.change);
        EXPECT_FALSE(rulesThere);   // outside a campaign
        // The funds are padded to eight characters, here four spaces and 1234, and the cap follows
        // the slash unpadded.
        EXPECT_EQ(funds, "    1234/50000");
        EXPECT_EQ(control, "USER");
        EXPECT_EQ(anthem, "");
        // Red is still set to computer control, but its eliminated status takes precedence in this
        // field.
        EXPECT_EQ(redControl, "不参戦");
        EXPECT_EQ(redTroops, "77");   // a dead country's values still show, greyed
        EXPECT_FALSE(redEnabled);
    }
}

} // namespace

namespace {

TEST(MapSettingList, InACampaignShowsTheRulesAndVictoryConditionsReadOnly)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    // This flag is what brings in the rules button, which the test above finds absent outside a
    // campaign.
    game.campaign.state.inCampaign = 1;
    bool rulesShown = false;
    bool presetsLocked = false;
    bool victoryShown = false;
    bool victoryHasOneButton = false;
    // Opens the two child dialogs one after the other, waiting for each to vanish before the next
    // button on the list is pressed. The flags are set inside the ifs, so a child that never
    // appears fails the checks after the call.
    DialogDriver driver("マップ設定一覧", [&](HWND dialog) {
        ClickDialogButton(dialog, MSL_RULES);
        if (HWND rules = WaitFor("ルール確認")) {
            rulesShown = true;
            presetsLocked = !IsWindowEnabled(GetDlgItem(rules, RP_PRESET_LIST));
            ClickDialogButton(rules, RP_CANCEL);
            WaitFor("ルール確認", true);
        }
        ClickDialogButton(dialog, MSL_VICTORY);
        if (HWND victory = WaitFor("勝利条件確認")) {
            victoryShown = true;
            // Button 1000 is absent and 1001 is the one left, so the conditions can be closed but
            // not chosen.
            victoryHasOneButton = GetDlgItem(victory, 1000) == nullptr && GetDlgItem(victory, 1001) != nullptr;
            ClickDialogButton(victory, 1001);
            WaitFor("勝利条件確認", true);
        }
        ClickDialogButton(dialog, MSL_OK);
    });
    // Copied before the dialog runs; viewing the rules and leaving by cancel must not change a
    // byte of them.
    const RuleSetRecord rulesBefore = game.rules;
    EXPECT_EQ(RunMapSettingListDialog(nullptr, game, false, false), MSA_ACCEPTED);
    EXPECT_TRUE(rulesShown);
    EXPECT_TRUE(presetsLocked);
    EXPECT_TRUE(victoryShown);
    EXPECT_TRUE(victoryHasOneButton);
    EXPECT_EQ(std::memcmp(&game.rules, &rulesBefore, sizeof rulesBefore), 0);
}

} // namespace
