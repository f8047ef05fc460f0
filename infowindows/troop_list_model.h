// What the troop list and the destroyed-troop list show, apart from the windows: the columns and the
// display option, each row's texts and colours, the renumber choices, the disband question and its
// refusals, and the destroyed list's cells as the viewer may see them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;
struct LostTroopRecord;

inline constexpr int TROOP_LIST_COLUMNS = 10;
inline constexpr int TROOP_LIST_ALL_WIDTH = 724;
inline constexpr int TROOP_LIST_ROW_HEIGHT = 18;
int TroopListColumnWidth(int column);          // 0 outside 0..9
const char* TroopListColumnLabel(int column);  // "" outside 0..9
// The option with the level column cleared without the experience rule and the fatigue column cleared
// without the fatigue rule.
uint32_t EffectiveTroopListOption(uint32_t option, bool experienceRule, bool fatigueRule);
uint32_t EffectiveTroopListOption(const VRHCGame& game, uint32_t option);
int TroopListVisibleWidth(uint32_t effectiveOption);

// Row colours as 0x00BBGGRR.
inline constexpr uint32_t TLC_BLACK = 0x000000;
inline constexpr uint32_t TLC_RED = 0x0000FF;
inline constexpr uint32_t TLC_ORANGE = 0x40A0FF;
inline constexpr uint32_t TLC_BLUE = 0xFF0000;
inline constexpr uint32_t TLC_GREY = 0x808080;
inline constexpr uint32_t TLC_LIGHT_GREY = 0xC8C8C8;

enum TroopListRowKind { TLR_OTHER, TLR_IN_PLAY, TLR_RESERVE };

struct TroopListCell {
    std::string text;
    uint32_t colour = TLC_BLACK;
};

// Column 3 holds the column number in text and the row number in second; column 1 shows the icon
// at (iconX, iconY) of the category sheet when hasIcon.
struct TroopListRow {
    TroopListRowKind kind = TLR_OTHER;
    TroopListCell cells[TROOP_LIST_COLUMNS];
    std::string positionRow;
    bool hasIcon = false;
    int iconX = 0;
    int iconY = 0;
};
TroopListRow ComposeTroopListRow(const VRHCGame& game, int country, int slot);
// A row of the campaign pool for the deployment window, icons in the campaign player's colours: an
// entry waiting in reserve is light grey when its type cannot be placed on this map, grey when it
// cannot be placed now (boarded), else black; a placed entry is a troop in play.
TroopListRow ComposePoolRow(const VRHCGame& game, int poolIndex);

// "部隊数" without a country (-1), else "部隊数 %3d/%3d" of the deployed troops and the slot count.
std::string TroopListCountLabel(const VRHCGame& game, int country);

// The renumber drop-down's numbers from the free numbers (ascending) and the troop's own number: the
// own number is put before the first free number above it and selected; selected is -1 when no free
// number lies above it.
struct RenumberChoices {
    std::vector<int> numbers;
    int selected = -1;
};
RenumberChoices BuildRenumberChoices(const std::vector<int>& freeNumbers, int ownNumber);

// What the disband button may do now: a refusal message, nothing, or a question.
struct DisbandStep {
    enum Kind { REFUSED, IGNORED, ASK } kind = IGNORED;
    const char* text = nullptr;   // the refusal or the question
};
struct DisbandSituation {
    bool autoMoveSetting = false;   // the auto-move setting is being made
    bool commandRunning = false;    // a troop command is being carried out
    int actingCountry = -1;
    int actingSlot = -1;
};
DisbandStep CheckTroopListDisband(const VRHCGame& game, int country, int slot, const DisbandSituation& situation);

// The destroyed-troop list: an entry is visible when used and seen by the viewpoint country; the
// troop number only of the viewpoint country's own losses.
struct DestroyedRowTexts {
    std::string turn, number, col, row, name;
};
DestroyedRowTexts ComposeDestroyedRow(const LostTroopRecord* entry, int shownCountry, int viewpoint);

// The country a list shows: in a network game or a running mail game the local player's; else the
// current country when it is 0..7 and a person plays it; else, when asked, the viewpoint country
// when it is 0..7; else -1.
int ChooseListCountry(const VRHCGame& game, bool viewpointFallback);
