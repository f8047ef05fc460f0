// What the steps of one engagement share: the fight's own state between its steps.
#pragma once
#include "combat_pair.h"
#include "fight_record.h"
#include "game.h"
#include <vector>

// A troop struck by the blast of an area armament, with its strengths after the blast.
struct BlastVictim {
    int16_t code;
    int16_t slot;
    int16_t membersAfter[COMBAT_MEMBERS];
    int16_t experienceBefore;
    int16_t experienceAfter;
    bool destroyed;
    bool handled;   // written back and, when destroyed, removed by the display
};

struct Engagement {
    int distance = 0;
    int targetLayer = 3;
    bool groundAttack = false;
    bool misfire = false;
    bool hiddenMisfire = false;
    bool blast = false;
    bool shown = false;
    int firstTargetCode = -1;
    int firstTargetSlot = -1;
    std::vector<BlastVictim> victims;
    // A boarded defender taken off its carrier while blast victims are removed.
    int carrierCode = -1;
    int carrierSlot = -1;
    int carrierEntry = -1;
};

// Names of the code drawing from the pool, as the draw log shows them.
namespace draw_caller {
inline constexpr const char* MISFIRE = "misfire";
inline constexpr const char* MISFIRE_DIRECTION = "misfire direction";
inline constexpr const char* CRITICAL[2] = {"critical 0", "critical 1"};
inline constexpr const char* SPREAD[2] = {"attacker hit rate", "defender hit rate"};
inline constexpr const char* SHOT[2] = {"attacker shot", "defender shot"};
inline constexpr const char* DAMAGE[2] = {"attacker damage", "defender damage"};
inline constexpr const char* BLAST_SPREAD = "blast hit rate";
inline constexpr const char* BLAST_SHOT = "blast shot";
inline constexpr const char* MINES = "mine removal";
} // namespace draw_caller

// Strikes every troop on the target layer around the target hex (the blast of an area armament).
void StrikeBlastVictims(VRHCGame& game, Engagement& fight);
// Steps 12 to 17: whether the fight is shown, the display and the write-back of the blast victims.
void ShowAndSettleFight(VRHCGame& game, Engagement& fight);
// The two records of the fight for the animation; hidden sides get the hidden country.
void FillFightRecords(const VRHCGame& game, const Engagement& fight, bool attackerSeen, bool defenderSeen,
                      FightSideRecord (&records)[2]);
// Hands the fight to the main window from the turn thread and waits until it is shown, the game is
// cleared or the thread is asked to stop.
void PlayFightFromTurnThread(VRHCGame& game, const FightSideRecord (&records)[2]);
// The same country or an ally: what a stray shot or a blast spares without friendly fire.
inline bool IsAlliedOrOwn(const VRHCGame& game, int a, int b)
{
    return a == b || game.IsAllied(a, b);
}
// A running mail match or a network game: its peers replay the fight and decide what they show themselves.
inline bool IsRemoteMatch(const VRHCGame& game)
{
    return (game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame();
}
// The troop (code, slot) is the one acting this command.
bool IsActingTroop(const VRHCGame& game, int code, int slot);
// Clears the troop's occupant entry on its layer when it holds it, then removes the troop.
void RemoveFromMap(VRHCGame& game, int code, int slot, bool keep);
