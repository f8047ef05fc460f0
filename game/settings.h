// The Environment settings the game object holds: read once by Setup, written back by the destructor.
#pragma once
#include <cstddef>
#include <cstdint>

struct EnvironmentSettings {
    uint8_t showFight;
    uint8_t fightOnReal;
    uint8_t fightOfAll;
    uint8_t mapOnTroopNum;
    uint8_t mapOnBombAnim;
    uint8_t mapOnLabel;
    uint8_t mapOnLabelSize;
    uint8_t playBgm;
    uint8_t playSe;
    uint8_t playChime;
    int32_t waveVolume;          // DirectSound attenuation in 1/100 dB
    int32_t seVolume;
    uint8_t showIncome;
    uint8_t showTurnEnd;
    uint8_t troopCommandFix;
    uint8_t mapOnWinLabel;
    uint8_t mapOnWinLabelSize;
    int32_t troopMoveAnim;       // 0, 1 or 2: the higher, the fewer steps shown
    uint8_t autoSave;
    uint8_t autoSaveCountry;
    uint8_t mailVsHistory;
    uint8_t stageNight;
    uint8_t networkLog;
    uint8_t networkChatBeep;
    uint8_t emulationOnlyDirectDraw;
    int32_t networkCutSecond;
    int32_t historyOption;
    int32_t troopListOption;
    int32_t landListOption;
    uint8_t writeHistory;
    uint8_t showUnitIcon;        // normal mode only
    uint8_t selArms;
    uint8_t selArmsKind;
    uint8_t playMoneyAlarm;
    int32_t moneyAlarm;
    uint8_t askIntercept;
    uint8_t showBuildDialog;
    uint8_t showSwerve;
    uint8_t movingFight;
    uint8_t supplyLine;          // normal mode only
    uint8_t levelEffect;
    uint8_t fixedInfoPanel;
    uint8_t leftInfoPanel;
    uint8_t showQuickTroop;
    uint8_t showQuickLand;
    int32_t showTimeQuickInfo;   // hover delay in 10 ms
    uint8_t askSupply;
};

enum SettingKind : uint8_t {
    SK_BOOL,        // stored as 0/1; true only for a stored 1
    SK_INT,
    SK_BYTE_INT,    // an integer kept in a byte
};

struct SettingEntry {
    const char* key;
    SettingKind kind;
    int32_t defaultValue;
    size_t offset;              // of the member in EnvironmentSettings
    bool normalModeOnly;        // neither read nor written in simple mode; 0 there
};

// The settings in the order they are read and written back.
extern const SettingEntry environmentSettingTable[];
extern const size_t environmentSettingCount;

// Reads every setting of the table from section Environment, in table order.
void ReadEnvironmentSettings(EnvironmentSettings& settings, bool simpleMode);
// Writes them back in the same order.
void WriteEnvironmentSettings(const EnvironmentSettings& settings, bool simpleMode);

class VRHCGame;
// The game's settings, read by Setup in the game's mode; written back only by a game that read them.
void ReadSettings(VRHCGame& game);
void WriteSettings(const VRHCGame& game);
// Forgets a switch of mode asked for earlier (Setup starts with none).
void ClearRestartRequest();
