// VRHCWinInfoDialog: the victory conditions of the eight countries, one tab each. Modal it sets them
// before a game or only shows them; modeless ("WinInfo") it shows a running game's, read-only, and asks
// the main window to close it.
#pragma once
#include "command_page.h"
#include "country.h"
#include "dialog.h"

class VRHCGame;

#pragma pack(push, 1)
struct VictoryConditionRecord {
    VictoryConditionEntry entries[COUNTRY_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(VictoryConditionRecord) == 40);

inline constexpr UINT UM_MAIN_OPEN_WIN_INFO = 1219;
inline constexpr UINT UM_MAIN_CLOSE_WIN_INFO = 1220;
inline constexpr uint8_t VICTORY_ALL_CONDITIONS = 0x02;   // byte 3: every condition that is on must be met

enum WinInfoControl {
    WI_OK = 1000,
    WI_CANCEL = 1001,   // OK of the read-only view
    WI_GROUP = 1002,
    WI_BUILDING = 1003,
    WI_BUILDING_ALL = 1004,
    WI_BUILDING_ANY = 1005,
    WI_TROOP = 1006,
    WI_TROOP_ALL = 1007,
    WI_TROOP_ANY = 1008,
    WI_TRANSPORT = 1009,
    WI_TRANSPORT_SHARE = 1010,
    WI_TRANSPORT_LABEL = 1011,
    WI_TRANSPORT_UNIT = 1012,
    WI_COMBINE_ANY = 1013,
    WI_COMBINE_ALL = 1014,
    WI_TURN_OVER_LABEL = 1015,
    WI_TURN_OVER_GROUP = 1016,
    WI_WIN = 1017,
    WI_LOSE = 1018,
    WI_DRAW = 1019,
    WI_TABS = 1020,
    WI_PAGE = 1021,
};

// Whether country c can be given the condition: a target building it or its allies do not hold, an
// enemy with a target troop, a troop of its own to transport.
bool IsBuildingConditionAvailable(const VRHCGame& game, int c);
bool IsTroopConditionAvailable(const VRHCGame& game, int c);

// The default corner of a floating information window (the main window's client point (216, 0) with
// the info panel on the left, else (scroll-bar width, 0)) unless the name's saved corner says otherwise.
POINT FloatingWindowCorner(const VRHCGame& game, HWND mainWindow, const char* name);

class VRHCWinInfoDialog : public qfCModalOrModelessDialog {
public:
    VRHCWinInfoDialog(qfCWindow* parent, VRHCGame& game, int modeless, const VictoryConditionRecord& source,
                      int readOnly);

    int OnInitDialog() override;
    int UpdateData(bool save) override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    const VictoryConditionRecord& GetWorking() const { return working; }
    int GetSelectedCountry() const { return selected; }

    // Loads entry c into the page, storing the previous country's page first (refused: false).
    bool LoadPage(int c, int previous);
    // Stores the page into entry c; false (with its message) when the transport share is out of range.
    bool StorePage(int c);

private:
    void CloseView(int value);
    void DisablePage();
    void UpdateConditionControls(int checkId, bool available, std::initializer_list<int> followers);
    void UpdateBuildingControls();
    void UpdateTroopControls();
    void UpdateTransportControls();
    void UpdateCombinationControls();
    bool Checked(int id) const;
    void Check(int id, bool on);
    HWND Item(int id) const;

    VRHCGame& game;
    int readOnly;
    int selected = 0;
    VictoryConditionRecord working;
    VRHCCommandPage* page = nullptr;
};

// The modal form over the dialog's owner; true after OK, with the settings replaced.
bool RunWinInfoDialog(qfCWindow* parent, VRHCGame& game, VictoryConditionEntry (&settings)[COUNTRY_COUNT],
                      bool readOnly);
