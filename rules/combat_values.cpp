// Combat values: hit and defence values, expected damage, the armament choice and armament ranges.
#include "combat_values.h"
#include "game.h"
#include "hex_grids.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_visit.h"
#include "troop_weapon.h"
#include <algorithm>
#include <memory>

namespace {

// Shots roll 0..99 and hit below the rate, so a cap of 99 leaves even the best shot one chance in
// a hundred to miss.
constexpr int MAX_HIT_RATE = 99;
// Points per rank: a troop of rank 3 gains 15 on its attack and 9 on its defence.
constexpr int ATTACK_BONUS_PER_RANK = 5;
constexpr int DEFENCE_BONUS_PER_RANK = 3;
// Taken from the record's own array, so the bounds check in WeaponDefence follows when the array
// changes size.
constexpr int WEAPON_DEFENCE_CLASSES = sizeof(WeaponRecord::avoidance) / sizeof(WeaponRecord::avoidance[0]);

// Despite the name this checks neither ammunition nor the ability to fight. Callers that need
// those ask Loaded() or CanFight() themselves.
TroopAndWeapon FindArmedTroop(const VRHCGame& game, int code, int slot)
{
    return LookupTroopAndWeapon(game, code, slot);
}

// Every required bit must be set and no forbidden one. Flags 5 with required 4 and forbidden 2
// pass; 0 for both masks accepts anything.
bool HasFlags(int flags, int required, int forbidden)
{
    return (flags & required) == required && (flags & forbidden) == 0;
}

bool IsArmamentSlot(int armament)
{
    return armament >= 0 && armament < WEAPON_SLOTS;
}

int CapHitRate(int value)
{
    // Caps from above only. Zero and negative values pass through, since they tell the callers
    // that the target cannot be hit.
    return std::min(value, MAX_HIT_RATE);
}

// The target a shot is aimed at: a troop, or none for a building target.
TroopAndWeapon FindTargetTroop(const VRHCGame& game, int targetCode, int targetSlot)
{
    // For a building the slot holds a packed hex, not a troop number, so it must not reach the
    // troop lookup.
    return targetCode == BUILDING_TARGET_CODE ? TroopAndWeapon{} : FindArmedTroop(game, targetCode, targetSlot);
}

// The class the target is hit as: 3 for a building, else by its weapon's icon; -1 when no such troop.
int AttackedClass(const VRHCGame& game, int targetCode, int targetSlot)
{
    if (targetCode == BUILDING_TARGET_CODE)
        return BUILDING_TARGET_CLASS;
    TroopAndWeapon target = FindArmedTroop(game, targetCode, targetSlot);
    return target ? target.weapon->GetTargetClassForIcon() : -1;
}

// The weapon's defence against attacks of the class; the record has none beyond its seven classes.
int WeaponDefence(const WeaponRecord& weapon, int targetClass)
{
    return targetClass >= 0 && targetClass < WEAPON_DEFENCE_CLASSES ? weapon.avoidance[targetClass] : 0;
}

int OwnEcmValue(const TroopAndWeapon& t)
{
    return t.troop->armamentPack < ARMAMENT_PACKS ? t.weapon->packs[t.troop->armamentPack].ecmAvoidance : 0;
}

// A percentage that ComputeDefenceValue applies to the weapon's base defence; 0 where there is no
// terrain record or the move type lies outside its table.
int TerrainDefenceBonus(const VRHCGame& game, const WeaponRecord& weapon, int col, int row)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    return terrain && weapon.moveType < TERRAIN_MOVE_TYPES ? terrain->avoidance[weapon.moveType] : 0;
}

bool IsInPlayOutsideProduction(const TroopRecord& troop)
{
    return troop.GetStatus() == 1 && !troop.HasFlag(TF_IN_PRODUCTION);
}

int DamagePerHit(int power)
{
    // Three quarters of the power, where only a remainder of three quarters rounds up: power 5
    // gives 4 and power 1 keeps 1. EstimateExpectedDamage rounds down instead and gets 3 from
    // power 5, so the two are not interchangeable.
    return (power * 3 + 1) / 4;
}

