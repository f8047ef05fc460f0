// The Environment settings table and its reading and writing.
#include "settings.h"
#include "ini.h"

// One table ties each INI key to a member of EnvironmentSettings, and both the reader and the
// writer walk it, so a setting added here is loaded and stored without further code. An entry
// holds the key, the storage kind, the default, the member's byte offset and whether the setting
// belongs to normal mode only. ReadSettings and WriteSettings connect the table to the game object
// and pass its simpleMode, which must be decided before either is called. The restart flag and the
// phase notices stand apart from the table: the first is a file-level variable, the second are
// looked up in the INI section when asked for.
#define SETTING(key, kind, value, member, normalOnly) \
    {key, kind, value, offsetof(EnvironmentSettings, member), normalOnly}

// The kind has to match the member's real type, because access goes through raw bytes: SK_BOOL and
// SK_BYTE_INT touch one byte, SK_INT touches four. A wrong kind would overwrite neighbouring
// members or leave part of the value unset. The key is the stored name, so changing its spelling
// makes existing values fall back to the default.
const SettingEntry environmentSettingTable[] = {
    SETTING("ShowFight", SK_BOOL, 1, showFight, false),
    SETTING("FightOnReal", SK_BOOL, 1, fightOnReal, false),
    SETTING("FightOfAll", SK_BOOL, 1, fightOfAll, false),
    SETTING("MapOnTroopNum", SK_BOOL, 1, mapOnTroopNum, false),
    SETTING("MapOnBombAnim", SK_BOOL, 1, mapOnBombAnim, false),
    SETTING("MapOnLabel", SK_BOOL, 1, mapOnLabel, false),
    SETTING("MapOnLabelSize", SK_BOOL, 0, mapOnLabelSize, false),
    SETTING("PlayBGM", SK_BOOL, 1, playBgm, false),
    SETTING("PlaySE", SK_BOOL, 1, playSe, false),
    SETTING("PlayChime", SK_BOOL, 1, playChime, false),
    SETTING("WaveVolume", SK_INT, 0, waveVolume, false),
    SETTING("SeVolume", SK_INT, 0, seVolume, false),
    SETTING("ShowIncome", SK_BOOL, 1, showIncome, false),
    SETTING("ShowTurnEnd", SK_BOOL, 1, showTurnEnd, false),
    SETTING("TroopCommandFix", SK_BOOL, 0, troopCommandFix, false),
    SETTING("MapOnWinLabel", SK_BOOL, 1, mapOnWinLabel, false),
    SETTING("MapOnWinLabelSize", SK_BOOL, 0, mapOnWinLabelSize, false),
    SETTING("TroopMoveAnim", SK_INT, 0, troopMoveAnim, false),
    SETTING("AutoSave", SK_BOOL, 0, autoSave, false),
    SETTING("AutoSaveCountry", SK_BOOL, 0, autoSaveCountry, false),
    SETTING("MailVsHistory", SK_BOOL, 1, mailVsHistory, false),
    SETTING("StageNight", SK_BOOL, 1, stageNight, false),
    SETTING("NetworkLog", SK_BOOL, 0, networkLog, false),
    SETTING("NetworkChatBepp", SK_BOOL, 1, networkChatBeep, false),
    SETTING("HEL", SK_BOOL, 0, emulationOnlyDirectDraw, false),
    SETTING("NetworkCutSecond", SK_INT, 60, networkCutSecond, false),
    SETTING("HistoryOption", SK_INT, -1, historyOption, false),
    SETTING("TroopListOption", SK_INT, -1, troopListOption, false),
    SETTING("LandListOption", SK_INT, -1, landListOption, false),
    SETTING("WriteHistory", SK_BOOL, 0, writeHistory, false),
    SETTING("ShowUnitIcon", SK_BOOL, 1, showUnitIcon, true),
    SETTING("SelArms", SK_BOOL, 0, selArms, false),
    SETTING("SelArmsKind", SK_BYTE_INT, 3, selArmsKind, false),
    SETTING("PlayMoneyAlarm", SK_BOOL, 0, playMoneyAlarm, false),
    SETTING("MoneyAlarm", SK_INT, 0, moneyAlarm, false),
    SETTING("AskIntercept", SK_BOOL, 0, askIntercept, false),
    SETTING("ShowBuildDialog", SK_BOOL, 1, showBuildDialog, false),
    SETTING("ShowSwerve", SK_BOOL, 1, showSwerve, false),
    SETTING("MovingFight", SK_BOOL, 1, movingFight, false),
    SETTING("SupplyLine", SK_BOOL, 1, supplyLine, true),
    SETTING("LevelEffect", SK_BOOL, 1, levelEffect, false),
    SETTING("FixedInfoPanel", SK_BOOL, 1, fixedInfoPanel, false),
    SETTING("LeftInfoPanel", SK_BOOL, 1, leftInfoPanel, false),
    SETTING("ShowQuickTroop", SK_BOOL, 1, showQuickTroop, false),
    SETTING("ShowQuickLand", SK_BOOL, 1, showQuickLand, false),
    SETTING("ShowTimeQuickInfo", SK_INT, 50, showTimeQuickInfo, false),
    SETTING("AskSupply", SK_BOOL, 0, askSupply, false),
};

