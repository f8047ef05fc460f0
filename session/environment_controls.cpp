// The environment settings dialog's controls as values: the setting each control shows, the volume
// mapping, and the rules of loading and saving.
#include "environment_controls.h"
#include <algorithm>

namespace {

struct CheckBinding {
    int id;
    uint8_t EnvironmentSettings::*member;
};

// Check boxes whose state is the setting itself, locked ones (simple mode, remote match) included.
const CheckBinding checks[] = {
    {IDC_ENV_SHOW_FIGHT, &EnvironmentSettings::showFight},
    {IDC_ENV_SHOW_INCOME, &EnvironmentSettings::showIncome},
    {IDC_ENV_SHOW_TURN_END, &EnvironmentSettings::showTurnEnd},
    {IDC_ENV_ASK_SUPPLY, &EnvironmentSettings::askSupply},
    {IDC_ENV_QUICK_TROOP, &EnvironmentSettings::showQuickTroop},
    {IDC_ENV_QUICK_LAND, &EnvironmentSettings::showQuickLand},
    {IDC_ENV_TROOP_NUMBER, &EnvironmentSettings::mapOnTroopNum},
    {IDC_ENV_BOMB_ANIMATION, &EnvironmentSettings::mapOnBombAnim},
    {IDC_ENV_LABEL, &EnvironmentSettings::mapOnLabel},
    {IDC_ENV_WIN_LABEL, &EnvironmentSettings::mapOnWinLabel},
    {IDC_ENV_STAGE_NIGHT, &EnvironmentSettings::stageNight},
    {IDC_ENV_MOVING_FIGHT, &EnvironmentSettings::movingFight},
    {IDC_ENV_SUPPLY_LINE, &EnvironmentSettings::supplyLine},
    {IDC_ENV_LEVEL_EFFECT, &EnvironmentSettings::levelEffect},
    {IDC_ENV_PLAY_BGM, &EnvironmentSettings::playBgm},
    {IDC_ENV_PLAY_SE, &EnvironmentSettings::playSe},
    {IDC_ENV_PLAY_CHIME, &EnvironmentSettings::playChime},
    {IDC_ENV_AUTO_SAVE, &EnvironmentSettings::autoSave},
    {IDC_ENV_AUTO_SAVE_COUNTRY, &EnvironmentSettings::autoSaveCountry},
    {IDC_ENV_WRITE_HISTORY, &EnvironmentSettings::writeHistory},
    {IDC_ENV_MONEY_ALARM_ON, &EnvironmentSettings::playMoneyAlarm},
    {IDC_ENV_SHOW_BUILD, &EnvironmentSettings::showBuildDialog},
    {IDC_ENV_SHOW_SWERVE, &EnvironmentSettings::showSwerve},
    {IDC_ENV_HEL, &EnvironmentSettings::emulationOnlyDirectDraw},
};

// The two settings a network game or a running mail game keeps as they are.
const CheckBinding remoteLockedChecks[] = {
    {IDC_ENV_SEL_ARMS, &EnvironmentSettings::selArms},
    {IDC_ENV_ASK_INTERCEPT, &EnvironmentSettings::askIntercept},
};

// A two-member group of a byte setting: the first member stands for firstValue, the other for its opposite.
struct PairBinding {
    int first;
    int second;
    // The setting value that checks the first member. It must be 0 or 1, since the second member
    // stands for the opposite. For the small label it is 0: setting 0 checks small, setting 1
    // checks large.
    uint8_t firstValue;
    uint8_t EnvironmentSettings::*member;
};

const PairBinding pairs[] = {
    {IDC_ENV_FIGHT_REAL, IDC_ENV_FIGHT_SUMMARY, 1, &EnvironmentSettings::fightOnReal},
    {IDC_ENV_FIGHT_OWN, IDC_ENV_FIGHT_ALL, 0, &EnvironmentSettings::fightOfAll},
    {IDC_ENV_LABEL_SMALL, IDC_ENV_LABEL_LARGE, 0, &EnvironmentSettings::mapOnLabelSize},
    {IDC_ENV_WIN_LABEL_SMALL, IDC_ENV_WIN_LABEL_LARGE, 0, &EnvironmentSettings::mapOnWinLabelSize},
    {IDC_ENV_UNIT_ICON, IDC_ENV_UNIT_PHOTO, 1, &EnvironmentSettings::showUnitIcon},
    {IDC_ENV_COMMAND_FREE, IDC_ENV_COMMAND_FIXED, 0, &EnvironmentSettings::troopCommandFix},
    {IDC_ENV_PANEL_FIXED, IDC_ENV_PANEL_FLOATING, 1, &EnvironmentSettings::fixedInfoPanel},
    {IDC_ENV_PANEL_LEFT, IDC_ENV_PANEL_RIGHT, 1, &EnvironmentSettings::leftInfoPanel},
};

// The position in the array is the stored troopMoveAnim value: 0, 1 or 2.
const int moveGroup[] = {IDC_ENV_MOVE_ALL, IDC_ENV_MOVE_SOME, IDC_ENV_MOVE_NONE};
// The index gives the time as 60 * (index + 1), so IDC_ENV_CUT_180 at index 2 is 180 seconds; the
// order must stay ascending.
const int cutGroup[] = {IDC_ENV_CUT_60, IDC_ENV_CUT_120, IDC_ENV_CUT_180, IDC_ENV_CUT_240, IDC_ENV_CUT_300};
constexpr int CUT_SECONDS_STEP = 60;

// The members of a group that follow their switch.
struct Dependency {
    int switchId;
    // first and last form an inclusive range of ids, so the followers of a switch must keep
    // consecutive numbers; a single follower has both equal.
    int first;
    int last;
};

// No switch here is itself a follower, so the order of the rows does not matter.
// IDC_ENV_FIGHT_REAL to IDC_ENV_FIGHT_ALL are the ids 1003 to 1006, both radio pairs at once.
const Dependency dependencies[] = {
    {IDC_ENV_SHOW_FIGHT, IDC_ENV_FIGHT_REAL, IDC_ENV_FIGHT_ALL},
    {IDC_ENV_LABEL, IDC_ENV_LABEL_SMALL, IDC_ENV_LABEL_LARGE},
    {IDC_ENV_WIN_LABEL, IDC_ENV_WIN_LABEL_SMALL, IDC_ENV_WIN_LABEL_LARGE},
    {IDC_ENV_AUTO_SAVE, IDC_ENV_AUTO_SAVE_COUNTRY, IDC_ENV_AUTO_SAVE_COUNTRY},
    {IDC_ENV_MONEY_ALARM_ON, IDC_ENV_MONEY_ALARM, IDC_ENV_MONEY_ALARM},
};

} // namespace

