// The map window's command logic: a person's troop selection, route legs, the command chosen in the
// unit command window, its marks and questions, the target picks, and the execution through the one
// command entry of the rules. It talks to the windows only through MapCommandUi, so it runs in
// console tests with scripted answers.
#pragma once
#include "combat_pair.h"
#include "command_path.h"
#include "map_cell.h"
#include "references.h"
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;

// What a click on a marked hex means now.
enum MapCommandState {
    MS_NONE = 0,
    MS_ATTACK_TARGET = 1,
    MS_MERGE_PARTNER = 2,
    MS_SPLIT_HEX = 3,
    MS_FIRE_TARGET = 4,
    MS_BUILDING_FIRE_TARGET = 5,
    MS_DESTROY_TARGET = 6,
    MS_BRIDGE_FIRST = 7,
    MS_BRIDGE_SECOND = 8,
    MS_SUPPLIER = 9,
    MS_REPAIR_TARGET = 10,
    MS_REINFORCE_TARGET = 11,
    MS_ROUTE = 12,
    MS_COMMAND_WINDOW = 13,
    MS_AIRDROP_TARGET = 14,
    MS_AIRDROP_COMMAND = 15,
    MS_REARM_SOURCE = 16,
    MS_LAND_MINE = 17,
    MS_SEA_MINE = 18,
    MS_SELF_DESTRUCT_TARGET = 19,
};

// How a choice from the unit selection dialog or a weapon popup is used.
enum MapPickKind {
    PK_SELECT = 0,
    PK_GROUP = 1,
    PK_CARRIER = 2,
    PK_TARGET = 3,
    PK_FOLLOW_TARGET = 4,
    PK_REARM_SOURCE = 5,
    PK_SELF_DESTRUCT_TARGET = 6,
    PK_FIRE_SLOT = 7,
    PK_DESTROY_ARMAMENT = 8,
    PK_SELF_DESTRUCT_SLOT = 9,
};

// Entries of the unit selection dialog: low word a troop code or one of these kinds, high word its value.
inline constexpr int PICK_BUILDING = 200;     // high word: building index
inline constexpr int PICK_CAMP = 201;
inline constexpr int PICK_HEX = 250;          // high word: col | row << 8
inline constexpr int PICK_HEADER = 0x8000;    // high word: prompt 0..3
inline constexpr int32_t MakePickEntry(int kind, int value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(kind & 0xFFFF) | static_cast<uint32_t>(value & 0xFFFF) << 16);
}

// ---- the unit command window's buttons ----
inline constexpr int UNIT_COMMAND_CLIENT_WIDTH = 176;
inline constexpr int UNIT_COMMAND_CLIENT_HEIGHT = 216;
inline constexpr int END_ACTION_BUTTON = 1025;
inline constexpr int CANCEL_BUTTON = 1017;

struct CommandButtonPlace {
    int id;
    int face;              // cell of the skin picture (wide buttons: of the wide row)
    const char* tooltip;
    int code;              // the command a click sends
    int x;
    int y;
    bool wide;             // 72 x 24 instead of 24 x 24
    bool enabled;
};

// The enable mask of the window: after a move the after-move mask; a troop that may act the mask
// at the hex; otherwise only loading.
uint32_t GetCommandWindowMask(const VRHCGame& game, int country, int slot, int col, int row, bool moved,
                              bool afterMove);
// The shown buttons in creation order, placed and enabled from the mask and the rule options.
std::vector<CommandButtonPlace> LayoutCommandButtons(const VRHCGame& game, uint32_t mask);

// The country a person's click acts for: the country whose turn it is here. Never the command state's
// actor, which every command sets, the computer's and the replayed ones too.
int ClickingCountry(const VRHCGame& game);

// ---- the unit selection dialog's rows (mode: the pick kind 0..5) ----
int GetPickStatusWidth(const VRHCGame& game);
// The row may be chosen.
bool IsPickEntryEnabled(const VRHCGame& game, int mode, int32_t entry);
// The row's troop offers its cargo as a second list.
bool HasPickArrow(const VRHCGame& game, int mode, int32_t entry);
// The row troop's carried troops, in carrier mode without the acting troop itself.
std::vector<int32_t> ListCargoEntries(const VRHCGame& game, int mode, int32_t entry);

// ---- the seam to the windows ----
class MapCommandUi {
public:
    virtual ~MapCommandUi() = default;
    // A Yes/No question; true for Yes.
    virtual bool Ask(const std::string& text, const char* caption) = 0;
    virtual void Notify(const std::string& text, const char* caption) = 0;
    virtual void OpenCommandWindow(int col, int row, bool moved, bool airDrop) = 0;
    virtual void CloseCommandWindow() = 0;
    virtual void ShowCommandWindow(bool show) = 0;
    virtual void Redraw() = 0;
    // The unit selection dialog in mode 0..5; false without a choice.
    virtual bool PickEntry(int mode, const std::vector<int32_t>& first, const std::vector<int32_t>& second,
                           int32_t& chosen) = 0;
    // A popup of weapon slots; false without a choice.
    virtual bool PickSlot(int kind, const std::vector<int>& slots, int& chosen) = 0;
    // The attack confirmation dialog in mode 0; 1 accepted.
    virtual int RunAttackDialog(CombatPairRecord& pair, int moved) = 0;
    // The merge (code CMD_MERGE) or split dialog; true accepted with the member count.
    virtual bool RunMemberDialog(int code, HexPoint partner, int partnerSlot, int& members) = 0;
    // The armament change dialog; true accepted with the chosen pack.
    virtual bool RunRearmDialog(int& pack) = 0;
    // Carries the command out through the rules' one entry; the console tests record it.
    virtual const char* RunCommand(VRHCGame& game, const CommandRequest& request);
    virtual void CommandModeEntered() {}
    virtual void CommandModeLeft() {}
    virtual void GroupSelectionCancelled() {}
    virtual void ShowUnitInPanel(int, int) {}
    // The goal of the group's automatic move (the main window's 1203).
    virtual void PostFollowTarget(int, int32_t) {}
};