#undef SETTING

const size_t environmentSettingCount = sizeof environmentSettingTable / sizeof environmentSettingTable[0];

namespace {

// The offset counts bytes from the start of the structure, hence the cast to a byte pointer before
// adding it.
uint8_t* MemberOf(EnvironmentSettings& settings, const SettingEntry& entry)
{
    return reinterpret_cast<uint8_t*>(&settings) + entry.offset;
}

const uint8_t* MemberOf(const EnvironmentSettings& settings, const SettingEntry& entry)
{
    return reinterpret_cast<const uint8_t*>(&settings) + entry.offset;
}

} // namespace

// In simple mode a normal-only setting becomes 0 whatever the INI or the default says.
// ShowUnitIcon, for example, has default 1 but reads as 0 there.
void ReadEnvironmentSettings(EnvironmentSettings& settings, bool simpleMode)
{
    qfCIniEntry ini(INI_ENVIRONMENT, "");
    for (const SettingEntry& entry : environmentSettingTable) {
        uint8_t* member = MemberOf(settings, entry);
        if (entry.normalModeOnly && simpleMode) {
            *member = 0;
            continue;
        }
        ini.SetEnvironmentKey(entry.key);
        switch (entry.kind) {
        case SK_BOOL:
            *member = ini.ReadBool(entry.defaultValue != 0) ? 1 : 0;
            break;
        // Only the low eight bits are kept: a stored 3 stays 3, while 256 would become 0.
        case SK_BYTE_INT:
            *member = static_cast<uint8_t>(ini.ReadInt(entry.defaultValue));
            break;
        // The member must be a 32-bit integer; negative defaults such as -1 pass through
        // unchanged.
        case SK_INT:
            *reinterpret_cast<int32_t*>(member) = ini.ReadInt(entry.defaultValue);
            break;
        }
    }
}

// Normal-only settings are skipped in simple mode because reading forced their members to 0;
// writing that back would replace the choice stored for normal mode.
void WriteEnvironmentSettings(const EnvironmentSettings& settings, bool simpleMode)
{
    qfCIniEntry ini(INI_ENVIRONMENT, "");
    for (const SettingEntry& entry : environmentSettingTable) {
        if (entry.normalModeOnly && simpleMode)
            continue;
        const uint8_t* member = MemberOf(settings, entry);
        ini.SetEnvironmentKey(entry.key);
        switch (entry.kind) {
        case SK_BOOL:
            ini.WriteBool(*member != 0);
            break;
        case SK_BYTE_INT:
            ini.WriteInt(*member);
            break;
        case SK_INT:
            ini.WriteInt(*reinterpret_cast<const int32_t*>(member));
            break;
        }
    }
}

// ---- the game object's side ----

#include "game.h"

namespace {

// Survives the game object: qfCApp::Run reads it after the object is gone to start the program again.
volatile bool restartRequested = false;

// The position in this array is the phase number, so the order must follow the phases: phase 5
// reads "FaseAction".
const char* const phaseNoticeKeys[] = {"FaseStart", "FaseMissile", "FaseIncome", "FaseSupply",
                                       "FaseFill",  "FaseAction",  "FaseProduct"};

} // namespace

void VRHCGame::RequestRestart()
{
    restartRequested = true;
}

bool VRHCGame::IsRestartRequested()
{
    return restartRequested;
}

// Setup calls this early, so a request that led to the present start does not remain set and cause
// another one.
void ClearRestartRequest()
{
    restartRequested = false;
}

// Defaults to showing the notice: both a phase outside 0..6 and a missing key give true.
bool VRHCGame::IsPhaseNoticeOn(int phase)
{
    if (phase < 0 || phase >= static_cast<int>(sizeof phaseNoticeKeys / sizeof phaseNoticeKeys[0]))
        return true;
    return qfCIniEntry(INI_ENVIRONMENT, phaseNoticeKeys[phase]).ReadBool(true);
}

// settingsRead is raised only after the whole table has been read.
void ReadSettings(VRHCGame& game)
{
    ReadEnvironmentSettings(game.settings, game.program.simpleMode != 0);
    game.program.settingsRead = true;
}

void WriteSettings(const VRHCGame& game)
{
    WriteEnvironmentSettings(game.settings, game.program.simpleMode != 0);
}
