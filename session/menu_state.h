// The menu bar's state as a pure function of what the game and the windows are doing: which items a
// popup greys, checks and renames when it opens, and what the View and Game popups are rebuilt from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int MENU_COUNTRIES = 8;

// What the menus read of the game and the windows at the moment a popup opens.
struct MenuSnapshot {
    bool simpleMode = false;
    bool gameRunning = false;
    bool mailGame = false;              // a mail game runs
    bool networkGame = false;
    bool networkHost = false;
    bool fight = false;
    bool atQuitPoint = true;
    bool canInterrupt = false;          // the game may be ended now
    bool interruptedMailStored = false;
    bool mailSlotFilesExist = false;    // "*.slt" in the mail-slot folder
    bool hasSavePath = false;
    int gameKind = 0;
    bool aiProgressOpen = false;
    bool stopRequested = false;
    bool aiWaitsForRelease = false;     // the computer player has stopped and waits
    bool delegated = false;
    bool localPhaseWaits = false;       // the person at this machine has the action or production phase
    bool actionPhase = false;
    bool commandUnderWay = false;
    bool groupUnderWay = false;
    bool readyAutoMove = false;
    // Rule options the menus read.
    bool ruleSearch = false;            // 3
    bool ruleLayeredSearch = false;     // 4
    bool ruleSupplyPhase = false;       // 7
    bool ruleProduction = false;        // 33
    bool ruleSupplyLine = false;        // 38 at 1
    // View settings.
    int viewScale = 1;
    uint8_t sightLayers = 0;
    uint8_t troopLayers = 0;
    bool hexFrame = false;
    bool borders = false;
    bool supplyLines = false;
    bool terrainLabels = false;
    bool winLabels = false;
    bool developer = false;             // DREAMS_COME
    int analysisMode = 0;
    // Commands whose window is open (their items are checked), and the chat window shown.
    std::vector<int> openWindows;
    bool chatShown = false;
    // Alliances: the turn, the local and the current country, each country's state.
    int turn = 0;
    int localCountry = 0;
    int currentCountry = 0;
    bool alive[MENU_COUNTRIES] = {};
    bool person[MENU_COUNTRIES] = {};
    uint8_t allianceMask[MENU_COUNTRIES] = {};          // bit b: allied with country b
    uint16_t lastChange[MENU_COUNTRIES] = {};           // per country
    uint16_t pairLastChange[MENU_COUNTRIES][MENU_COUNTRIES] = {};   // per pair, in a mail game

    bool Busy() const { return commandUnderWay || groupUnderWay; }
    bool ComputerThinking() const { return aiProgressOpen && !stopRequested; }
    bool IsOpen(int command) const;
    bool Allied(int a, int b) const;
};

// Which popup opened, told by its first item and its position in its parent.
enum MenuPopupKind {
    MPK_TROOP_LAYERS,
    MPK_SIGHT_LAYERS,
    MPK_MAIL,
    MPK_UNTOUCHED,   // alliance and auto-move submenus, the help popup, the analysis submenus
    MPK_FILE,
    MPK_INFO,
    MPK_SEARCH,
    MPK_WINDOW,
    MPK_VIEW,
    MPK_GAME,
};
MenuPopupKind IdentifyMenuPopup(int firstCommand, int position);

// The built-in popup menus appended to a rebuilt popup.
enum MenuSubmenu {
    MSM_NONE,
    MSM_SIGHT_LAYERS,
    MSM_TROOP_LAYERS,
    MSM_ANALYSIS,
    MSM_ALLIANCE_PROPOSAL,
    MSM_ALLIANCE_BREAK,
};

// One item's state, or one entry of a rebuilt popup. An item with position ≥ 0 is addressed by its
// position (the File popup's two submenus), otherwise by its command.
struct MenuEntry {
    enum Kind { ITEM, SEPARATOR, POPUP } kind = ITEM;
    int command = 0;
    int position = -1;
    std::string text;     // empty: the item keeps its text
    bool grey = false;
    bool checked = false;
    MenuSubmenu submenu = MSM_NONE;
};

// The state of a popup as it opens: its items' states, and for the View and Game popups what
// replaces everything after its first keepFirst items.
struct MenuPopupState {
    std::vector<MenuEntry> items;
    bool rebuild = false;
    int keepFirst = 0;
    std::vector<MenuEntry> appended;
};

MenuPopupState ComputeMenuPopupState(MenuPopupKind kind, const MenuSnapshot& snapshot);

// The layer popups: the six layers from very high altitude to under water, checked by the mask.
std::vector<MenuEntry> BuildLayerMenuEntries(bool sight, uint8_t mask);
// The analysis-map popup with its four submenus (the developer's), as a flat list: an entry of kind
// POPUP opens a submenu whose entries follow until the next POPUP or an entry with position -2.
std::vector<MenuEntry> BuildAnalysisMenuEntries(int mode);

// Alliances. The change rule passes when the pair's last change is 0 or at least five turns back.
bool PassesAllianceChangeRule(const MenuSnapshot& snapshot, int own, int other);
int CountAliveCountries(const MenuSnapshot& snapshot);
// Whether the Game popup's "同盟締結" / "同盟破棄" submenu is grey (for the local country).
bool IsAllianceProposalPopupGrey(const MenuSnapshot& snapshot);
bool IsAllianceBreakPopupGrey(const MenuSnapshot& snapshot);
// The eight items of a submenu (for the current country), in country order.
std::vector<MenuEntry> BuildAllianceMenuEntries(const MenuSnapshot& snapshot, bool proposal);
// The country an alliance command names; -1 for another command.
int AllianceProposalCountry(int command);
int AllianceBreakCountry(int command);

// The per-pair turn of the last alliance change, kept in the turn state's 128-byte area as 8 × 8 words.
uint16_t ReadPairAllianceTurn(const uint8_t (&area)[128], int a, int b);
void WritePairAllianceTurn(uint8_t (&area)[128], int a, int b, uint16_t turn);