// Whether a torpedo fired from the hex runs to the target within its range by sea.
bool TorpedoReaches(const VRHCGame& game, int code, HexPoint firingHex, HexPoint target, int reach,
                    const VRHCMoveRange* range)
{
    // Owns a range computed here until the function returns, because range then points into it. A
    // range handed in by the caller is used as it is, so it must already belong to this country
    // and firing hex.
    std::unique_ptr<VRHCMoveRange> ownRange;
    if (!range) {
        // A travel range marks nothing: it only reads the game.
        ownRange = VRHCMoveRange::ComputeTravel(const_cast<VRHCGame&>(game), code, firingHex.col, firingHex.row,
                                                TORPEDO_MOVE_TYPE, AL_SEA, reach, false);
        range = ownRange.get();
    }
    // A negative cost means the sea route does not get there.
    int cost = range->GetReachCost(target.col, target.row, reach);
    return cost >= 0 && cost <= reach;
}

} // namespace

// Missile slots count here, unlike in GetArmamentRangeAgainst and GetDestroyRange.
int GetMaxArmamentRange(const VRHCGame& game, int code, int slot)
{
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    if (!t || !t.troop->CanFight())
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament))
            range = std::max(range, t.weapon->GetSlotRange(armament));
    return range;
}

int GetArmamentRangeAgainst(const VRHCGame& game, int code, int slot, int targetClass, bool& adjacent)
{
    // Reset before the lookup, so the caller gets a defined value even when the troop is not
    // found. The slot that sets it need not be the one that gives the longest range.
    adjacent = false;
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    if (!t)
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        if (!t.Loaded(armament) || t.weapon->IsSlotMissile(armament) || t.weapon->GetSlotHitRate(armament, targetClass) <= 0)
            continue;
        range = std::max(range, t.weapon->GetSlotRange(armament));
        if (t.weapon->GetSlotArmamentFlags(armament) & AF_DIRECT)
            adjacent = true;
    }
    return range;
}

// Missile slots count here too, so the answer can differ from the adjacent flag of
// GetArmamentRangeAgainst.
bool CanFireAdjacentAgainst(const VRHCGame& game, int code, int slot, int targetClass)
{
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    if (!t)
        return false;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament) && t.weapon->GetSlotHitRate(armament, targetClass) > 0 &&
            (t.weapon->GetSlotArmamentFlags(armament) & AF_DIRECT))
            return true;
    return false;
}

int GetDestroyRange(const VRHCGame& game, int code, int slot, bool onlyFlagged)
{
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    if (!t)
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        // Only slots with bombing power count; onlyFlagged narrows them further to those marked
        // AF_AFTER_MOVE.
        if (!t.Loaded(armament) || t.weapon->IsSlotMissile(armament) || t.weapon->GetSlotBombingPower(armament) <= 0 ||
            (onlyFlagged && !(t.weapon->GetSlotArmamentFlags(armament) & AF_AFTER_MOVE)))
            continue;
        range = std::max(range, t.weapon->GetSlotRange(armament));
    }
    return range;
}

void ListUsableArmaments(const VRHCGame& game, int code, int slot, int requiredFlags, int forbiddenFlags, std::vector<int>& out)
{
    // Earlier contents are dropped first, so a troop that cannot fight yields an empty list. Slots
    // are listed in ascending order, and FindFirstUsableArmament relies on that to return the
    // lowest.
    out.clear();
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    if (!t || !t.troop->CanFight())
        return;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament) && !t.weapon->IsSlotMissile(armament) &&
            HasFlags(t.weapon->GetSlotArmamentFlags(armament), requiredFlags, forbiddenFlags) &&
            t.weapon->GetSlotBombingPower(armament) > 0)
            out.push_back(armament);
}

int FindFirstUsableArmament(const VRHCGame& game, int code, int slot, int requiredFlags, int forbiddenFlags)
{
    std::vector<int> slots;
    ListUsableArmaments(game, code, slot, requiredFlags, forbiddenFlags, slots);
    return slots.empty() ? -1 : slots.front();
}

