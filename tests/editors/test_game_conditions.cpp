// The game-conditions dialog: its alliance, pact and value rules, and the dialog driven like a user.
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "game_condition_dialog.h"
#include "game_condition_rules.h"
#include "gui_support.h"
#include "mail_slots.h"
#include "message_box.h"
#include "rule_option.h"
#include "setup_dialogs.h"
#include "temp_dir.h"
#include "text.h"
#include "two_countries.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The starting point of the alliance tests: each country's mask holds just its own bit, 0x01 for
// country 0 up to 0x80 for country 7. A country is thus always a member of its own group.
AllianceMasks Alone()
{
    AllianceMasks masks;
    for (int c = 0; c < 8; ++c)
        masks.mask[c] = static_cast<uint8_t>(1u << c);
    return masks;
}

TEST(AllianceRules, GroupsJoinLeaveAndNeverHoldEveryParticipant)
{
    AllianceMasks masks = Alone();
    // Both sides get the joined mask, 0x01 | 0x02 = 0x03; the masks of a group's members have to
    // stay equal.
    ApplyAllianceClick(masks, 0, 1, true, 4);
    EXPECT_EQ(masks.mask[0], 0x03);
    EXPECT_EQ(masks.mask[1], 0x03);
    ApplyAllianceClick(masks, 2, 1, true, 4);   // joins the whole group
    EXPECT_EQ(masks.mask[0], 0x07);
    EXPECT_EQ(masks.mask[2], 0x07);
    // Adding the last participant would leave no enemy: the lowest other member (0) leaves.
    ApplyAllianceClick(masks, 3, 2, true, 4);
    // Countries 2 and 3 were just joined and stay, which leaves 0 and 1 to choose from. Without
    // country 0 the group is 0x02 | 0x04 | 0x08 = 0x0E, and country 0 falls back to its own bit.
    EXPECT_EQ(masks.mask[0], 0x01);
    EXPECT_EQ(masks.mask[1], 0x0E);
    EXPECT_EQ(masks.mask[3], 0x0E);
    // Clearing a box takes that country out of the whole group.
    ApplyAllianceClick(masks, 3, 1, false, 4);
    // The click was on country 3's box for country 1, and it is country 1 that leaves: 0x0E
    // without 0x02 is 0x0C for the two that remain.
    EXPECT_EQ(masks.mask[1], 0x02);
    EXPECT_EQ(masks.mask[2], 0x0C);
    EXPECT_EQ(masks.mask[3], 0x0C);
}

TEST(AllianceRules, BreakingAFullAllianceAndPacts)
{
    AllianceMasks masks = Alone();
    // 0x16 is 0x02 + 0x04 + 0x10, so countries 1, 2 and 4 take part and all are allied. The
    // participants need not be numbered without gaps.
    masks.mask[1] = masks.mask[2] = masks.mask[4] = 0x16;
    BreakFullAlliance(masks, 0x16);   // the first participant (1) leaves
    EXPECT_EQ(masks.mask[1], 0x02);
    // The others stay together: 0x16 without 0x02 is 0x14.
    EXPECT_EQ(masks.mask[2], 0x14);
    AllianceMasks partial = Alone();
    // Countries 1 and 2 only; country 4 is still their enemy.
    partial.mask[1] = partial.mask[2] = 0x06;
    BreakFullAlliance(partial, 0x16);   // not every participant: unchanged
    EXPECT_EQ(partial.mask[1], 0x06);
    BreakFullAlliance(partial, 0x02);   // one participant: unchanged
    EXPECT_EQ(partial.mask[1], 0x06);

    EXPECT_FALSE(IsPactPossible(partial, 0x16, 1, 2));   // allied
    EXPECT_TRUE(IsPactPossible(partial, 0x16, 1, 4));
    // A country cannot have a pact with itself.
    EXPECT_FALSE(IsPactPossible(partial, 0x16, 1, 1));
    EXPECT_FALSE(IsPactPossible(partial, 0x16, 1, 0));   // 0 does not take part
}

