// The map window's side of the command logic: the questions as message boxes, the unit command
// window, the weapon popups and the choice lists, and the handlers of the clicks and command messages.
#pragma once
#include "map_commands.h"
#include <windows.h>

class VRHCMapWindow;
class VRHCTroopCommandWindow;

class MapCommandController : public MapCommandUi {
public:
    explicit MapCommandController(VRHCMapWindow& map);
    ~MapCommandController() override;

    // Fills the map window's handler tables with the clicks and the command messages.
    void AddHandlers();
    MapCommandLogic& Logic() { return logic; }
    // Closes the unit command window and forgets the command, as a game's view starts or ends.
    void Reset();
    // The open unit command window, or null.
    HWND GetCommandWindow() const;

    bool Ask(const std::string& text, const char* caption) override;
    void Notify(const std::string& text, const char* caption) override;
    void OpenCommandWindow(int col, int row, bool moved, bool airDrop) override;
    void CloseCommandWindow() override;
    void ShowCommandWindow(bool show) override;
    void Redraw() override;
    bool PickEntry(int mode, const std::vector<int32_t>& first, const std::vector<int32_t>& second,
                   int32_t& chosen) override;
    bool PickSlot(int kind, const std::vector<int>& slots, int& chosen) override;
    int RunAttackDialog(CombatPairRecord& pair, int moved) override;
    bool RunMemberDialog(int code, HexPoint partner, int partnerSlot, int& members) override;
    bool RunRearmDialog(int& pack) override;
    void ShowUnitInPanel(int code, int slot) override;
    void CommandModeEntered() override;
    void CommandModeLeft() override;
    void GroupSelectionCancelled() override;
    void PostFollowTarget(int follow, int32_t entry) override;
    // The clicked hex's next troop (and the hex) in the information panel.
    void ShowClickInPanel(VRHCGame& game, HexPoint hex, bool commandActive);

private:
    int Box(const std::string& text, const char* caption, UINT style);

    VRHCMapWindow& map;
    MapCommandLogic logic{*this};
    HWND commandWindow = nullptr;
    TroopRef panelTroop{-1, -1, -1};   // the troop the panel was last asked to show
};