// Position 0 jumps to -10000, while the others lie evenly below full volume: 1 gives -2999, 1800
// gives -1200 and 3000 gives 0.
int32_t VolumeFromPosition(int position)
{
    position = std::clamp(position, 0, ENV_VOLUME_POSITIONS);
    return position == 0 ? ENV_SILENCE : position - ENV_VOLUME_POSITIONS;
}

// Undoes VolumeFromPosition: -1200 gives 1800, and a positive volume gives 3000. A stored -5000
// shows as position 0 and is therefore saved as -10000.
int PositionFromVolume(int32_t volume)
{
    // The slider shows what it can: a stored value outside its range sits at the nearer end.
    if (volume <= -ENV_VOLUME_POSITIONS)
        return 0;
    return std::min(volume + ENV_VOLUME_POSITIONS, ENV_VOLUME_POSITIONS);
}

void ApplyEnvironmentDependencies(EnvironmentControls& controls)
{
    // The state is set both ways, so a follower's earlier enabled state is overwritten. None of
    // the followers is among the controls that the context locks, so no lock is undone here.
    for (const Dependency& d : dependencies)
        for (int id = d.first; id <= d.last; ++id)
            controls.Enable(id, controls[d.switchId] != 0);
}

EnvironmentControls LoadEnvironmentControls(const EnvironmentSettings& settings, EnvironmentContext context)
{
    EnvironmentControls controls;
    controls.enabled.fill(true);
    for (const CheckBinding& c : checks)
        controls[c.id] = settings.*c.member == 1;
    for (const PairBinding& p : pairs) {
        // A stored byte other than 0 and 1 leaves both members unchecked, and saving then stores
        // the second member's value.
        controls[p.first] = settings.*p.member == p.firstValue;
        controls[p.second] = settings.*p.member == (p.firstValue ? 0 : 1);
    }
    for (int i = 0; i < 3; ++i)
        controls[moveGroup[i]] = settings.troopMoveAnim == i;
    // A time that matches no member leaves the group empty.
    for (int i = 0; i < 5; ++i)
        controls[cutGroup[i]] = settings.networkCutSecond == CUT_SECONDS_STEP * (i + 1);
    controls[IDC_ENV_NETWORK_LOG] = settings.networkLog == 1;
    controls[IDC_ENV_MUSIC_VOLUME] = PositionFromVolume(settings.waveVolume);
    controls[IDC_ENV_EFFECT_VOLUME] = PositionFromVolume(settings.seVolume);
    controls[IDC_ENV_QUICK_TIME] = std::clamp<int>(settings.showTimeQuickInfo, 0, ENV_QUICK_TIME_POSITIONS);
    controls[IDC_ENV_MONEY_ALARM] = settings.moneyAlarm;
    // In a remote match the two boxes stay unchecked whatever the settings hold, which is why
    // SaveEnvironmentControls must skip them.
    if (context.remoteMatch) {
        for (const CheckBinding& c : remoteLockedChecks)
            controls.Enable(c.id, false);
    } else {
        for (const CheckBinding& c : remoteLockedChecks)
            controls[c.id] = settings.*c.member == 1;
    }
    if (context.simpleMode) {
        for (int id : {IDC_ENV_UNIT_ICON, IDC_ENV_UNIT_PHOTO, IDC_ENV_SUPPLY_LINE})
            controls.Enable(id, false);
        for (int id : cutGroup) {
            // The group is cleared as well as locked, so it no longer tells the stored time;
            // saving skips it in the simple mode.
            controls[id] = 0;
            controls.Enable(id, false);
        }
        controls[IDC_ENV_NETWORK_LOG] = 0;
        controls.Enable(IDC_ENV_NETWORK_LOG, false);
    }
    ApplyEnvironmentDependencies(controls);
    return controls;
}