// Countries 0 and 1 are set up afresh for each test, with values that pass every check. A test
// then changes one thing and looks for the message it causes.
class ConditionRulesTest : public testing::Test {
protected:
    void SetUp() override { SetUpTwoCountries(game()); }
    VRHCGame& game() { return fixture.game; }
    // Runs the value check over both countries; an empty text means that everything was accepted.
    std::string Check()
    {
        const int list[] = {0, 1};
        return ValidateConditionCountries(game(), list, 2);
    }
    FixtureGame fixture;
};

TEST_F(ConditionRulesTest, EachValueAtItsLimits)
{
    // The untouched values pass, so a message further down can only come from the change made
    // there.
    EXPECT_EQ(Check(), "");
    const int inUse = game().CountActiveTroops(0);
    // Each row changes one field of country 0 and names the start of the expected message. The
    // lambdas capture nothing, which lets them be stored as plain function pointers.
    const struct {
        const char* name;
        void (*change)(CountryRecord&);
        const char* message;   // the start of the message, empty when accepted
    } cases[] = {
        {"shares 99", [](CountryRecord& c) { c.compositionShares[2] = 19; }, "生産割合"},
        {"shares 101", [](CountryRecord& c) { c.compositionShares[2] = 21; }, "生産割合"},
        {"troop limit 999", [](CountryRecord& c) { c.troopLimit = 999; }, ""},
        {"troop limit 1000", [](CountryRecord& c) { c.troopLimit = 1000; }, "部隊数制限"},
        {"troop limit 0", [](CountryRecord& c) { c.troopLimit = 0; }, "部隊数制限"},
        {"funds cap equal to the funds", [](CountryRecord& c) { c.fundsCap = 1000; }, ""},
        {"funds cap below the funds", [](CountryRecord& c) { c.fundsCap = 999; }, "軍資金上限"},
        {"negative funds cap", [](CountryRecord& c) { c.fundsCap = -1; }, ""},   // compared unsigned
        {"allied with an absent country", [](CountryRecord& c) { c.allianceMask |= 0x80; }, "不参戦の陣営"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The whole record is saved and put back after the row, so one bad value cannot cause the
        // next row's message.
        const CountryRecord saved = game().countryTables.countries[0];
        row.change(game().countryTables.countries[0]);
        const std::string message = Check();
        if (row.message[0] == '\0')
            EXPECT_EQ(message, "");
        else
            EXPECT_EQ(message.rfind(row.message, 0), 0u) << message;
        game().countryTables.countries[0] = saved;
    }
    // Fewer troops allowed than the country has: named by its colour, with the count twice.
    if (inUse > 0) {
        // One below the number in use is the nearest refused limit. The condition above keeps
        // inUse - 1 from wrapping round to 65535 when the country has no troops.
        game().countryTables.countries[0].troopLimit = static_cast<uint16_t>(inUse - 1);
        const std::string expected = std::string("BLUEは初期部隊、増援部隊で") + std::to_string(inUse) + "部隊保有しています。" +
                                     std::to_string(inUse) + "以上の部隊数を設定してください。";
        EXPECT_EQ(Check(), expected);
        // A limit equal to the number in use is the lowest one accepted.
        game().countryTables.countries[0].troopLimit = static_cast<uint16_t>(inUse);
        EXPECT_EQ(Check(), "");
    }
    // The production limit counts only under its rule.
    game().countryTables.countries[1].productionLimit = 0;
    // With the rule off a limit of 0 is ignored; with it on the same 0 is refused and 1 is enough.
    // The value sits in country 1, so the check has to go on past country 0.
    game().rules.options[RO_PRODUCTION_LIMIT] = 0;
    EXPECT_EQ(Check(), "");
    game().rules.options[RO_PRODUCTION_LIMIT] = 1;
    EXPECT_EQ(Check(), "生産数制限には1～999までを指定してください。");
    game().countryTables.countries[1].productionLimit = 1;
    EXPECT_EQ(Check(), "");
}

TEST_F(ConditionRulesTest, EnemiesTurnsAndDayNight)
{
    EXPECT_EQ(CheckEnemyExists(game()), "");
    // With both masks at 0x03 each participant is allied with the other, and nobody is left to
    // fight.
    game().countryTables.countries[0].allianceMask = game().countryTables.countries[1].allianceMask = 0x03;
    EXPECT_EQ(CheckEnemyExists(game()), "敵対国が存在していません。");
    // The day and night length counts only when that rule is on: 0 passes in the second row and is
    // refused in the third. It may equal the turn limit, 30 of 30, but not exceed it.
    const struct {
        int turns;
        bool dayNight;
        int half;
        const char* message;
    } cases[] = {
        {0, false, 0, "ターン制限には1～999までを指定してください。"},
        {1, false, 0, ""},
        {30, true, 0, "昼夜ターン数を設定してください。"},
        {30, true, 1, ""},
        {30, true, 30, ""},
        {30, true, 31, "昼夜ターン数に最大ターン数以上の値が設定されています。"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CheckTurnLimits(row.turns, row.dayNight, row.half), row.message) << row.turns << " " << row.half;
}

// ---- the dialog, driven like a user ----

TEST_F(ConditionRulesTest, UserWeaponsBecomeCarriedWeapons)
{
    WeaponRecord tank = fixture.Weapon(FW_TANK);
    // Three records with the same data but different ids: the fixture's own tank, this user weapon
    // and the carried copy below.
    tank.id = 10005;
    fixture.AddWeapon(tank);
    tank.id = 5001;   // the same data already carried
    fixture.AddWeapon(tank);
    ProductionTypeRecord type{};
    type.SetWeapon(FW_TANK, true);
    // A carried id in the country's type from the start, to show that such entries are left alone.
    type.SetWeapon(7000, true);
    type.SetWeapon(10005, true);
    game().SetCountryProductionType(0, type);
    std::vector<int> carried;
    // Replaces user weapons in the country's production type by carried ones. Since 5001 already
    // holds the same data as 10005, that id is used again instead of a second copy being made.
    CollectUserWeapons(game(), 0, carried);
    const ProductionTypeRecord& after = *game().GetCountryProductionType(0);
    // Only the id that took a user weapon's place is reported; 7000 was in the type before and is
    // not listed.
    EXPECT_EQ(carried, std::vector<int>{5001});
    EXPECT_FALSE(after.HasWeapon(10005));
    EXPECT_TRUE(after.HasWeapon(5001));
    EXPECT_TRUE(after.HasWeapon(7000));   // already carried: kept as it is
    EXPECT_TRUE(after.HasWeapon(FW_TANK));
}

// Presses a button and returns once the dialog has handled it.
void Press(HWND window, int id)
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// OK, and cancel when OK was refused, so that a refusal fails the test instead of leaving it waiting.
void PressOkOrCancel(HWND window)
{
    Press(window, GC_OK);
    // Gives an accepted dialog time to close. If its window still exists after that, OK was
    // refused, and cancelling lets ShowModal return with a result that the test's expectation of 1
    // rejects.
    Sleep(200);
    if (IsWindow(window))
        ClickDialogButton(window, GC_CANCEL);
}

// Chooses a tab the way a click on it arrives: the selection changes, then the dialog is told.
void ChooseTab(HWND window, int tab)
{
    HWND tabs = GetDlgItem(window, GC_TABS);
    // TCM_SETCURSEL moves the selection without notifying the parent, so TCN_SELCHANGE has to
    // follow by hand.
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    NMHDR header{tabs, GC_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(window, WM_NOTIFY, GC_TABS, reinterpret_cast<LPARAM>(&header));
}

TEST_F(ConditionRulesTest, TwoParticipantsAreOfferedNoOutOfPlayEntry)
{
    MessageBoxScript::Begin(IDOK);
    for (int participants : {2, 3}) {
        if (participants == 3) {
            CountryRecord& third = game().countryTables.countries[2];
            third = game().countryTables.countries[1];
            // The copied record still has country 1's mask; the third country needs its own bit,
            // 0x04, to stand alone.
            third.allianceMask = 0x04;
        }
        VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
        HWND combo = nullptr;
        int entries = 0;
        // The driver is created before ShowModal, which does not return until the dialog closes.
        // It finds the dialog by its caption and runs these steps on it; results go out through
        // the captured variables and are checked afterwards.
        DialogDriver driver("マップ設定変更", [&](HWND window) {
            combo = GetDlgItem(window, GC_CONTROL);
            entries = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            ClickDialogButton(window, GC_CANCEL);
        });
        dialog.ShowModal();
        // With two participants neither can drop out without ending the match, so that entry is
        // missing and two choices remain. A third participant brings it back.
        EXPECT_EQ(entries, participants == 2 ? 2 : 3) << participants;
    }
    MessageBoxScript::End();
}

TEST_F(ConditionRulesTest, CancelRestoresTheCountriesAndOkWritesTheConditions)
{
    MessageBoxScript::Begin(IDOK);
    const CountryRecord before = game().countryTables.countries[0];
    {
        VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
        DialogDriver driver("マップ設定変更", [&](HWND window) {
            SetDlgItemTextA(window, GC_NAME, "変更後");
            HWND combo = GetDlgItem(window, GC_CONTROL);
            // With only two participants the list has no out-of-play entry in front, so index 1 is
            // the computer.
            SendMessageA(combo, CB_SETCURSEL, 1, 0);   // COMP
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CONTROL, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            ClickDialogButton(window, GC_CANCEL);
        });
        dialog.ShowModal();
        EXPECT_EQ(dialog.GetResult(), 0);
    }
    // The dialog writes some choices into the country while it is open, so Cancel has to put the
    // record back. Comparing all its bytes also catches fields the test did not touch.
    EXPECT_EQ(std::memcmp(&game().countryTables.countries[0], &before, sizeof before), 0);

    {
        VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
        DialogDriver driver("マップ設定変更", [&](HWND window) {
            SetDlgItemTextA(window, GC_NAME, "変更後");
            // Below the smallest turn limit of 1, to show that a refused OK leaves the dialog open
            // and usable for the second try.
            SetDlgItemTextA(window, GC_TURN_LIMIT, "0");
            Press(window, GC_OK);   // refused: the dialog stays
            SetDlgItemTextA(window, GC_TURN_LIMIT, "45");
            SetDlgItemTextA(window, GC_FUNDS, "2500");
            Press(window, GC_OK);
        });
        dialog.ShowModal();
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ターン制限には1～999までを指定してください。");
    EXPECT_EQ(boxes[0].caption, "注意");
    EXPECT_STREQ(game().countryTables.countries[0].name, "変更後");
    EXPECT_EQ(+game().countryTables.countries[0].funds, 2500u);
    // The starting funds follow the entered funds. The unary plus hands EXPECT_EQ a plain value,
    // as the macro takes its arguments by reference.
    EXPECT_EQ(+game().countryTables.countries[0].startingFunds, 2500u);
    EXPECT_EQ(+game().map.header.turnLimit, 45);
    MessageBoxScript::End();
}

TEST_F(ConditionRulesTest, FiveCountriesGiveTwoTabsAndABadTabIsNotLeft)
{
    MessageBoxScript::Begin(IDOK);
    // Copies of country 1, each reduced to its own bit (0x10 for country 4), so that no accidental
    // alliance arises.
    for (int c = 2; c < 5; ++c) {
        game().countryTables.countries[c] = game().countryTables.countries[1];
        game().countryTables.countries[c].allianceMask = static_cast<uint8_t>(1u << c);
    }
    game().countryTables.countries[0].compositionShares[0] = 10;   // sums to 80
    VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
    int tabs = 0;
    int shownAfter = -1;
    int shownAfterFix = -1;
    int firstOnSecond = -1;
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        HWND tab = GetDlgItem(window, GC_TABS);
        tabs = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
        ChooseTab(window, 1);
        // The first tab has shares that do not add up to 100, so the dialog must go back to tab 0
        // although the control had already moved to tab 1.
        shownAfter = dialog.GetShownTab();
        // Air back at 30 makes the sum 100 again, and the same tab change is now let through.
        SetDlgItemTextA(window, GC_AIR, "30");
        ChooseTab(window, 1);
        shownAfterFix = dialog.GetShownTab();
        firstOnSecond = dialog.PanelCountry(0);
        ClickDialogButton(window, GC_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(shownAfter, 0);
    EXPECT_EQ(shownAfterFix, 1);
    // A tab holds four countries, 0 to 3 on the first, so the second tab's first panel shows
    // country 4.
    EXPECT_EQ(firstOnSecond, 4);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "生産割合の設定で空陸海の合計が100になるよう設定してください。");
    MessageBoxScript::End();
}

} // namespace

// "不参戦" is refused with its notice for a country that has an ally, and taken for one without.
TEST_F(ConditionRulesTest, OutOfPlayIsRefusedForACountryWithAnAlly)
{
    MessageBoxScript::Begin(IDOK);
    for (bool allied : {true, false}) {
        SCOPED_TRACE(allied ? "allied" : "alone");
        // Both rounds begin from the same two countries, whatever masks the round before had set.
        SetUpTwoCountries(game());
        CountryRecord& third = game().countryTables.countries[2];
        third = game().countryTables.countries[1];
        // 0x05 joins countries 0 and 2 and leaves country 1 as the enemy; 0x04 is country 2 by
        // itself. The third participant is needed in both rounds, since with two the out-of-play
        // entry is not offered.
        third.allianceMask = static_cast<uint8_t>(allied ? 0x05 : 0x04);
        game().countryTables.countries[0].allianceMask = static_cast<uint8_t>(allied ? 0x05 : 0x01);
        const int controlBefore = game().countryTables.countries[0].control;
        ASSERT_NE(controlBefore, CC_OUT_OF_PLAY);
        MessageBoxScript::ClearTaken();
        VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
        int controlAfter = -1;
        int shownData = -1;
        DialogDriver driver("マップ設定変更", [&](HWND window) {
            HWND combo = GetDlgItem(window, GC_CONTROL);
            SendMessageA(combo, CB_SETCURSEL, 0, 0);   // 不参戦
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CONTROL, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            // Read while the dialog is open, because cancelling restores the old value.
            controlAfter = game().countryTables.countries[0].control;
            const LRESULT shown = SendMessageA(combo, CB_GETCURSEL, 0, 0);
            // The entry's data is compared, not its position: after a refusal the box must show
            // the real control again, not the choice that was turned down.
            shownData = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(shown), 0));
            ClickDialogButton(window, GC_CANCEL);
        });
        dialog.ShowModal();
        // If the driver never met the dialog, the values above would still be their initial ones
        // and mean nothing.
        ASSERT_TRUE(driver.FoundDialog());
        const auto boxes = MessageBoxScript::Taken();
        if (allied) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "同盟を結んでいる陣営は不参戦に設定できません。");
            EXPECT_EQ(controlAfter, controlBefore);
            EXPECT_NE(shownData, 0) << "the combo box still shows 不参戦";
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(controlAfter, CC_OUT_OF_PLAY);
        }
    }
    MessageBoxScript::End();
}

