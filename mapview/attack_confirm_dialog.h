// VRHCAttackConfirmDialog: one fight shown before it happens, both sides with their members, the
// armament each uses, the values behind the hit rates and the predicted losses. The person may choose
// the armament of one side, then accept or cancel; it edits the pair in place.
#pragma once
#include "combatpair.h"
#include "picture_dialog.h"

class VRHCGame;

inline constexpr int ATTACK_PANEL_WIDTH = 600;
inline constexpr int ATTACK_PANEL_HEIGHT = 400;
inline constexpr int ATTACK_OK_BUTTON = 1000;
inline constexpr int ATTACK_CANCEL_BUTTON = 1001;
inline constexpr int ATTACK_WEAPON_BUTTON = 1002;   // + armament slot
inline constexpr int ATTACK_PROMPT = 1007;

class VRHCAttackConfirmDialog : public VRHCPictureDialog {
public:
    // mode 0 the map's attack, 1 an interception, 2 a delegated attack, 3 a counterattack (the defender chooses).
    VRHCAttackConfirmDialog(qfCWindow* parent, VRHCGame& game, CombatPairRecord& pair, int moved, int mode);
    ~VRHCAttackConfirmDialog() override;

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    bool CanUseSlot(int side, int slot) const;
    // The combined hit rate of a side as the value block shows it: 1..99 while it attacks at all.
    int ShownHitRate(int side) const;
    int GetPredictedLosses(int side) const { return destroyed[side]; }
    int GetChoosingSide() const { return choosingSide; }

private:
    void DrawPanel();
    void DrawSideValues(int side);
    void DrawPrediction(int side);
    void ChooseSlot(int slot);
    void OnRightClick() override { End(0); }

    VRHCGame& game;
    CombatPairRecord& pair;
    int moved;
    int mode;
    int choosingSide;
    uint8_t savedMapInput;
    int destroyed[2] = {};
};

// The side may fire the armament slot at its opponent: loaded, in range, allowed for its role (a moved
// attacker only after-move armaments), no missile; a defender only at an attacker it sees.
bool CanUseAttackSlot(const VRHCGame& game, const CombatPairRecord& pair, int side, int slot, int moved);

// Runs the dialog modally on the calling thread; 1 accepted, 0 cancelled.
int RunAttackConfirmDialog(qfCWindow* parent, VRHCGame& game, CombatPairRecord& pair, int moved, int mode);