void SaveEnvironmentControls(const EnvironmentControls& controls, EnvironmentContext context,
                             EnvironmentSettings& settings)
{
    // The supply line's box, locked in the simple mode, was loaded with its setting, so storing it
    // here writes the same choice back.
    for (const CheckBinding& c : checks)
        settings.*c.member = controls[c.id] ? 1 : 0;
    // A group stores its checked member's value; with the first unchecked, the second's.
    for (const PairBinding& p : pairs)
        settings.*p.member = controls[p.first] ? p.firstValue : (p.firstValue ? 0 : 1);
    // With no member checked the result is 2, the same as for IDC_ENV_MOVE_NONE.
    settings.troopMoveAnim = controls[IDC_ENV_MOVE_ALL] ? 0 : controls[IDC_ENV_MOVE_SOME] ? 1 : 2;
    settings.waveVolume = VolumeFromPosition(controls[IDC_ENV_MUSIC_VOLUME]);
    settings.seVolume = VolumeFromPosition(controls[IDC_ENV_EFFECT_VOLUME]);
    settings.showTimeQuickInfo = std::clamp(controls[IDC_ENV_QUICK_TIME], 0, ENV_QUICK_TIME_POSITIONS);
    settings.moneyAlarm = controls[IDC_ENV_MONEY_ALARM];
    // The context must match the one the controls were loaded with: in a remote match these boxes
    // were left at 0, and storing them would clear both settings.
    if (!context.remoteMatch)
        for (const CheckBinding& c : remoteLockedChecks)
            settings.*c.member = controls[c.id] ? 1 : 0;
    if (!context.simpleMode) {
        settings.networkLog = controls[IDC_ENV_NETWORK_LOG] ? 1 : 0;
        // 60 is the starting value, so IDC_ENV_CUT_60 needs no test. A stored 90 shows an empty
        // group and is saved as 60.
        settings.networkCutSecond = CUT_SECONDS_STEP;
        for (int i = 1; i < 5; ++i)
            if (controls[cutGroup[i]])
                settings.networkCutSecond = CUT_SECONDS_STEP * (i + 1);
    }
}