// ---- hit and defence values ----

int CombineHitRate(int attack, int defence, int bonus)
{
    // Defence takes its percentage off the attack and the bonus is added afterwards, untouched by
    // defence: attack 60, defence 30 and bonus 10 give 70 * 60 / 100 + 10 = 52. A defence above
    // 100 would turn the product negative, so callers pass capped values.
    int rate = bonus + (100 - defence) * attack / 100;
    if (rate > MAX_HIT_RATE)
        return MAX_HIT_RATE;
    // Rounding must not make a possible hit impossible: attack 1 against defence 50 without bonus
    // comes to 0 and is raised to 1.
    return rate == 0 && attack > 0 ? 1 : rate;
}

int GetTroopLevelBonus(const VRHCGame& game, int code, int slot)
{
    return GetTroopRank(game, code, slot) * ATTACK_BONUS_PER_RANK;
}

// The result is not capped; callers do that. Zero or less means that the slot cannot hit the
// target, while a positive hit rate stays at least 1 whatever the jamming.
int ComputeAttackValue(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow, int armament)
{
    TroopAndWeapon attacker = FindArmedTroop(game, code, slot);
    int targetClass = AttackedClass(game, targetCode, targetSlot);
    if (!attacker || targetClass < 0 || !IsArmamentSlot(armament) || !attacker.troop->CanFight() ||
        !attacker.weapon->HasArmament(armament))
        return 0;
    int value = attacker.troop->GetHitRate(armament, targetClass);
    if (value <= 0)
        return value;
    TroopAndWeapon target = FindTargetTroop(game, targetCode, targetSlot);
    // A negative column leaves jamming out, as ScoreArmament wants. The target's own value and its
    // support apply one after the other, not as a sum: 80 with own 25 and support 20 becomes 60,
    // then 48.
    if (targetCol >= 0 && target && (attacker.weapon->GetSlotArmamentFlags(armament) & AF_ECM_AFFECTED)) {
        value = (100 - OwnEcmValue(target)) * value / 100;
        int support = ComputeEcmSupport(game, targetCode, targetSlot, targetCol, targetRow, target.weapon->layer);
        value = (100 - support) * value / 100;
    }
    return value <= 0 ? 1 : value;
}

int ComputeEcmSupport(const VRHCGame& game, int code, int slot, int col, int row, int layer)
{
    if (code < 0 || code >= COUNTRY_COUNT)
        return 0;
    TroopAndWeapon defender = FindArmedTroop(game, code, slot);
    bool covered = game.ecmGrid && game.ecmGrid->IsCovered(code, col, row);
    // A cheap way out before the walk over all the country's troops: the hex is neither covered by
    // the grid nor held by a troop with a jammer of its own.
    if (!covered && !(defender && defender.weapon->ecmRank > 0))
        return 0;
    int best = 0;
    for (int other = 0; other < game.GetTroopCount(code); ++other) {
        TroopAndWeapon jammer = FindArmedTroop(game, code, other);
        if (!jammer || !IsInPlayOutsideProduction(*jammer.troop) || jammer.weapon->layer != layer ||
            jammer.weapon->ecmRank == 0)
            continue;
        int reach = jammer.weapon->ecmRank;
        int distance = HexDistance({col, row}, {jammer.troop->col, jammer.troop->row});
        // The strongest jammer counts, not the sum. Rank 3 gives 40 on the hex itself, 30 at
        // distance 1, 10 at distance 3 and nothing beyond. The defender is among the jammers
        // tried.
        if (reach >= distance)
            best = std::max(best, (reach - distance + 1) * 10);
    }
    return best;
}

