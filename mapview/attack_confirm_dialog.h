// VRHCAttackConfirmDialog: one fight shown before it happens, both sides with their members, the
// armament each uses, the values behind the hit rates and the predicted losses. The person may choose
// the armament of one side, then accept or cancel; it edits the pair in place.
#pragma once
#include "combat_pair.h"
#include "picture_dialog.h"
#include <memory>

class VRHCGame;
class VRHCMoveRange;
struct TroopRecord;
struct WeaponRecord;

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
    // In a network game, ends the dialog with 0 once a fighting country has dropped out; true then.
    bool EndIfPeerGone();
    void DrawPanelPart(int x, int y, int width, int height, int sourceX, int sourceY, bool keyed);

    VRHCGame& game;
    CombatPairRecord& pair;
    int moved;
    int mode;
    int choosingSide;
    uint8_t savedMapInput;
    int destroyed[2] = {};
    // Where each side's torpedoes run by sea, for a side with a torpedo armament; else null.
    std::unique_ptr<VRHCMoveRange> torpedo[2];
    // The side's country was a person's when the dialog opened.
    bool personSide[2] = {};
};

// The side may fire the armament slot at its opponent: loaded, in range, allowed for its role (a moved
// attacker only after-move armaments), no missile, a torpedo only where it runs to the opponent by sea
// within its range; a defender only at an attacker it sees. Without the side's torpedo overlay one is
// computed when a torpedo slot asks.
bool CanUseAttackSlot(const VRHCGame& game, const CombatPairRecord& pair, int side, int slot, int moved,
                      const VRHCMoveRange* torpedoReach = nullptr);

// The sea a side's torpedoes reach from its hex, budget its longest torpedo range (only after-move
// armaments for a moved attacker); null when it has none.
std::unique_ptr<VRHCMoveRange> BuildTorpedoOverlay(const VRHCGame& game, const CombatPairRecord& pair, int side,
                                                   int moved);

// The defender as the attacker's first strike leaves it for the estimate of its answer, by the members
// predicted destroyed: all gone when they reach its strength steps; a one-member unit keeps the share of
// its full strength; otherwise only the first share of its members remain.
void ReduceMembersForFirstStrike(TroopRecord& troop, const WeaponRecord& weapon, int destroyed);

// In a network game: a fighting side's country has died, or was a person's (personSide) and is no
// longer, or its player's line is lost.
bool IsAttackPeerGone(const VRHCGame& game, const CombatPairRecord& pair, const bool personSide[2]);

// Runs the dialog modally on the calling thread; 1 accepted, 0 cancelled.
int RunAttackConfirmDialog(qfCWindow* parent, VRHCGame& game, CombatPairRecord& pair, int moved, int mode);