// A mail match needs two people: one person is refused with the notice and the dialog stays; with a
// second person OK is taken.
TEST_F(ConditionRulesTest, AMailMatchNeedsTwoPeople)
{
    MessageBoxScript::Begin(IDOK);
    game().countryTables.countries[0].control = CC_PERSON;
    game().countryTables.countries[1].control = CC_COMPUTER;
    VRHCGameConditionDialog dialog(nullptr, game(), GCK_MAIL);
    int controlOfSecond = -1;
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        // The name and the turn limit are valid, so the number of people is the only reason left
        // for a refusal.
        SetDlgItemTextA(window, GC_MATCH_NAME, "match");
        SetDlgItemTextA(window, GC_TURN_LIMIT, "30");
        Press(window, GC_OK);   // refused: the dialog stays
        HWND combo = GetDlgItem(window, GC_CONTROL + 1);
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        // The entry is looked up by its data, so the test does not depend on the order of the
        // list. Choosing it must make the second country's control CC_PERSON, which is checked
        // after the dialog closes.
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == 0x100)
                SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_CONTROL + 1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        controlOfSecond = game().countryTables.countries[1].control;
        PressOkOrCancel(window);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(controlOfSecond, CC_PERSON);
    EXPECT_EQ(dialog.GetResult(), 1);
    const auto boxes = MessageBoxScript::Taken();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "メール対戦では人間陣営が２つ以上必要です。");
    // A second box would mean that OK was refused again; its text is printed to show why.
    EXPECT_EQ(boxes.size(), 1u) << boxes.back().text;
    MessageBoxScript::End();
}