int ComputeEncirclement(const VRHCGame& game, int attackerCode, int attackerSlot, int defenderCode, int defenderSlot, int col, int row)
{
    // Returns the percentage that ComputeDefenceValue takes off the defence, drawn from the
    // attacker's other troops next to the defender's hex. Allies of the attacker do not count.
    if (!game.GetRuleOption(RO_ENCIRCLEMENT))
        return 0;
    int sum = 0;
    ForEachNeighbourTroop(game, col, row, [&](const TroopRef& ref, HexPoint) {
        TroopAndWeapon helper = ref.code == attackerCode && ref.slot != attackerSlot ? FindArmedTroop(game, ref.code, ref.slot)
                                                                                 : TroopAndWeapon{};
        if (!helper)
            return;
        // Each helper adds its best loaded slot only. Taking the attack value rather than a full
        // hit rate matters: a hit rate needs the defence value, which would call back into this
        // function.
        int best = 0;
        for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
            if (helper.Loaded(armament))
                best = std::max(best, CapHitRate(ComputeAttackValue(game, ref.code, ref.slot, defenderCode, defenderSlot,
                                                                    col, row, armament)));
        // Scaled by the helper's strength: best 60 at 7 steps adds 42. With a second helper adding
        // 50 the sum is 92, and a fifth of it, 18, is returned.
        if (best > 0)
            sum += best * helper.troop->GetStrengthSteps() / 10;
    });
    // Any support at all counts, however small.
    return sum > 0 ? std::max(sum / 5, 1) : 0;
}

int ComputeDefenceValue(const VRHCGame& game, int code, int slot, int col, int row, int attackerCode, int attackerSlot, int attackerClass)
{
    TroopAndWeapon defender = FindArmedTroop(game, code, slot);
    if (!defender)
        return 0;
    int base = WeaponDefence(*defender.weapon, attackerClass);
    int value = base;
    // A negative column leaves out terrain and encirclement. Otherwise base 40 on terrain 25 gives
    // 50, and encirclement 18 cuts that to 41.
    if (col >= 0) {
        value = base * TerrainDefenceBonus(game, *defender.weapon, col, row) / 100 + base;
        int encirclement = ComputeEncirclement(game, attackerCode, attackerSlot, code, slot, col, row);
        value = (100 - encirclement) * value / 100;
    }
    // Added after the cut, so encirclement does not weaken the rank's share: 41 at rank 2 becomes
    // 47.
    value += defender.troop->GetRank() * DEFENCE_BONUS_PER_RANK;
    // A weapon with some defence against the class keeps at least 1; one with none stays at 0.
    if (value <= 0)
        return base != 0 ? 1 : 0;
    return value;
}

// ---- expected damage ----

int ScoreArmament(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int armament)
{
    TroopAndWeapon attacker = FindArmedTroop(game, code, slot);
    if (!attacker || !IsArmamentSlot(armament))
        return 0;
    // Column -1 keeps jamming out, and the target's defence does not enter either. The score is
    // only good for comparing slots: 2 attacks of power 30 at value 50 score 3000.
    int value = ComputeAttackValue(game, code, slot, targetCode, targetSlot, -1, -1, armament);
    return attacker.weapon->GetSlotAttackCount(armament) * attacker.weapon->GetSlotPower(armament) * CapHitRate(value);
}

int ComputeExpectedHits(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow, int armament)
{
    TroopAndWeapon attacker = FindArmedTroop(game, code, slot);
    if (!attacker || !IsArmamentSlot(armament))
        return 0;
    // A slot that cannot hit the target scores no hits, whatever the troop's rank would add.
    int attack = ComputeAttackValue(game, code, slot, targetCode, targetSlot, targetCol, targetRow, armament);
    if (attack < 1)
        return 0;
    int defence = ComputeDefenceValue(game, targetCode, targetSlot, targetCol, targetRow, code, slot,
                                      attacker.weapon->GetTargetClass());
    // Both values are capped before the merge, because a defence above 100 would turn it negative.
    int rate = CombineHitRate(CapHitRate(attack), CapHitRate(defence), GetTroopLevelBonus(game, code, slot));
    // Multiplied out before the division to lose less to rounding: rate 52 with 2 attacks and 10
    // members gives 10 hits.
    return rate * attacker.weapon->GetSlotAttackCount(armament) * attacker.troop->GetMemberCount() / 100;
}