// A refusal of the rules, reported to the person.
inline constexpr const char* COMMAND_REFUSED_CAPTION = "報告";

class MapCommandLogic {
public:
    explicit MapCommandLogic(MapCommandUi& ui) : ui(ui) {}

    // ---- clicks of the action phase ----
    void OnActionClick(VRHCGame& game, int col, int row);
    // Selection of the person's troop: route planning starts (state 12).
    void SelectTroop(VRHCGame& game, int country, int slot);
    void BeginCommandForCurrentTroop(VRHCGame& game);
    bool PickTroopAt(VRHCGame& game, int col, int row, int32_t& chosen, bool group);
    bool PickAttackTarget(VRHCGame& game, int col, int row, int& code, int& slot);
    void PickAutoMoveTarget(VRHCGame& game, int col, int row);
    void ConfirmAutoMove(VRHCGame& game, int follow, int code, int slot);
    void OnPick(VRHCGame& game, int kind, int32_t entry);

    // ---- commands ----
    void DispatchCommand(VRHCGame& game, int code);
    void ExecuteCommand(VRHCGame& game, int code, int32_t target1, int32_t target2);
    void ExecuteMoveOnly(VRHCGame& game);
    void CancelCommandStep(VRHCGame& game);
    void CancelCommand(VRHCGame& game);
    void BeginFireWithSlot(VRHCGame& game, int slot);
    void BeginDestroyWithArmament(VRHCGame& game, int armament);
    void ChooseSelfDestructSlot(VRHCGame& game, int targetCode, int targetSlot);
    void RunRearm(VRHCGame& game, int sourceCode, int sourceSlot);
    void BeginBridge(VRHCGame& game);
    void BeginAirDrop(VRHCGame& game);

    // ---- target confirmations ----
    void ConfirmAttack(VRHCGame& game, int targetCode, int targetSlot);
    void ConfirmFire(VRHCGame& game, int col, int row);
    void ConfirmDestroy(VRHCGame& game, int col, int row);
    bool BeginBuildingLaunch(VRHCGame& game, int building);
    void LaunchFromBuilding(VRHCGame& game, int code, int col, int row);

    // Forgets every step of a command, as at the start of a game; the game's own command state is the
    // game's to reset.
    void Reset();

    bool IsActive() const { return active; }
    int GetState() const { return state; }
    HexPoint GetCommandHex() const { return commandHex; }
    bool IsAirDrop() const { return airDrop; }
    uint16_t GetPactCrossings() const { return pactCrossings; }
    int GetPickKind() const { return pickKind; }
    // The last refusal of the rules, or null.
    const char* GetLastRefusal() const { return lastRefusal; }

private:
    bool HasMoved(const VRHCGame& game) const;
    HexPoint TroopHex(const VRHCGame& game) const;
    bool Ask(VRHCGame& game, const std::string& text, const char* caption);
    void MarkHexes(VRHCGame& game, const std::vector<HexPoint>& hexes, int bits);
    void RouteClick(VRHCGame& game, int col, int row);
    bool ConfirmPactCrossings(VRHCGame& game, int col, int row);
    void OpenCommandWindowAt(VRHCGame& game, int col, int row);
    void LeaveCommandMode(VRHCGame& game);
    void TakeBackLastLeg(VRHCGame& game);
    // The unit selection dialog over one list; a choice is used as the kind says.
    void PickAndRoute(VRHCGame& game, int kind, int mode, const std::vector<int32_t>& first);
    void DispatchCapture(VRHCGame& game);
    void DispatchAttack(VRHCGame& game);
    void DispatchFire(VRHCGame& game);
    void DispatchDestroy(VRHCGame& game);
    void DispatchJam(VRHCGame& game);
    void DispatchHexList(VRHCGame& game, int code);
    void DispatchLoad(VRHCGame& game);
    void DispatchRearm(VRHCGame& game);
    void DispatchSupply(VRHCGame& game);
    void DispatchDisband(VRHCGame& game);
    void DispatchSelfDestruct(VRHCGame& game);
    void MarkTargetTroops(VRHCGame& game, const std::vector<TroopRef>& targets);

    MapCommandUi& ui;
    bool active = false;
    int state = MS_NONE;
    HexPoint commandHex{-1, -1};
    bool airDrop = false;
    HexPoint savedCommandHex{-1, -1};
    int fireWeapon = 0;
    int fireSlot = 0;
    int selfDestructCode = 0;
    int selfDestructSlot = 0;
    HexPoint bridgeFirst{-1, -1};
    uint16_t pactCrossings = 0;
    int pickKind = PK_SELECT;
    const char* lastRefusal = nullptr;
};