// A composition preset fills the three shares and locks them; "カスタム" opens them again.
TEST_F(ConditionRulesTest, APresetLocksTheSharesAndCustomFreesThem)
{
    MessageBoxScript::Begin(IDOK);
    CompositionPresetRecord made;
    made.name = "陸重視";
    made.number = 1;
    // The shares of a preset have to add up to 100 like entered ones: 20 + 70 + 10.
    made.airShare = 20;
    made.landShare = 70;
    made.seaShare = 10;
    game().catalogue.compositionPresets[1] = made;
    VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
    int presetNumber = -1;
    bool lockedByPreset = false;
    bool freedByCustom = false;
    int shares[3] = {-1, -1, -1};
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        HWND combo = GetDlgItem(window, GC_PRESET);
        auto choose = [&](int index) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GC_PRESET, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        };
        // True as soon as one share box accepts input. Negated, it therefore proves that all three
        // boxes are locked.
        auto anyEnabled = [&] {
            bool enabled = false;
            for (int id : {GC_AIR, GC_LAND, GC_SEA})
                enabled = enabled || IsWindowEnabled(GetDlgItem(window, id));
            return enabled;
        };
        if (SendMessageA(combo, CB_GETCOUNT, 0, 0) >= 2) {
            choose(1);
            // The number of the preset actually chosen is kept, so the shares are compared with
            // that record even if the list is in another order. It stays -1 when the list is too
            // short, and the lookup below then reports it.
            presetNumber = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, 1, 0));
            lockedByPreset = !anyEnabled();
            int i = 0;
            for (int id : {GC_AIR, GC_LAND, GC_SEA})
                shares[i++] = static_cast<int>(GetDlgItemInt(window, id, nullptr, FALSE));
            // The custom entry is also found by its data, as its position depends on how many
            // presets there are.
            for (LRESULT k = 0; k < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++k)
                if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(k), 0) == 200)
                    choose(static_cast<int>(k));
            freedByCustom = anyEnabled();
        }
        ClickDialogButton(window, GC_CANCEL);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    const CompositionPresetRecord* preset = game().FindCompositionPreset(presetNumber);
    ASSERT_NE(preset, nullptr) << "the fixture offers no composition preset";
    EXPECT_TRUE(lockedByPreset);
    EXPECT_EQ(shares[0], preset->airShare);
    EXPECT_EQ(shares[1], preset->landShare);
    EXPECT_EQ(shares[2], preset->seaShare);
    EXPECT_TRUE(freedByCustom);
    MessageBoxScript::End();
}