int EstimateExpectedDamage(const VRHCGame& game, int code, int slot, int targetCode, int targetSlot, int targetCol, int targetRow,
                           int armament)
{
    TroopAndWeapon attacker = FindArmedTroop(game, code, slot);
    if (!attacker || !IsArmamentSlot(armament))
        return 0;
    int power = attacker.weapon->GetSlotPower(armament);
    // Any positive power does at least 1 damage, where power 1 would otherwise round down to 0.
    int damage = power > 0 ? std::max(power * 3 / 4, 1) : power * 3 / 4;
    // A hit takes no more than one member holds.
    if (TroopAndWeapon target = FindTargetTroop(game, targetCode, targetSlot))
        damage = std::min<int>(damage, target.weapon->memberDurability);
    return damage * ComputeExpectedHits(game, code, slot, targetCode, targetSlot, targetCol, targetRow, armament);
}

int EstimateArmamentDamage(const VRHCGame& game, int code, int slot, int armament)
{
    TroopAndWeapon t = FindArmedTroop(game, code, slot);
    return t && IsArmamentSlot(armament) ? DamagePerHit(t.weapon->GetSlotPower(armament)) : 0;
}

// ---- the combat pair ----

namespace {

void ClearFactors(CombatSideRecord& side)
{
    side.baseHitRate = side.levelFactor = side.baseEvasion = side.rankDefence = 0;
    side.ecmValue = side.terrainBonus = side.ecmCover = side.encirclement = 0;
}

TroopAndWeapon FindSideTroop(const VRHCGame& game, const CombatPairRecord& pair, int side)
{
    return pair.HasUnit(side) ? FindArmedTroop(game, pair.sides[side].code, pair.sides[side].slot) : TroopAndWeapon{};
}

// The attack and defence halves of a side's block that do not depend on who the opponent is beyond its classes.
void FillRankFactors(CombatSideRecord& side, const TroopAndWeapon& t, int attackClass, int defenceClass)
{
    int rank = t.troop->GetRank();
    if (IsArmamentSlot(side.armamentSlot)) {
        // Without an armament the attack half keeps the zeros from ClearFactors; the defence half
        // is filled in either case.
        side.baseHitRate = t.troop->GetHitRate(side.armamentSlot, attackClass);
        side.levelFactor = rank * ATTACK_BONUS_PER_RANK;
    }
    side.baseEvasion = WeaponDefence(*t.weapon, defenceClass);
    side.rankDefence = rank * DEFENCE_BONUS_PER_RANK;
}

void FillSideFactors(const VRHCGame& game, CombatPairRecord& pair, int x)
{
    CombatSideRecord& side = pair.sides[x];
    const CombatSideRecord& opponent = pair.sides[1 - x];
    TroopAndWeapon own = FindSideTroop(game, pair, x);
    TroopAndWeapon other = FindSideTroop(game, pair, 1 - x);
    // With either troop missing the block stays at the zeros that FillCombatFactors has just set.
    if (!own || !other)
        return;
    FillRankFactors(side, own, other.weapon->GetTargetClassForIcon(), other.weapon->GetTargetClass());
    int opponentSlot = opponent.armamentSlot;
    // Jamming is listed only when the opponent's chosen armament is affected by it, the same
    // condition as in ComputeAttackValue.
    if (IsArmamentSlot(opponentSlot) && (other.weapon->GetSlotArmamentFlags(opponentSlot) & AF_ECM_AFFECTED)) {
        side.ecmValue = OwnEcmValue(own);
        side.ecmCover = ComputeEcmSupport(game, side.code, side.slot, side.col, side.row, own.weapon->layer);
    }
    side.terrainBonus = TerrainDefenceBonus(game, *own.weapon, side.col, side.row);
    // This is the encirclement the side inflicts around the opponent's hex, not the one it
    // suffers; terrainBonus above belongs to the side's own hex.
    side.encirclement = ComputeEncirclement(game, side.code, side.slot, opponent.code, opponent.slot, opponent.col, opponent.row);
}

// The side's hit rate from its attack value, rolled or not (both sides of the pair are 0 or 1).
int HitRateFrom(int side, const CombatPairRecord& pair, int attack)
{
    const CombatSideRecord& own = pair.sides[side];
    int rate = CombineHitRate(attack, pair.sides[1 - side].defenceRate, own.levelBonus);
    // Keeps a shot between 1 and 99, so no rate leaving here is certain either way. Callers must
    // sort out attack values of 0 or less first, as the lower bound would turn them into a chance
    // to hit.
    return std::clamp(rate, 1, MAX_HIT_RATE);
}

} // namespace

