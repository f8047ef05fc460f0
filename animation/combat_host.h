// How a fight resolved by the rules is shown: the film inside an invisible modal host dialog, or the
// simplified 600 x 300 panel that counts the losses and closes by itself.
#pragma once
#include "combat_display.h"
#include "picture_dialog.h"
#include <string>
#include <vector>

class VRHCGame;

// Waits modally, unseen, while the fight windows play the film; the main window closes it when the
// film is over.
class VRHCCombatHostDialog : public qfCModalDialog {
public:
    VRHCCombatHostDialog(qfCWindow* owner, VRHCGame& game, const ClashViewFightRecord* sides);
    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    VRHCGame& game;
    const ClashViewFightRecord* sides;
};

// One number drawn into a member's box, or a destroyed mark (value -1), by the count.
struct SimplePanelCountEntry {
    int step;
    int side;
    int member;
    int value;
};

class VRHCSimpleCombatPanel : public VRHCPictureDialog {
public:
    static constexpr int WIDTH = 600;
    static constexpr int HEIGHT = 300;
    static constexpr int PANEL_BUTTON = 1000;

    // Reads the fight from the game's combat pair; disables the troop list until it is deleted.
    VRHCSimpleCombatPanel(qfCWindow* owner, VRHCGame& game);
    ~VRHCSimpleCombatPanel() override;
    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // The open panel, or null (for the tests, which watch it from the panel's own thread).
    static VRHCSimpleCombatPanel* Current();
    // What a side shows: its names, or question marks when the viewer may not see it.
    bool IsSideShown(int side) const { return shown[side]; }
    const std::string& TroopText(int side) const { return troopText[side]; }
    const std::string& WeaponText(int side) const { return weaponText[side]; }
    const std::string& TypeText(int side) const { return typeText[side]; }
    // Whether the count runs (some strength changed) and what it wrote so far.
    bool Counts() const { return counting; }
    const std::vector<SimplePanelCountEntry>& CountLog() const { return countLog; }

private:
    void DrawPanel();
    void DrawSide(int side);
    void CountStep();
    void Blink();
    void DrawPanelPart(int x, int y, int width, int height, int sourceX, int sourceY, bool keyed);
    void OnRightClick() override { End(0); }
    void StopTimers();

    VRHCGame& game;
    int viewer;
    bool holds[2] = {};
    bool shown[2] = {};
    bool critical[2] = {};
    std::string troopText[2];
    std::string weaponText[2];
    std::string typeText[2];
    int step = 0;
    int blink = 0;
    bool counting = false;
    bool closeTimerOn = false;
    bool countTimerOn = false;
    std::vector<SimplePanelCountEntry> countLog;
};

// The product's way to show a fight: the dialogs above, owned by the main window.
class VRHCCombatDisplay : public CombatDisplay {
public:
    VRHCCombatDisplay(VRHCGame& game, qfCWindow* owner) : game(game), owner(owner) {}
    void RunCombatHost(const ClashViewFightRecord* sides) override;
    void RunSimpleCombatPanel() override;

private:
    VRHCGame& game;
    qfCWindow* owner;
};