// A country's own production type, whose user entry the catalogue no longer holds, is offered under its
// own name and kept by OK.
TEST_F(ConditionRulesTest, TheCountrysOwnProductionTypeIsOfferedAndKept)
{
    MessageBoxScript::Begin(IDOK);
    // With the user's types gone, number 150 can be resolved only through the country's own copy
    // of the type.
    game().catalogue.userProductionTypes.clear();
    CountryRecord& country = game().countryTables.countries[0];
    country.productionType = 150;
    CopyTextField(game().countryTables.productionTypes[0].name, sizeof game().countryTables.productionTypes[0].name, "自作型");
    // Taken after the name is set, so the comparison at the end covers the name and the weapons
    // together.
    const ProductionTypeRecord before = game().countryTables.productionTypes[0];
    VRHCGameConditionDialog dialog(nullptr, game(), GCK_NEW_GAME);
    char shown[64] = "";
    DialogDriver driver("マップ設定変更", [&](HWND window) {
        // Read before OK is pressed, while the box still shows what the dialog offered when it
        // opened.
        GetDlgItemTextA(window, GC_PRODUCTION_TYPE, shown, sizeof shown);
        SetDlgItemTextA(window, GC_TURN_LIMIT, "30");
        PressOkOrCancel(window);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_STREQ(shown, "自作型");
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(+game().countryTables.countries[0].productionType, 150);
    EXPECT_EQ(std::memcmp(&game().countryTables.productionTypes[0], &before, sizeof before), 0);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    MessageBoxScript::End();
}

// A mail match's name is read by character (a trail byte like the one of "ソ" is no backslash), at
// most 12 bytes, and never the name of another slot's match.
TEST_F(ConditionRulesTest, AMailMatchNameIsCheckedByCharacterAndAgainstTheSlots)
{
    TempDir folder;
    OverrideProgramFolder(folder.Path());
    // The slot's folder has to exist in the temporary program folder before the slot is written
    // there.
    CreateDirectoryA(folder.File("mslot").c_str(), nullptr);
    MailSlotRecord used{};
    // Marks slot 4 as taken, so its match name counts when names are compared.
    used.inUse = 1;
    strcpy(used.matchName, "決戦");
    game().WriteMailSlot(4, used);
    // A second person, so the rule that a mail match needs two people does not refuse first.
    game().countryTables.countries[1].control = CC_PERSON;
    MessageBoxScript::Begin(IDOK);
    // In order: 13 letters, one byte over the limit; a forbidden character; the name held by slot
    // 4; and a valid name. In Shift-JIS both "ソ" and "表" end in the byte 0x5C, the code of the
    // backslash, so a check byte by byte would refuse the last name. It takes 4 * 2 + 2 = 10 bytes
    // and fits.
    struct Case {
        const char* name;
        const char* message;   // nullptr: accepted
    } cases[] = {
        {"abcdefghijklm", "ファイル名を指定してください。"},
        {"a;b", "ファイル名を指定してください。"},
        {"決戦", "他のスロットの対戦データとファイル名が重複しています。"},
        {"ソ連表示ab", nullptr},
    };
    for (const Case& c : cases) {
        VRHCGameConditionDialog dialog(nullptr, game(), GCK_MAIL);
        bool stayed = false;
        DialogDriver driver("マップ設定変更", [&](HWND window) {
            SetDlgItemTextA(window, GC_TURN_LIMIT, "45");
            SetDlgItemTextA(window, GC_MATCH_NAME, c.name);
            Press(window, GC_OK);
            // An accepted dialog is destroyed or at least hidden by now. One that stayed must be
            // cancelled, or ShowModal would not return.
            stayed = IsWindow(window) && IsWindowVisible(window);
            if (stayed)
                ClickDialogButton(window, GC_CANCEL);
        });
        dialog.ShowModal();
        ASSERT_TRUE(driver.FoundDialog()) << c.name;
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : MessageBoxScript::Taken())
            texts.push_back(box.text);
        // Emptied for each case, so a notice is counted only for the name that caused it.
        MessageBoxScript::ClearTaken();
        if (c.message) {
            // Comparing the whole list demands exactly one box with this text, so a second notice
            // fails the test too.
            EXPECT_EQ(texts, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(dialog.GetResult(), 0) << c.name;
        } else {
            EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts[0]);
            EXPECT_EQ(dialog.GetResult(), 1);
            EXPECT_EQ(dialog.GetMatchName(), c.name);
        }
    }
    MessageBoxScript::End();
    OverrideProgramFolder("");
}
