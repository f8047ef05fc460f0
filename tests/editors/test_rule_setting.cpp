// The rule option pages' dependencies and placement guards, and the rule setting dialog driven like a
// user, alone and from the game-conditions dialog.
#include "fixture_game.h"
#include "game.h"
#include "game_condition_dialog.h"
#include "gui_support.h"
#include "message_box.h"
#include "rule_option.h"
#include "rule_option_rules.h"
#include "rule_setting_dialog.h"
#include "setup_dialog_windows.h"
#include "troop.h"
#include "two_countries.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// Every option on and enabled, then the setup.
RuleOptionStates AllOn()
{
    RuleOptionStates states;
    for (int n = 0; n < RULE_OPTIONS; ++n) {
        states.SetRuleOptionValue(n, 1);
        states.EnableRuleOption(n, true);
    }
    return states;
}

// The state one option must have once the dependency has run: whether it can be chosen and the
// value it holds.
struct Expect {
    int option;
    bool enabled;
    int value;
};

// Each row starts with all options on, applies its setup, records the clicked value and then runs
// the dependency. The listed options must reach their expected state and the unlisted ones must
// keep theirs, so a new dependency that touches a further option fails here until its row names
// that option.
TEST(RuleOptionDependencies, EachTriggerWithEachValue)
{
    const struct {
        const char* name;
        int trigger;
        int value;
        std::vector<std::pair<int, int>> setup;   // option, value before the click
        std::vector<Expect> expected;
    } cases[] = {
        {"ZOC off", RO_ZOC, 0, {}, {{RO_ZOC_NEEDS_WEAPON, false, 0}}},
        {"ZOC on", RO_ZOC, 1, {}, {{RO_ZOC_NEEDS_WEAPON, true, 1}}},
        {"search off", RO_SEARCH, 0, {}, {{RO_LAYERED_SEARCH, false, 0}, {RO_CONCEALMENT, false, 0}}},
        {"housing on", RO_HOUSING, 1, {}, {{RO_PRODUCTION_NEXT_TO_CAPITAL, false, 0}, {RO_ANY_OWNER_BASING, false, 0}}},
        {"housing off, production on", RO_HOUSING, 0, {{RO_HOUSING, 0}},
         {{RO_PRODUCTION_NEXT_TO_CAPITAL, true, 1}, {RO_ANY_OWNER_BASING, true, 1}}},
        {"housing off, production off", RO_HOUSING, 0, {{RO_HOUSING, 0}, {RO_PRODUCTION, 0}},
         {{RO_PRODUCTION_NEXT_TO_CAPITAL, false, 0}, {RO_ANY_OWNER_BASING, true, 1}}},
        {"bombing off", RO_BOMBING, 0, {},
         {{RO_DESTROYED_BUILDING_OWNER, false, 0}, {RO_CAPITAL_DESTRUCTION, false, 0}, {RO_REINFORCE, false, 0}}},
        {"production off", RO_PRODUCTION, 0, {{RO_HOUSING, 0}},
         {{RO_PRODUCTION_DISTANCE, false, 0}, {RO_MARKET, false, 0}, {RO_PRODUCTION_COUNT, false, 0},
          {RO_PRODUCTION_LIMIT, false, 0}, {RO_PRODUCTION_NEXT_TO_CAPITAL, false, 0}, {RO_INITIAL_PRODUCTION, false, 0}}},
        {"production on without housing, with a production limit", RO_PRODUCTION, 1, {{RO_HOUSING, 0}},
         {{RO_PRODUCTION_DISTANCE, true, 1}, {RO_PRODUCTION_NEXT_TO_CAPITAL, true, 1}, {RO_INITIAL_PRODUCTION, true, 1}}},
        {"production on with housing", RO_PRODUCTION, 1, {}, {{RO_PRODUCTION_NEXT_TO_CAPITAL, false, 0}}},
        {"production on without a production limit", RO_PRODUCTION, 1, {{RO_HOUSING, 0}, {RO_PRODUCTION_LIMIT, 0}},
         {{RO_PRODUCTION_NEXT_TO_CAPITAL, true, 1}, {RO_INITIAL_PRODUCTION, false, 0}}},
        {"random phases off", RO_RANDOM_PHASE_ORDER, 0, {}, {{RO_CONSECUTIVE_ALLIED_PHASES, false, 0}}},
        {"production count off", RO_PRODUCTION_COUNT, 0, {}, {{RO_INITIAL_PRODUCTION, false, 0}}},
        {"production count on", RO_PRODUCTION_COUNT, 1, {}, {{RO_INITIAL_PRODUCTION, true, 1}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, since the dependency clears values that would otherwise leak
        // into the next row.
        RuleOptionStates states = AllOn();
        // The setup matters where a trigger looks at a second option. With housing going to 0,
        // production next to the capital comes out enabled at 1 while production is 1, but
        // disabled at 0 once the setup has put production to 0.
        for (const auto& [option, value] : row.setup)
            states.SetRuleOptionValue(option, value);
        // The trigger's own value is stored before the dependency is applied, because the rules
        // look at the state after the click.
        states.SetRuleOptionValue(row.trigger, row.value);
        // Taken after the setup and the click, so the comparison below sees only what the
        // dependency did and the trigger itself counts as unchanged.
        const RuleOptionStates before = states;
        ApplyRuleDependency(states, row.trigger, row.value);
        for (const Expect& e : row.expected) {
            EXPECT_EQ(states.enabled[e.option], e.enabled) << e.option;
            EXPECT_EQ(states.value[e.option], e.value) << e.option;
        }
        // Nothing else changes.
        for (int n = 0; n < RULE_OPTIONS; ++n) {
            bool named = false;
            for (const Expect& e : row.expected)
                named = named || e.option == n;
            if (!named) {
                EXPECT_EQ(states.enabled[n], before.enabled[n]) << n;
                EXPECT_EQ(states.value[n], before.value[n]) << n;
            }
        }
    }
    // Misfire counts as a trigger although it alters no value. The stored value stays 1 while 0 is
    // passed, so the comparison also shows that the call does not write the trigger's own value.
    RuleOptionStates misfire = AllOn();
    ApplyRuleDependency(misfire, RO_MISFIRE, 0);
    EXPECT_EQ(std::memcmp(misfire.value, AllOn().value, sizeof misfire.value), 0);
    EXPECT_TRUE(IsRuleDependencyTrigger(RO_MISFIRE));
    EXPECT_FALSE(IsRuleDependencyTrigger(RO_STACK));
}

// One record is shown three ways, editable, read-only and on the simple page, and the editable and
// simple states are then stored into copies of it to see which bytes change.
TEST(RuleOptionDependencies, ShowingAppliesOnlyTheListedValuesAndSavingWritesBits)
{
    RuleSetRecord rules{};
    rules.presetNumber = 5;
    std::memset(rules.options, 1, sizeof rules.options);
    // Production off beside initial production on is a combination the dependencies do not allow,
    // so showing the record as editable has to correct it.
    rules.options[RO_PRODUCTION] = 0;
    rules.options[RO_INITIAL_PRODUCTION] = 1;
    rules.options[RO_MERGE] = 7;   // anything but 1 shows as the first value
    rules.options[RULE_OPTION_WITHOUT_CONTROLS] = 9;
    RuleOptionStates states;
    // No game is passed, so troop placement cannot disable anything and only the dependencies act.
    ShowRuleOptions(states, rules, true, nullptr);
    EXPECT_EQ(states.value[RO_MERGE], 0);
    EXPECT_FALSE(states.enabled[RO_MARKET]);
    EXPECT_EQ(states.value[RO_MARKET], 0);
    EXPECT_FALSE(states.enabled[RO_INITIAL_PRODUCTION]);
    EXPECT_TRUE(states.enabled[RO_ZOC_NEEDS_WEAPON]);   // ZOC 1: the dependent keeps editable's enabling
    EXPECT_TRUE(states.enabled[RO_STACK]);

    // Storing writes over a copy, so whatever has no control must survive from the original: the 9
    // and the preset number stay, while merge goes from 7 through the shown 0 to a stored 0.
    RuleSetRecord saved = rules;
    StoreRuleOptions(states, saved);
    EXPECT_EQ(saved.options[RO_MERGE], 0);
    EXPECT_EQ(saved.options[RO_MARKET], 0);
    EXPECT_EQ(saved.options[RULE_OPTION_WITHOUT_CONTROLS], 9);
    EXPECT_EQ(saved.presetNumber, 5);

    // Read-only: every option disabled and no dependency clears a value.
    RuleOptionStates shown;
    ShowRuleOptions(shown, rules, false, nullptr);
    for (int n = 0; n < RULE_OPTIONS; ++n)
        EXPECT_FALSE(shown.enabled[n]) << n;
    // Production is 0 here too, yet the dependent keeps its 1: a read-only page shows the record
    // as it is.
    EXPECT_EQ(shown.value[RO_INITIAL_PRODUCTION], 1);

    // The simple page saves its six options only.
    RuleOptionStates simple(true);
    ShowRuleOptions(simple, rules, true, nullptr);
    simple.SetRuleOptionValue(RO_SEARCH, 0);
    RuleSetRecord simpleSaved = rules;
    StoreRuleOptions(simple, simpleSaved);
    EXPECT_EQ(simpleSaved.options[RO_SEARCH], 0);
    // On the full page the 7 was stored as 0. It stays 7 here because merge is not among the
    // options the simple page writes.
    EXPECT_EQ(simpleSaved.options[RO_MERGE], 7);
    EXPECT_EQ(simpleSaved.options[RO_PRODUCTION], 0);
}

// Gives each test a game of its own. The tests remove troops, alter presets and swap services in
// it, and googletest builds a new fixture object per test, so none of that reaches the next one.
class RuleDialogTest : public testing::Test {
protected:
    VRHCGame& game() { return fixture.game; }
    void RemoveTroops()
    {
        // Only the counts drop to 0; the troop records themselves are not cleared.
        for (TroopTable& table : game().troopTables.troops)
            table.count = 0;
    }
    // A stored troop: the first used troop of country 0, housed and off the map.
    void StoreFirstTroop()
    {
        // A slot may give null or an unused record, so both are skipped. The loop stops at the
        // first used troop, which leaves the others on the map.
        for (int slot = 0; slot < game().GetTroopCount(0); ++slot) {
            TroopRecord* troop = game().GetTroop(0, slot);
            if (troop && troop->IsUsed()) {
                troop->flags |= TF_HOUSED;
                return;
            }
        }
        // FAIL returns from this helper only, so the calling test goes on with the failure
        // recorded. It also needs a function that returns void.
        FAIL() << "no troop";
    }
    FixtureGame fixture;
};

// The rows share one game and build on each other: the second stores a troop while the rest stay
// on the map, and the third removes them all, the stored one included. Their order therefore
// matters.
TEST_F(RuleDialogTest, PlacementGuardsFollowTheTroops)
{
    RuleSetRecord rules{};
    rules.presetNumber = RULE_PRESET_CUSTOM;
    std::memset(rules.options, 1, sizeof rules.options);
    rules.options[RO_HOUSING] = 0;   // no dependency disables what the guards protect
    // The first row needs troops on the map from the start; without them its expectations would
    // describe another situation.
    ASSERT_FALSE(game().NoTroopsOnMap());
    const struct {
        const char* name;
        bool remove;
        bool store;
        bool stackEnabled;
        bool housingEnabled;
    } cases[] = {
        {"troops on the map", false, false, false, true},
        {"troops on the map, one stored", false, true, false, false},
        {"no troops", true, false, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.store)
            StoreFirstTroop();
        if (row.remove)
            RemoveTroops();
        RuleOptionStates states;
        // Passing the game is what brings the placement guards in. The states are fresh for each
        // row, so an option disabled by one row can be found enabled by the next.
        ShowRuleOptions(states, rules, true, &game());
        EXPECT_EQ(states.enabled[RO_STACK], row.stackEnabled);
        // These three follow stored troops and not troops in general: they stay enabled with
        // troops on the map and become disabled as soon as one is housed.
        for (int option : {RO_HOUSING, RO_PRODUCTION_NEXT_TO_CAPITAL, RO_ANY_OWNER_BASING})
            EXPECT_EQ(states.enabled[option], row.housingEnabled) << option;
        // An option that placement does not concern stays enabled in all three situations.
        EXPECT_TRUE(states.enabled[RO_ZOC]);
    }
}

// Waits on the driver's thread for a visible dialog with this caption; null after five seconds.
HWND WaitForDialog(const char* caption)
{
    for (int i = 0; i < 500; ++i) {
        // "#32770" is the window class Windows gives to dialog boxes, so another window with the
        // same caption is not taken for one.
        HWND dialog = FindWindowA("#32770", caption);
        // A dialog exists for a moment before it is shown, and clicking it then would come too
        // early.
        if (dialog && IsWindowVisible(dialog))
            return dialog;
        Sleep(10);
    }
    return nullptr;
}

// Polls for up to five seconds, 500 times 10 ms. Unlike WaitForDialog it ignores visibility, so a
// dialog that is hidden but not yet destroyed still counts as present.
bool WaitForDialogGone(const char* caption)
{
    for (int i = 0; i < 500; ++i) {
        if (!FindWindowA("#32770", caption))
            return true;
        Sleep(10);
    }
    return false;
}

// Finds the radio button for one value of an option without knowing which page holds it. The
// button's id is the option's base id plus 1 plus the value, so value 0 is base + 1 and value 1 is
// base + 2. Gives null when none of the four pages has it.
HWND Radio(HWND dialog, int option, int value)
{
    HWND page = nullptr;
    for (int p = 0; p < 4 && !page; ++p) {
        HWND candidate = GetDlgItem(dialog, RP_FIRST_PAGE + p);
        if (candidate && GetDlgItem(candidate, RuleOptionBaseId(option) + 1 + value))
            page = candidate;
    }
    return page ? GetDlgItem(page, RuleOptionBaseId(option) + 1 + value) : nullptr;
}

bool Checked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// CB_SETCURSEL does not send CBN_SELCHANGE, so the notification is sent by hand; without it the
// list would move but the dialog would not react as it does to a user.
void ChoosePreset(HWND dialog, int index)
{
    HWND list = GetDlgItem(dialog, RP_PRESET_LIST);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(RP_PRESET_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// List position 0 is the custom entry and preset n stands at n + 1. The driver goes from preset 1
// to custom, tries preset 4, which is refused, and then switches ZOC off on the custom rules.
TEST_F(RuleDialogTest, PresetsZeroToTwoAreReadOnlyAndCustomKeepsTheValues)
{
    MessageBoxScript::Begin(IDOK);
    game().GetRulePreset(1).name = "標準";
    // Presets 1 and 4 must differ in stacking, because that difference is what makes the later
    // switch forbidden while troops are on the map.
    game().GetRulePreset(1).rules.options[RO_STACK] = 1;
    game().GetRulePreset(4).rules.options[RO_STACK] = 0;
    RuleFileEntry entry;
    entry.rules = game().GetRulePreset(1).rules;
    entry.rules.presetNumber = 1;
    entry.rules.options[RO_ZOC] = 1;
    entry.rules.options[RO_ZOC_NEEDS_WEAPON] = 1;
    VRHCRuleSettingDialog dialog(nullptr, game(), entry, RDM_SET);
    // Each flag starts with the opposite of what is expected, so a driver that never reached the
    // dialog fails the test instead of passing it.
    bool zocEnabledOnPreset = true;
    bool zocEnabledOnCustom = false;
    bool stackEnabledOnCustom = true;
    int selectionAfterRefusal = -1;
    // The driver has to exist before ShowModal, which blocks until the dialog closes. It works
    // from its own thread and hands its findings back through the captured variables, which are
    // read only after ShowModal returns.
    DialogDriver driver("ルール設定", [&](HWND window) {
        zocEnabledOnPreset = IsWindowEnabled(Radio(window, RO_ZOC, 0)) != FALSE;
        ChoosePreset(window, 0);   // カスタム
        zocEnabledOnCustom = IsWindowEnabled(Radio(window, RO_ZOC, 0)) != FALSE;
        stackEnabledOnCustom = IsWindowEnabled(Radio(window, RO_STACK, 0)) != FALSE;
        ChoosePreset(window, 5);   // preset 4: another stacking rule while troops are on the map
        // Read right after the attempt: the list has to be back at 0, not at the 5 just chosen.
        selectionAfterRefusal = static_cast<int>(SendDlgItemMessageA(window, RP_PRESET_LIST, CB_GETCURSEL, 0, 0));
        SendMessageA(Radio(window, RO_ZOC, 0), BM_CLICK, 0, 0);
        Sleep(100);   // the page posts the click on to the dialog
        ClickDialogButton(window, RP_OK);
    });
    dialog.ShowModal();
    EXPECT_FALSE(zocEnabledOnPreset);
    EXPECT_TRUE(zocEnabledOnCustom);
    EXPECT_FALSE(stackEnabledOnCustom);   // troops stand on the map
    EXPECT_EQ(selectionAfterRefusal, 0);
    ASSERT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.GetEntry().rules.presetNumber, RULE_PRESET_CUSTOM);
    EXPECT_EQ(dialog.GetEntry().rules.options[RO_ZOC], 0);
    EXPECT_EQ(dialog.GetEntry().rules.options[RO_ZOC_NEEDS_WEAPON], 0);   // cleared with ZOC
    // The 1 comes from preset 1, was kept by the change to custom and was not replaced by preset
    // 4's 0.
    EXPECT_EQ(dialog.GetEntry().rules.options[RO_STACK], 1);
    const auto boxes = MessageBoxScript::Taken();
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "部隊が配置されているために、スタックありなしの変更はできません。");
    MessageBoxScript::End();
}

// The edit dialog is closed by its second OK, after a blank name has been turned down. The confirm
// dialog then opens on the unedited entry and is closed with cancel.
TEST_F(RuleDialogTest, EditRefusesABlankNameAndConfirmChangesNothing)
{
    MessageBoxScript::Begin(IDOK);
    RuleFileEntry entry = game().GetRulePreset(3);
    entry.rules.presetNumber = 3;
    VRHCRuleSettingDialog edit(nullptr, game(), entry, RDM_EDIT);
    DialogDriver driver("ルール編集", [&](HWND window) {
        SetDlgItemTextA(window, RP_NAME, "　 ");   // full-width and half-width blanks
        ClickDialogButton(window, RP_OK);
        // Leaves time for the first OK to be turned down before the blank name is replaced.
        Sleep(200);
        SetDlgItemTextA(window, RP_NAME, "私のルール  ");
        ClickDialogButton(window, RP_OK);
    });
    edit.ShowModal();
    ASSERT_EQ(edit.GetResult(), 1);
    // The two blanks typed after the name are gone from the result.
    EXPECT_EQ(edit.GetEntry().name, "私のルール");
    EXPECT_EQ(edit.GetEntry().rules.presetNumber, 3);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ルール名を設定してください。");

    // Again the opposite of the expected values, in case the driver does not run.
    bool okThere = false;
    bool listEnabled = true;
    VRHCRuleSettingDialog confirm(nullptr, game(), entry, RDM_CONFIRM);
    DialogDriver confirmDriver("ルール確認", [&](HWND window) {
        // The OK button exists in this mode as well, so it is the disabled preset list that is
        // checked to tell it from a mode that allows a choice.
        okThere = GetDlgItem(window, RP_OK) != nullptr;
        listEnabled = IsWindowEnabled(GetDlgItem(window, RP_PRESET_LIST)) != FALSE;
        ClickDialogButton(window, RP_CANCEL);
    });
    confirm.ShowModal();
    EXPECT_TRUE(okThere);
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(confirm.GetResult(), 0);
    MessageBoxScript::End();
}

TEST_F(RuleDialogTest, TheConditionsDialogsButtonsChangeTheGamesRulesAndVictoryConditions)
{
    MessageBoxScript::Begin(IDOK);
    SetUpTwoCountries(game());
    RemoveTroops();   // before the game: nothing placed yet
    game().map.header.turnLimit = 30;
    // Provides the rule and victory dialogs that the buttons open. The game holds only a pointer
    // to this local object, so it must live until the modal dialog is over, and the earlier
    // pointer is put back afterwards.
    EditorSetupDialogs setupDialogs;
    SetupDialogs* previous = game().services.setupDialogs;
    game().services.setupDialogs = &setupDialogs;
    game().rules.presetNumber = RULE_PRESET_CUSTOM;
    game().rules.options[RO_SEARCH] = 1;
    // Starts from a default entry, so the outcome checked at the end comes from the dialog.
    game().countryTables.countries[0].victory = VictoryConditionEntry{};
    bool ruleShown = false;
    bool victoryShown = false;
    VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        // The click must return while the rule dialog is still open, since this same driver has to
        // find and close that dialog.
        ClickDialogButton(window, GC_RULES);
        if (HWND rules = WaitForDialog("ルール設定")) {
            ruleShown = true;
            HWND tabs = GetDlgItem(rules, RP_TABS);
            SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
            // Selecting a tab with TCM_SETCURSEL sends no TCN_SELCHANGE, so the notification is
            // built and sent here to make the dialog change its page.
            NMHDR header{tabs, RP_TABS, static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageA(rules, WM_NOTIFY, RP_TABS, reinterpret_cast<LPARAM>(&header));
            SendMessageA(Radio(rules, RO_SEARCH, 0), BM_CLICK, 0, 0);
            Sleep(100);
            ClickDialogButton(rules, RP_OK);
            // A modal dialog keeps its owner disabled, so the next button is pressed only once
            // this one is gone.
            WaitForDialogGone("ルール設定");
        }
        ClickDialogButton(window, GC_VICTORY);
        if (HWND victory = WaitForDialog("勝利条件設定")) {
            victoryShown = true;
            HWND page = GetDlgItem(victory, 1021);
            SendMessageA(GetDlgItem(page, 1018), BM_CLICK, 0, 0);   // 敗北 at the turn limit
            Sleep(100);
            ClickDialogButton(victory, 1000);
            WaitForDialogGone("勝利条件設定");
        }
        ClickDialogButton(window, GC_OK);
        // If OK is refused the dialog stays open and ShowModal would not return. Cancel ends it
        // after the five-second wait, and the result check then fails instead of the test hanging.
        if (!WaitForDialogGone("マップ設定変更"))
            ClickDialogButton(window, GC_CANCEL);   // refused: the boxes say why
    });
    dialog.ShowModal();
    // Restored before the checks, since the fixture's game outlives the local dialogs object.
    game().services.setupDialogs = previous;
    EXPECT_TRUE(ruleShown);
    EXPECT_TRUE(victoryShown);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(game().rules.options[RO_SEARCH], 0);
    // Layered search depends on search, so switching search off in the nested dialog has to reach
    // the game's rules for both.
    EXPECT_EQ(game().rules.options[RO_LAYERED_SEARCH], 0);
    EXPECT_EQ(game().countryTables.countries[0].victory.turnLimitOutcome, 2);
    // No message is expected on this path, so any box that did appear is reported with its text.
    for (const auto& box : MessageBoxScript::Taken())
        ADD_FAILURE() << box.text;
    MessageBoxScript::End();
}

} // namespace
