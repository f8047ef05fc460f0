// VRHCGameConditionDialog: the conditions of a game before it starts (turn limit, day and night,
// building income, rules, victory) and, per participating country, its control, name, production
// type, funds, limits, anthem, stance, composition shares, alliances and pacts. It writes into the
// game directly; Cancel restores the countries from the copy taken at opening.
#pragma once
#include "country.h"
#include "dialog.h"
#include "game_condition_rules.h"
#include "net_setup_turns.h"
#include <string>
#include <vector>

class VRHCGame;
class VRHCMapThumbnail;
class VRHCMapBuildingSummary;
class VRHCNetReceiveThread;

// Control ids of the top area and of panel p (add p, or 8p + k for the alliance and pact boxes).
enum GameConditionControl {
    GC_MAP_NAME = 1000,
    GC_SIZE = 1001,
    GC_THUMBNAIL = 1002,
    GC_VIEW_IMAGE = 1003,
    GC_VIEW_BUILDINGS = 1004,
    GC_TURN_LIMIT = 1006,
    GC_DIFFICULTY = 1007,
    GC_SUMMARY = 1008,
    GC_GROUP = 1011,
    GC_CONTROL = 1115,
    GC_NAME = 1123,
    GC_PRODUCTION_TYPE = 1131,
    GC_FUNDS = 1139,
    GC_FUNDS_CAP = 1147,
    GC_TROOP_LIMIT = 1155,
    GC_PRODUCTION_LIMIT = 1163,
    GC_ANTHEM = 1171,
    GC_STANCE = 1179,
    GC_ALLIANCE = 1187,
    GC_PACT = 1259,
    GC_AIR = 1347,
    GC_LAND = 1355,
    GC_SEA = 1363,
    GC_PRESET = 1371,
    GC_TOTAL = 1379,
    GC_BGM = 1387,
    GC_OK = 1395,
    GC_CANCEL = 1396,
    GC_MATCH_NAME = 1398,
    GC_HISTORY_ON = 1400,
    GC_HISTORY_OFF = 1401,
    GC_COMMENT = 1403,
    GC_RULES = 1404,
    GC_VICTORY = 1405,
    GC_STATUS = 1406,
    GC_DAY_ONLY = 1407,
    GC_NIGHT_ONLY = 1408,
    GC_DAY_NIGHT = 1409,
    GC_HALF_CYCLE = 1411,
    GC_START_DAY = 1412,
    GC_START_NIGHT = 1413,
    GC_INCOME_ON = 1416,
    GC_INCOME_OFF = 1417,
    GC_TABS = 1418,
};

class VRHCGameConditionDialog : public qfCModalDialog {
public:
    VRHCGameConditionDialog(qfCWindow* parent, VRHCGame& game, int kind);
    ~VRHCGameConditionDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    const std::string& GetMatchName() const { return matchName; }
    // The country shown by panel p of the shown tab, -1 for none.
    int PanelCountry(int p) const;
    int GetShownTab() const { return shownTab; }

    // What the buttons do, callable by the tests as a click would.
    bool Accept();
    void CancelDialog();
    bool SelectTab(int tab);
    // The once-a-second look at what the other participants sent (timer 1).
    void OnNetTimer();
    bool IsNetworkSession() const { return network; }
    const NetSetupState& GetNetSetup() const { return netSetup; }

private:
    bool WasEditable(int country) const;
    bool Participates(int country) const;
    uint8_t ParticipatingMask() const;
    int PanelOf(int country) const;
    void BuildTopArea();
    void BuildPanels();
    void UpdateDayNightControls();
    void RefreshPanels();
    void RefreshPanel(int p, bool enable = true);
    // The network branches (game_condition_network.cpp).
    void InitNetwork();
    void RefreshNetPanels();
    void RefreshNetPanel(int p, bool enable);
    void DisablePanelValues(int p);
    void UpdateNetAllianceEnables();
    bool IsTaken(int country) const;
    bool IsHostSetupTurn() const;
    void AssignNetworkSide(int c);
    bool AcceptNetwork();
    void SendWeaponPackage(const std::vector<int>& carried);
    void UpdateNetStatusText();
    void OnNetNotify(WPARAM code, LPARAM player);
    void OnNetDestroy();
    void SetMapLevelEnables(bool enable);
    VRHCNetReceiveThread* ReceiveThread() const;
    void TakeReceivedChoices(const VRHCNetReceiveThread& thread);
    void CommitMapHeader();
    std::vector<int> CollectCarriedWeapons(const std::vector<int>& countries);
    void UpdatePanelEnables(int p);
    void UpdateAllianceEnables();
    void UpdateRatioEdits(int p, bool enable);
    void UpdateRatioTotal(int p);
    void StorePanels();
    std::string ValidatePanels();
    void ShowAllianceBoxes();
    void OnControlChange(int p);
    void OnAllianceClick(int p, int k);
    void OnPactClick(int p, int k);
    void OnPresetChange(int p);
    void PlayAnthemPreview(int p);
    void StopAnthemPreview();
    void Warn(const std::string& text);
    HWND Item(int id) const { return GetDlgItem(handle, id); }
    int ReadNumber(int id) const;

    VRHCGame& game;
    int kind;
    bool fixed;
    std::string matchName;
    CountryRecord snapshot[COUNTRY_COUNT];
    int slots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int participantsAtOpening = 0;
    int shownTab = 0;
    bool updating = false;
    bool previewPlaying = false;
    AllianceMasks alliances;
    VRHCMapThumbnail* thumbnail = nullptr;
    VRHCMapBuildingSummary* summary = nullptr;
    bool network = false;
    NetSetupState netSetup;
    std::vector<ControlChoiceEntry> netChoices;
    uint32_t seenSetupChanges = 0;
    bool panelEnabled[4] = {};
};
