// The environment settings as the dialog's controls: the volume mapping, each control stored under
// its own settings key, and what the simple mode and a remote match keep.
#include "environment_controls.h"
#include "settings.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

namespace {

// Searches the table for an exact key match and returns a reference into it. An unknown key throws
// instead of returning, so a misspelt key in a test case shows up as a failed test and not as a
// comparison with some other setting.
const SettingEntry& EntryOf(const char* key)
{
    for (size_t i = 0; i < environmentSettingCount; ++i)
        if (std::strcmp(environmentSettingTable[i].key, key) == 0)
            return environmentSettingTable[i];
    throw std::string("no setting ") + key;
}

// Reads the field through its byte offset in the struct, so one function serves the whole table.
// An SK_INT entry is four bytes wide and other kinds are one unsigned byte, widened here to
// int32_t so both can be compared alike.
int32_t ValueOf(const EnvironmentSettings& settings, const SettingEntry& entry)
{
    const auto* member = reinterpret_cast<const uint8_t*>(&settings) + entry.offset;
    int32_t value = 0;
    // The bytes are copied, not read through a cast int32_t pointer, which keeps clear of
    // alignment and aliasing rules.
    if (entry.kind == SK_INT)
        std::memcpy(&value, member, sizeof value);
    else
        value = *member;
    return value;
}

// The settings a first start reads: every key at its default.
EnvironmentSettings DefaultSettings()
{
    // The braces zero the struct first, so a field with no table entry starts at 0 and not at a
    // random value.
    EnvironmentSettings settings{};
    for (size_t i = 0; i < environmentSettingCount; ++i) {
        const SettingEntry& entry = environmentSettingTable[i];
        auto* member = reinterpret_cast<uint8_t*>(&settings) + entry.offset;
        // The width must match the one ValueOf reads. Copying a whole int into a one-byte field
        // would overwrite the fields behind it.
        if (entry.kind == SK_INT)
            std::memcpy(member, &entry.defaultValue, sizeof entry.defaultValue);
        else
            *member = static_cast<uint8_t>(entry.defaultValue);
    }
    return settings;
}

// The keys whose value differs between two settings.
std::string ChangedKeys(const EnvironmentSettings& before, const EnvironmentSettings& after)
{
    std::string keys;
    // The changed keys are joined by single spaces in table order, and equal settings give an
    // empty string. Comparing the result with one key therefore proves two things: that key
    // changed, and no other key in the table did. A field without a table entry goes unnoticed.
    for (size_t i = 0; i < environmentSettingCount; ++i)
        if (ValueOf(before, environmentSettingTable[i]) != ValueOf(after, environmentSettingTable[i]))
            keys += std::string(keys.empty() ? "" : " ") + environmentSettingTable[i].key;
    return keys;
}

} // namespace

TEST(EnvironmentVolume, TheLeftmostPositionIsSilenceAndEveryOtherPositionMapsBothWays)
{
    // From position 1 up the volume is position - 3000, so 1500 gives -1500 and 1 gives -2999.
    // Position 0 doesn't continue that line to -3000 but drops to -10000. Positions outside the
    // range act like the nearest end: -1 as 0, 3001 as 3000.
    const struct {
        int position;
        int32_t volume;
    } toVolume[] = {{0, -10000}, {1, -2999}, {1500, -1500}, {2999, -1}, {3000, 0}, {-1, -10000}, {3001, 0}};
    for (const auto& c : toVolume)
        EXPECT_EQ(VolumeFromPosition(c.position), c.volume) << c.position;
    // The way back adds 3000, so -2999 gives 1. Everything from -3000 down, such as -5000, lands
    // on position 0, and a volume above 0 stays at 3000.
    const struct {
        int32_t volume;
        int position;
    } toPosition[] = {{-10000, 0}, {-3000, 0}, {-2999, 1}, {-1500, 1500}, {0, 3000}, {1, 3000}, {-5000, 0}};
    for (const auto& c : toPosition)
        EXPECT_EQ(PositionFromVolume(c.volume), c.position) << c.volume;
    // ASSERT stops at the first position that doesn't survive the round trip, where EXPECT could
    // report thousands of them.
    for (int position = 1; position <= ENV_VOLUME_POSITIONS; ++position)
        ASSERT_EQ(PositionFromVolume(VolumeFromPosition(position)), position);
}

