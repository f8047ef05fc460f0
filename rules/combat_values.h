// The numbers of a fight: hit and defence values, the armament a troop should use and how far it reaches.
// Troops are (code, slot) of the game passed: codes 0..7 are countries, 100..107 their missiles.
#pragma once
#include <vector>

class VRHCGame;
class VRHCMoveRange;
struct CombatPairRecord;

inline constexpr int BUILDING_TARGET_CODE = 250;   // a target code naming the building of a hex
inline constexpr int BUILDING_TARGET_CLASS = 3;

// Hit rates merge an attack value a, the opponent's defence b and a level bonus c into c + (100 - b) × a / 100,
// at most 99; a positive attack never merges to 0.
int CombineHitRate(int attack, int defence, int bonus);
// Rank × 5: the experience bonus of a troop's attacks (its defence gains rank × 3).
int GetTroopLevelBonus(const VRHCGame& game, int code, int slot);

// The attacker's hit value with the armament slot against the target. targetCol -1: no hex, so no ECM
// applies; otherwise a guided armament is lowered by the target's own ECM and the support around it.
// 0 when the troop cannot fight or the slot is empty; a positive rate never drops below 1.
int ComputeAttackValue(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow, int armament);
// The jamming the country's troops on the layer lend the troop (code 0..7) at the hex, in percent.
int ComputeEcmSupport(const VRHCGame& game, int code, int slot, int col, int row, int layer);
// The percent the attacker's other troops around the defender's hex take off its defence (rule option 21).
int ComputeEncirclement(const VRHCGame& game, int attackerCode, int attackerSlot, int defenderCode, int defenderSlot, int col, int row);
// The defender's defence against an attack of the class; col -1: without terrain and encirclement.
// Never below 1 when the weapon has any defence against the class.
int ComputeDefenceValue(const VRHCGame& game, int code, int slot, int col, int row, int attackerCode, int attackerSlot, int attackerClass);

// Attack count × power × capped attack value, the fallback ranking of the armament choice.
int ScoreArmament(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int armament);
// The damage and the hits one round of the slot is expected to deal to the target at the hex.
int EstimateExpectedDamage(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow,
                           int armament);
int ComputeExpectedHits(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow,
                        int armament);
// The mean damage of one hit of the slot: (power × 3 + 1) / 4.
int EstimateArmamentDamage(const VRHCGame& game, int code, int slot, int armament);

// The display factors of both sides (against a building only the attacker's).
void FillCombatFactors(const VRHCGame& game, CombatPairRecord& pair);
// The side's expected damage with its chosen armament; hits (optional) receives the expected hits.
int EstimateSideDamage(const VRHCGame& game, int side, const CombatPairRecord& pair, int* hits);
// The side's chance in percent to hit, 1..99, or its attack value when it has none above 0. roll spreads the
// attack value by -5..+5 percent with one draw from the shared pool.
int CombatHitRate(VRHCGame& game, int side, const CombatPairRecord& pair, bool roll);

// Damage of one ordinary hit of the side: one draw for a damage per hit above 1, and half of the
// draws give the full damage per hit.
int RandomDamage(VRHCGame& game, int side, const CombatPairRecord& pair);

// The largest range among the troop's slots with an armament and ammunition; 0 when it cannot fight.
int GetMaxArmamentRange(const VRHCGame& game, int code, int slot);
// The largest range among the troop's loaded, non-missile armaments that hit the class;
// adjacent becomes true when one of them may fire at distance 0 or 1. 0 for an unknown troop.
int GetArmamentRangeAgainst(const VRHCGame& game, int code, int slot, int targetClass, bool& adjacent);
// A loaded armament (missiles included) that hits the class may fire at distance 0 or 1.
bool CanFireAdjacentAgainst(const VRHCGame& game, int code, int slot, int targetClass);
// The largest range among loaded non-missile armaments with bombing power; onlyFlagged keeps only
// those usable after a move.
int GetDestroyRange(const VRHCGame& game, int code, int slot, bool onlyFlagged);
// Loaded non-missile slots with bombing power that carry every required flag and none of the
// forbidden ones, in slot order; none while the troop is too tired to fight.
void ListUsableArmaments(const VRHCGame& game, int code, int slot, int requiredFlags, int forbiddenFlags, std::vector<int>& out);
int FindFirstUsableArmament(const VRHCGame& game, int code, int slot, int requiredFlags, int forbiddenFlags);

// The slot the attacker should fire at the target, or -1. fromCol -1: fromRow is the distance itself.
// targetCode BUILDING_TARGET_CODE: the building at the target hex (targetSlot = col + row * 256).
// targetCol -1: the target troop's own hex. bestKills (optional) receives the members the best slot
// is expected to destroy. range (optional) answers torpedo reach instead of a range built here.
int SelectBestArmament(const VRHCGame& game, int code, int slot, int fromCol, int fromRow, int targetCode, int targetSlot, int targetCol,
                       int targetRow, int requiredFlags, int forbiddenFlags, bool missileMode, int* bestKills,
                       const VRHCMoveRange* range);