void FillCombatFactors(const VRHCGame& game, CombatPairRecord& pair)
{
    // Cleared up front because the filling below may return early and would leave values of an
    // earlier opponent behind.
    for (CombatSideRecord& side : pair.sides)
        ClearFactors(side);
    if (pair.IsBuildingSide(1)) {
        // A building has no troop, so only the attacker's block is filled, with the building class
        // for both halves.
        if (TroopAndWeapon attacker = FindSideTroop(game, pair, 0))
            FillRankFactors(pair.sides[0], attacker, BUILDING_TARGET_CLASS, BUILDING_TARGET_CLASS);
        return;
    }
    FillSideFactors(game, pair, 0);
    FillSideFactors(game, pair, 1);
}

int EstimateSideDamage(const VRHCGame& game, int side, const CombatPairRecord& pair, int* hits)
{
    // Set first so that the early return for an invalid side also leaves a defined count.
    if (hits)
        *hits = 0;
    if (side != 0 && side != 1)
        return 0;
    const CombatSideRecord& own = pair.sides[side];
    // A side that cannot hit keeps its 0 or negative rate; HitRateFrom would lift it to 1.
    int rate = own.hitRate <= 0 ? own.hitRate : HitRateFrom(side, pair, own.hitRate);
    int count = own.attackCount * own.memberCount * rate / 100;
    if (hits)
        *hits = count;
    TroopAndWeapon other = FindSideTroop(game, pair, 1 - side);
    int memberStrength = other ? other.weapon->memberDurability : 0;
    // No hit counts for more than one member holds: 10 hits of power 20 against durability 10 make
    // 10 * min(10, 15) = 100. Without an opposing troop the result is 0. RollHits builds its
    // damage band on this value.
    return count * std::min(memberStrength, DamagePerHit(own.power));
}

int CombatHitRate(VRHCGame& game, int side, const CombatPairRecord& pair, bool roll)
{
    if (side != 0 && side != 1)
        return 0;
    // The capped values: an uncapped evasion above 100 would turn the merge negative.
    int attack = pair.sides[side].hitRate;
    // Leaves before the draw, so a side that cannot hit takes no spread from the shared pool.
    if (attack <= 0)
        return attack;
    // The spread scales the attack to between 95 and 105 percent, before defence is merged in: 60
    // becomes 57 to 63. An attack of 99 can reach 103 here, and HitRateFrom caps the final rate.
    if (roll)
        attack = attack * (game.GetRandom(0, 10) + 95) / 100;
    return HitRateFrom(side, pair, attack);
}

// ---- the armament choice ----