TEST(EnvironmentControls, EachControlIsStoredUnderItsOwnKey)
{
    // What the person does to a control, and the one key that changes with its new value.
    const struct {
        // The control the case operates; it also decides which radio group, if any, is cleared
        // first.
        int id;
        int value;
        const char* key;
        // The value expected under the key after saving. It must differ from that key's default,
        // because the test looks for a change. Volume rows hold the mapped value: slider position
        // 2000 is stored as 2000 - 3000 = -1000.
        int32_t stored;
    } cases[] = {
        {IDC_ENV_SHOW_FIGHT, 0, "ShowFight", 0},           {IDC_ENV_FIGHT_SUMMARY, 1, "FightOnReal", 0},
        {IDC_ENV_FIGHT_OWN, 1, "FightOfAll", 0},           {IDC_ENV_TROOP_NUMBER, 0, "MapOnTroopNum", 0},
        {IDC_ENV_BOMB_ANIMATION, 0, "MapOnBombAnim", 0},   {IDC_ENV_LABEL, 0, "MapOnLabel", 0},
        {IDC_ENV_LABEL_LARGE, 1, "MapOnLabelSize", 1},     {IDC_ENV_PLAY_BGM, 0, "PlayBGM", 0},
        {IDC_ENV_PLAY_SE, 0, "PlaySE", 0},                 {IDC_ENV_PLAY_CHIME, 0, "PlayChime", 0},
        {IDC_ENV_MUSIC_VOLUME, 2000, "WaveVolume", -1000}, {IDC_ENV_EFFECT_VOLUME, 0, "SeVolume", -10000},
        {IDC_ENV_SHOW_INCOME, 0, "ShowIncome", 0},         {IDC_ENV_SHOW_TURN_END, 0, "ShowTurnEnd", 0},
        {IDC_ENV_COMMAND_FIXED, 1, "TroopCommandFix", 1},  {IDC_ENV_WIN_LABEL, 0, "MapOnWinLabel", 0},
        {IDC_ENV_WIN_LABEL_LARGE, 1, "MapOnWinLabelSize", 1}, {IDC_ENV_MOVE_SOME, 1, "TroopMoveAnim", 1},
        {IDC_ENV_MOVE_NONE, 1, "TroopMoveAnim", 2},        {IDC_ENV_AUTO_SAVE, 1, "AutoSave", 1},
        {IDC_ENV_AUTO_SAVE_COUNTRY, 1, "AutoSaveCountry", 1}, {IDC_ENV_STAGE_NIGHT, 0, "StageNight", 0},
        {IDC_ENV_NETWORK_LOG, 1, "NetworkLog", 1},         {IDC_ENV_HEL, 1, "HEL", 1},
        {IDC_ENV_CUT_120, 1, "NetworkCutSecond", 120},     {IDC_ENV_CUT_300, 1, "NetworkCutSecond", 300},
        {IDC_ENV_WRITE_HISTORY, 1, "WriteHistory", 1},     {IDC_ENV_UNIT_PHOTO, 1, "ShowUnitIcon", 0},
        {IDC_ENV_SEL_ARMS, 1, "SelArms", 1},               {IDC_ENV_MONEY_ALARM_ON, 1, "PlayMoneyAlarm", 1},
        {IDC_ENV_MONEY_ALARM, 99999999, "MoneyAlarm", 99999999}, {IDC_ENV_ASK_INTERCEPT, 1, "AskIntercept", 1},
        {IDC_ENV_SHOW_BUILD, 0, "ShowBuildDialog", 0},     {IDC_ENV_SHOW_SWERVE, 0, "ShowSwerve", 0},
        {IDC_ENV_MOVING_FIGHT, 0, "MovingFight", 0},       {IDC_ENV_SUPPLY_LINE, 0, "SupplyLine", 0},
        {IDC_ENV_LEVEL_EFFECT, 0, "LevelEffect", 0},       {IDC_ENV_PANEL_FLOATING, 1, "FixedInfoPanel", 0},
        {IDC_ENV_PANEL_RIGHT, 1, "LeftInfoPanel", 0},      {IDC_ENV_QUICK_TROOP, 0, "ShowQuickTroop", 0},
        {IDC_ENV_QUICK_LAND, 0, "ShowQuickLand", 0},       {IDC_ENV_QUICK_TIME, 999, "ShowTimeQuickInfo", 999},
        {IDC_ENV_ASK_SUPPLY, 1, "AskSupply", 1},
    };
    // The controls object is filled directly here, with no dialog to uncheck the neighbours of a
    // radio button, so the test needs the groups itself. A new radio button has to be added to its
    // group, or its case would save with two buttons checked.
    const std::vector<std::vector<int>> radioGroups = {
        {IDC_ENV_FIGHT_REAL, IDC_ENV_FIGHT_SUMMARY}, {IDC_ENV_FIGHT_OWN, IDC_ENV_FIGHT_ALL},
        {IDC_ENV_LABEL_SMALL, IDC_ENV_LABEL_LARGE}, {IDC_ENV_WIN_LABEL_SMALL, IDC_ENV_WIN_LABEL_LARGE},
        {IDC_ENV_UNIT_ICON, IDC_ENV_UNIT_PHOTO}, {IDC_ENV_COMMAND_FREE, IDC_ENV_COMMAND_FIXED},
        {IDC_ENV_MOVE_ALL, IDC_ENV_MOVE_SOME, IDC_ENV_MOVE_NONE}, {IDC_ENV_PANEL_FIXED, IDC_ENV_PANEL_FLOATING},
        {IDC_ENV_PANEL_LEFT, IDC_ENV_PANEL_RIGHT},
        {IDC_ENV_CUT_60, IDC_ENV_CUT_120, IDC_ENV_CUT_180, IDC_ENV_CUT_240, IDC_ENV_CUT_300}};
    const EnvironmentSettings before = DefaultSettings();
    for (const auto& c : cases) {
        // Each case loads afresh from the defaults, so the effect of one control can't leak into
        // the next case.
        EnvironmentControls controls = LoadEnvironmentControls(before, {});
        // A radio button checked by the person unchecks the other members of its group.
        for (const auto& group : radioGroups)
            if (std::find(group.begin(), group.end(), c.id) != group.end())
                for (int id : group)
                    controls[id] = 0;
        // This has to follow the clearing above, which also resets the chosen button itself.
        controls[c.id] = c.value;
        // Saving goes into a copy of the starting settings, so a setting that the save leaves
        // alone counts as unchanged.
        EnvironmentSettings after = before;
        SaveEnvironmentControls(controls, {}, after);
        EXPECT_EQ(ChangedKeys(before, after), c.key) << c.id;
        EXPECT_EQ(ValueOf(after, EntryOf(c.key)), c.stored) << c.id;
    }
    // Untouched, every setting comes back as it was.
    EnvironmentSettings after = before;
    // Loading and saving without a touch must be neutral; otherwise pressing OK in an unchanged
    // dialog would alter settings.
    SaveEnvironmentControls(LoadEnvironmentControls(before, {}), {}, after);
    EXPECT_EQ(ChangedKeys(before, after), "");
}

