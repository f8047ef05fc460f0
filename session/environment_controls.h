// The environment settings dialog's controls as plain values: which control shows which Environment
// setting, the volume mapping of the two sliders, and the loading and saving rules (the simple mode, a
// running network or mail game), apart from any window.
#pragma once
#include "settings.h"
#include <array>
#include <cstdint>

enum EnvironmentControlId : int {
    IDC_ENV_OK = 1000,
    IDC_ENV_CANCEL = 1001,
    IDC_ENV_SHOW_FIGHT = 1002,
    IDC_ENV_FIGHT_REAL = 1003,
    IDC_ENV_FIGHT_SUMMARY = 1004,
    IDC_ENV_FIGHT_OWN = 1005,
    IDC_ENV_FIGHT_ALL = 1006,
    IDC_ENV_TROOP_NUMBER = 1007,
    IDC_ENV_BOMB_ANIMATION = 1008,
    IDC_ENV_LABEL = 1009,
    IDC_ENV_LABEL_SMALL = 1010,
    IDC_ENV_LABEL_LARGE = 1011,
    IDC_ENV_PLAY_BGM = 1012,
    IDC_ENV_PLAY_SE = 1013,
    IDC_ENV_PLAY_CHIME = 1014,
    IDC_ENV_SHOW_INCOME = 1015,
    IDC_ENV_SHOW_TURN_END = 1016,
    IDC_ENV_COMMAND_FREE = 1017,
    IDC_ENV_COMMAND_FIXED = 1018,
    IDC_ENV_WIN_LABEL = 1019,
    IDC_ENV_WIN_LABEL_SMALL = 1020,
    IDC_ENV_WIN_LABEL_LARGE = 1021,
    IDC_ENV_MOVE_ALL = 1022,
    IDC_ENV_MOVE_SOME = 1023,
    IDC_ENV_MOVE_NONE = 1024,
    IDC_ENV_MUSIC_VOLUME = 1025,
    IDC_ENV_EFFECT_VOLUME = 1026,
    IDC_ENV_STAGE_NIGHT = 1027,
    IDC_ENV_AUTO_SAVE = 1028,
    IDC_ENV_AUTO_SAVE_COUNTRY = 1029,
    IDC_ENV_SEL_ARMS = 1030,
    IDC_ENV_WRITE_HISTORY = 1034,
    IDC_ENV_MONEY_ALARM_ON = 1035,
    IDC_ENV_MONEY_ALARM = 1036,
    IDC_ENV_NETWORK_LOG = 1037,
    IDC_ENV_UNIT_ICON = 1038,
    IDC_ENV_UNIT_PHOTO = 1039,
    IDC_ENV_CUT_60 = 1040,
    IDC_ENV_CUT_120 = 1041,
    IDC_ENV_CUT_180 = 1042,
    IDC_ENV_CUT_240 = 1043,
    IDC_ENV_CUT_300 = 1044,
    IDC_ENV_HEL = 1045,
    IDC_ENV_SHOW_BUILD = 1046,
    IDC_ENV_SHOW_SWERVE = 1047,
    IDC_ENV_MOVING_FIGHT = 1048,
    IDC_ENV_COLOURS = 1049,
    IDC_ENV_ASK_INTERCEPT = 1050,
    IDC_ENV_SUPPLY_LINE = 1051,
    IDC_ENV_LEVEL_EFFECT = 1052,
    IDC_ENV_PANEL_FIXED = 1053,
    IDC_ENV_PANEL_FLOATING = 1054,
    IDC_ENV_PANEL_LEFT = 1055,
    IDC_ENV_PANEL_RIGHT = 1056,
    IDC_ENV_QUICK_TROOP = 1057,
    IDC_ENV_QUICK_LAND = 1058,
    IDC_ENV_QUICK_TIME = 1059,
    IDC_ENV_ASK_SUPPLY = 1060,
};

inline constexpr int ENV_FIRST_CONTROL = IDC_ENV_OK;
inline constexpr int ENV_LAST_CONTROL = IDC_ENV_ASK_SUPPLY;
inline constexpr int ENV_VOLUME_POSITIONS = 3000;
inline constexpr int ENV_QUICK_TIME_POSITIONS = 999;
inline constexpr int32_t ENV_SILENCE = -10000;
inline constexpr int ENV_MONEY_ALARM_DIGITS = 8;

// Slider position 0..3000 <-> volume in hundredths of a decibel: the leftmost position is silence.
int32_t VolumeFromPosition(int position);
int PositionFromVolume(int32_t volume);

// What decides which controls may change: the simple mode, and a network game or a running mail game.
struct EnvironmentContext {
    bool simpleMode = false;
    bool remoteMatch = false;
};

// The state of every control by id: a check or radio button 0/1, a slider's position, the edit's number.
struct EnvironmentControls {
    std::array<int, ENV_LAST_CONTROL - ENV_FIRST_CONTROL + 1> value{};
    std::array<bool, ENV_LAST_CONTROL - ENV_FIRST_CONTROL + 1> enabled{};

    int& operator[](int id) { return value[static_cast<size_t>(id - ENV_FIRST_CONTROL)]; }
    int operator[](int id) const { return value[static_cast<size_t>(id - ENV_FIRST_CONTROL)]; }
    bool IsEnabled(int id) const { return enabled[static_cast<size_t>(id - ENV_FIRST_CONTROL)]; }
    void Enable(int id, bool on) { enabled[static_cast<size_t>(id - ENV_FIRST_CONTROL)] = on; }
};

// The controls as the dialog opens on these settings, with their enabled states.
EnvironmentControls LoadEnvironmentControls(const EnvironmentSettings& settings, EnvironmentContext context);
// The dependent controls follow their switch (combat display, labels, auto-save, money alarm).
void ApplyEnvironmentDependencies(EnvironmentControls& controls);
// OK: the controls into the settings; what the context leaves locked keeps its value.
void SaveEnvironmentControls(const EnvironmentControls& controls, EnvironmentContext context,
                             EnvironmentSettings& settings);