int SelectBestArmament(const VRHCGame& game, int code, int slot, int fromCol, int fromRow, int targetCode, int targetSlot, int targetCol,
                       int targetRow, int requiredFlags, int forbiddenFlags, bool missileMode, int* bestKills,
                       const VRHCMoveRange* range)
{
    // Stays 0 when no slot is usable or the choice falls to the score ranking.
    if (bestKills)
        *bestKills = 0;
    TroopAndWeapon attacker = FindArmedTroop(game, code, slot);
    if (!attacker || !attacker.troop->CanFight())
        return -1;
    bool building = targetCode == BUILDING_TARGET_CODE;
    TroopAndWeapon target = FindTargetTroop(game, targetCode, targetSlot);
    if (!building && !target)
        return -1;
    bool hexNamed = targetCol != -1;
    // Without a named hex, a building's place is unpacked from its slot number and a troop's is
    // read from its record.
    HexPoint targetHex = hexNamed ? HexPoint{targetCol, targetRow}
                         : building ? UnpackHexWord(targetSlot)
                                    : HexPoint{target.troop->col, target.troop->row};
    HexPoint firingHex = fromCol == -1 ? HexPoint{attacker.troop->col, attacker.troop->row} : HexPoint{fromCol, fromRow};
    // With fromCol -1 the argument fromRow carries the distance itself, and the firing hex is
    // where the attacker stands.
    int distance = fromCol == -1 ? fromRow : HexDistance(firingHex, targetHex);
    int distanceFlag = distance <= 1 ? AF_DIRECT : AF_INDIRECT;

    int targetMembers = target ? target.troop->GetMemberCount() : 0;
    int memberStrength = target ? target.weapon->memberDurability : 0;
    int targetClass = target ? target.weapon->GetTargetClassForIcon() : BUILDING_TARGET_CLASS;
    const WeaponRecord& weapon = *attacker.weapon;

    int killSlot = -1;
    int killDamage = 0;
    int kills = 0;
    int scoreSlot = -1;
    int bestScore = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        int reach = weapon.GetSlotRange(armament);
        int flags = weapon.GetSlotArmamentFlags(armament);
        // The slot must be loaded, reach the target, suit the distance and match the caller's
        // flags. missileMode selects either missiles only or everything but missiles.
        if (!attacker.Loaded(armament) || reach <= 0 || reach < distance || !(flags & distanceFlag) ||
            !HasFlags(flags, requiredFlags, forbiddenFlags) || weapon.IsSlotMissile(armament) != missileMode)
            continue;
        // Range alone is not enough for a torpedo: it needs a sea route. That is checked only for
        // a hex named by the caller.
        if (weapon.GetSlotArmamentType(armament) == AT_TORPEDO && hexNamed &&
            !TorpedoReaches(game, code, firingHex, targetHex, reach, range))
            continue;

        // The kill ranking: most members destroyed; once every member falls, the cheapest round.
        int damage = target && memberStrength > 0 ? EstimateExpectedDamage(game, code, slot, targetCode, targetSlot,
                                                                           targetHex.col, targetHex.row, armament)
                                                  : 0;
        // Slots with no expected damage stay out of the kill ranking. Building targets get 0 here,
        // so the score ranking alone decides for them.
        if (damage > 0) {
            // Only whole members count, and no more than the target has: damage 35 at durability
            // 10 is 3, but 2 against a troop of two.
            int killed = std::min(damage / memberStrength, targetMembers);
            bool better = killSlot < 0 || killed > kills;
            // Against five members, two slots that each destroy 2 are split by damage, so 28 beats
            // 24. If both destroy all five, the lower supply price wins. On a complete tie the
            // earlier slot stays.
            if (!better && killed == kills && killed < targetMembers)
                better = damage > killDamage ||
                         (damage == killDamage &&
                          weapon.GetSlotHitRate(armament, targetClass) > attacker.troop->GetHitRate(killSlot, targetClass));
            else if (!better && killed == kills)
                better = weapon.GetSlotSupplyPrice(armament) < weapon.GetSlotSupplyPrice(killSlot);
            if (better) {
                killSlot = armament;
                killDamage = damage;
                kills = killed;
            }
        }

        // The score ranking: a slot that cannot hit the target scores 0 and is never chosen.
        int score = ScoreArmament(game, code, slot, targetCode, targetSlot, armament);
        // Strictly greater, so equal scores keep the lower slot number.
        if (score > bestScore) {
            scoreSlot = armament;
            bestScore = score;
        }
    }
    // The kill ranking goes first, even if its best slot destroys no whole member. The score
    // decides only when no slot promised any damage, and leaves -1 if none scored.
    if (killSlot >= 0) {
        if (bestKills)
            *bestKills = kills;
        return killSlot;
    }
    return scoreSlot;
}