TEST(EnvironmentControls, ACutTimeOfNoButtonShowsNoneAndIsStoredAsSixty)
{
    const struct {
        int32_t stored;
        // The button id expected to be checked. With 0 no id in the loop below matches, so every
        // button is expected to be off.
        int checked;   // 0: none
        int32_t saved;
    } cases[] = {{60, IDC_ENV_CUT_60, 60}, {240, IDC_ENV_CUT_240, 240}, {300, IDC_ENV_CUT_300, 300},
                 {90, 0, 60}, {0, 0, 60}, {360, 0, 60}};
    for (const auto& c : cases) {
        EnvironmentSettings settings = DefaultSettings();
        settings.networkCutSecond = c.stored;
        const EnvironmentControls controls = LoadEnvironmentControls(settings, {});
        // Walks the buttons by id, which relies on the ids from IDC_ENV_CUT_60 to IDC_ENV_CUT_300
        // being consecutive.
        for (int id = IDC_ENV_CUT_60; id <= IDC_ENV_CUT_300; ++id)
            EXPECT_EQ(controls[id], id == c.checked ? 1 : 0) << c.stored << " " << id;
        // Saves into the same settings that still hold the odd value, so a stored 90 must be
        // overwritten with 60 and not merely left in place.
        SaveEnvironmentControls(controls, {}, settings);
        EXPECT_EQ(settings.networkCutSecond, c.saved) << c.stored;
    }
}

TEST(EnvironmentControls, TheSimpleModeAndARemoteMatchKeepTheirLockedSettings)
{
    // The values below are chosen to differ from what the locked controls would store. A network
    // log of 1 is shown as 0, and a cut time of 240 with no button checked would be saved as 60,
    // so a save that trusted a locked control would show up in ChangedKeys.
    EnvironmentSettings before = DefaultSettings();
    before.networkLog = 1;
    before.networkCutSecond = 240;
    before.selArms = 1;
    before.askIntercept = 1;
    before.showUnitIcon = 0;   // as the simple mode reads it
    before.supplyLine = 0;

    EnvironmentContext simple;
    simple.simpleMode = true;
    EnvironmentControls controls = LoadEnvironmentControls(before, simple);
    // Locked network controls show as off whatever is stored: the 240 button is 0 although the
    // setting is 240.
    for (int id : {IDC_ENV_NETWORK_LOG, IDC_ENV_CUT_60, IDC_ENV_CUT_240, IDC_ENV_CUT_300}) {
        EXPECT_EQ(controls[id], 0) << id;
        EXPECT_FALSE(controls.IsEnabled(id)) << id;
    }
    for (int id : {IDC_ENV_UNIT_ICON, IDC_ENV_UNIT_PHOTO, IDC_ENV_SUPPLY_LINE})
        EXPECT_FALSE(controls.IsEnabled(id)) << id;
    // The two contexts lock different controls: this one stays usable in the simple mode and is
    // locked in a remote match below.
    EXPECT_TRUE(controls.IsEnabled(IDC_ENV_SEL_ARMS));
    EnvironmentSettings after = before;
    // The save needs the same context as the load, since that is what tells it which settings to
    // keep.
    SaveEnvironmentControls(controls, simple, after);
    EXPECT_EQ(ChangedKeys(before, after), "");

    EnvironmentContext remote;
    remote.remoteMatch = true;
    controls = LoadEnvironmentControls(before, remote);
    for (int id : {IDC_ENV_SEL_ARMS, IDC_ENV_ASK_INTERCEPT}) {
        EXPECT_EQ(controls[id], 0) << id;
        EXPECT_FALSE(controls.IsEnabled(id)) << id;
    }
    // A remote match leaves the cut time alone, so the stored 240 still checks its button.
    EXPECT_EQ(controls[IDC_ENV_CUT_240], 1);
    EXPECT_TRUE(controls.IsEnabled(IDC_ENV_NETWORK_LOG));
    after = before;
    SaveEnvironmentControls(controls, remote, after);
    EXPECT_EQ(ChangedKeys(before, after), "");
}

TEST(EnvironmentControls, ASwitchDisablesItsFollowersButTheirStatesAreStillStored)
{
    EnvironmentSettings settings = DefaultSettings();
    settings.fightOnReal = 0;
    settings.fightOfAll = 0;
    EnvironmentControls controls = LoadEnvironmentControls(settings, {});
    // Each row names a switch and the id range that follows it, so the ids from first to last must
    // be consecutive. A single follower has the same id twice.
    const struct {
        int switchId;
        int first;
        int last;
    } groups[] = {{IDC_ENV_SHOW_FIGHT, IDC_ENV_FIGHT_REAL, IDC_ENV_FIGHT_ALL},
                  {IDC_ENV_LABEL, IDC_ENV_LABEL_SMALL, IDC_ENV_LABEL_LARGE},
                  {IDC_ENV_WIN_LABEL, IDC_ENV_WIN_LABEL_SMALL, IDC_ENV_WIN_LABEL_LARGE},
                  {IDC_ENV_AUTO_SAVE, IDC_ENV_AUTO_SAVE_COUNTRY, IDC_ENV_AUTO_SAVE_COUNTRY},
                  {IDC_ENV_MONEY_ALARM_ON, IDC_ENV_MONEY_ALARM, IDC_ENV_MONEY_ALARM}};
    for (const auto& g : groups) {
        // The order matters: ending with 0 leaves every switch off, and the checks after the loop
        // rely on that for showFight and for the greyed combat choices.
        for (int on : {1, 0}) {
            controls[g.switchId] = on;
            // Writing a value into the controls is followed by this explicit call, which brings
            // the enabled states in line with the switches.
            ApplyEnvironmentDependencies(controls);
            for (int id = g.first; id <= g.last; ++id)
                EXPECT_EQ(controls.IsEnabled(id), on == 1) << g.switchId << " " << id;
        }
    }
    // Loaded from fightOnReal = 0, this button stays checked although its switch has disabled it.
    EXPECT_EQ(controls[IDC_ENV_FIGHT_SUMMARY], 1);
    // Both fields are turned to the opposite of what the controls hold. If the save skipped
    // disabled followers they would stay 1, so the zeros below prove that they were written.
    settings.fightOnReal = 1;
    settings.fightOfAll = 1;
    SaveEnvironmentControls(controls, {}, settings);
    EXPECT_EQ(settings.showFight, 0);
    EXPECT_EQ(settings.fightOnReal, 0);
    EXPECT_EQ(settings.fightOfAll, 0);
}
