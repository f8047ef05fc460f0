// CombatPairRecord: the armaments both sides fire and the values they fire with.
#include "catalogue_records.h"
#include "combat_pair.h"
#include "combat_values.h"
#include "game.h"
#include "troop.h"
#include <algorithm>

namespace {

// Chooses the armament slot of each side and then works out the values it fires and defends with.
// ChooseWeapons has to run before ComputeHitRates, because the attack half reads armamentSlot and
// turns -1 into zeros. Both the pair calculation and the single-side ComputeFireValues go through
// the same attack and defence helpers, so they differ mainly in power. Rates are capped at this
// limit, while the uncapped value is kept beside each one.
constexpr int MAX_RATE = 99;

// Limits only the top: 130 becomes 99, while a negative value passes unchanged.
int Cap(int value)
{
    return std::min(value, MAX_RATE);
}

// Null for a marker, an empty side or a reference without a troop, so callers have one test for a
// side that has nothing to fire.
const WeaponRecord* SideWeapon(const VRHCGame& game, const CombatSideRecord& side)
{
    const TroopRecord* troop = side.code >= 0 && side.code != GROUND_POINT_TARGET ? game.GetTroop(side.code, side.slot)
                                                                                  : nullptr;
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

bool IsMissileArmamentType(int type)
{
    return type == AT_MISSILE || type == AT_CRUISE_MISSILE || type == AT_BALLISTIC_MISSILE || type == AT_WARHEAD;
}

// Leaves the defence values alone: a side that cannot fire can still be shot at.
void ClearAttack(CombatSideRecord& side)
{
    side.hitRate = side.attackValue = side.levelBonus = side.power = side.attackCount = 0;
}

// The attack half of a side's values against the opponent; power is the slot's, or half of it.
void ComputeAttack(const VRHCGame& game, CombatSideRecord& side, const CombatSideRecord& opponent, bool halfPower)
{
    const WeaponRecord* weapon = SideWeapon(game, side);
    int slot = side.armamentSlot;
    // Covers the side that chose no armament as well as one without a weapon, and wipes values
    // left from an earlier choice.
    if (!weapon || slot < 0 || slot >= WEAPON_SLOTS) {
        ClearAttack(side);
        return;
    }
    // The opponent's hex comes from the record, not from its troop, so an attacker is met on the
    // hex it attacks from.
    int value = ComputeAttackValue(game, side.code, side.slot, opponent.code, opponent.slot, opponent.col, opponent.row, slot);
    side.attackValue = static_cast<int16_t>(value);
    side.hitRate = static_cast<int16_t>(Cap(value));
    side.levelBonus = static_cast<int16_t>(GetTroopLevelBonus(game, side.code, side.slot));
    int power = weapon->GetSlotPower(slot);
    // Adding one before halving rounds up: 7 gives 4, and a power of 1 stays 1 instead of
    // vanishing.
    side.power = static_cast<int16_t>(halfPower ? (power + 1) / 2 : power);
    side.attackCount = static_cast<int16_t>(weapon->GetSlotAttackCount(slot));
}

// Uses the side's hex in the record, which for an attacker may differ from where its troop now
// stands. The attack class is the opponent's target class, or the building class for a ground
// point.
void ComputeDefence(const VRHCGame& game, CombatSideRecord& side, int attackerCode, int attackerSlot, int attackClass)
{
    int value = ComputeDefenceValue(game, side.code, side.slot, side.col, side.row, attackerCode, attackerSlot, attackClass);
    side.defenceValue = static_cast<int16_t>(value);
    side.defenceRate = static_cast<int16_t>(Cap(value));
}

int TargetClassOf(const VRHCGame& game, const CombatSideRecord& side)
{
    const WeaponRecord* weapon = SideWeapon(game, side);
    return weapon ? weapon->GetTargetClass() : -1;
}

} // namespace

void CombatPairRecord::ChooseWeapons(const VRHCGame& game)
{
    CombatSideRecord& attacker = sides[0];
    CombatSideRecord& defender = sides[1];
    // Both slots are reset first, so every early return below leaves a side that does not fire at
    // -1.
    attacker.armamentSlot = defender.armamentSlot = -1;
    if (!HasUnit(0))
        return;
    if (attacker.code >= MISSILE_CODE_BASE) {
        // A missile in flight strikes with its warhead; nothing answers it.
        const WeaponRecord* weapon = SideWeapon(game, attacker);
        // The lowest matching slot wins; without a weapon or a match the slot stays -1.
        for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot)
            if (weapon->HasArmament(slot) && IsMissileArmamentType(weapon->GetSlotArmamentType(slot))) {
                attacker.armamentSlot = static_cast<int16_t>(slot);
                break;
            }
        return;
    }
    // After a move an armament needs both flags, which narrows the choice to those usable in
    // attack and after moving.
    int required = attacker.movedFirst == 1 ? AF_ON_ATTACK | AF_AFTER_MOVE : AF_ON_ATTACK;
    attacker.armamentSlot = static_cast<int16_t>(SelectBestArmament(game, attacker.code, attacker.slot, attacker.col, attacker.row,
                                                                     defender.code, defender.slot, defender.col,
                                                                     defender.row, required, 0, false, nullptr, nullptr));
    // A ground point or an empty side cannot answer, so its slot stays -1.
    if (IsBuildingSide(1) || !HasUnit(1))
        return;
    // Sight is tested for the defender's country at the attacker's recorded hex. An unseen
    // attacker gets no answer, and the defender's slot remains -1.
    if (game.IsTroopSpottedAt(defender.country, attacker.code, attacker.slot, attacker.col, attacker.row))
        defender.armamentSlot = static_cast<int16_t>(SelectBestArmament(game, defender.code, defender.slot, defender.col,
                                                                         defender.row, attacker.code, attacker.slot,
                                                                         attacker.col, attacker.row, AF_ON_DEFENCE, 0,
                                                                         false, nullptr, nullptr));
}

void CombatPairRecord::ComputeHitRates(const VRHCGame& game)
{
    // The factor blocks are filled before the branches, so an attack on a ground point gets them
    // too.
    FillCombatFactors(game, *this);
    CombatSideRecord& attacker = sides[0];
    CombatSideRecord& defender = sides[1];
    if (IsBuildingSide(1)) {
        // Only the attacker has values here; its defence is still computed, against the building
        // class, and the ground point's own values are cleared.
        if (HasUnit(0)) {
            ComputeAttack(game, attacker, defender, false);
            ComputeDefence(game, attacker, defender.code, defender.slot, BUILDING_TARGET_CLASS);
        }
        ClearAttack(defender);
        defender.defenceRate = defender.defenceValue = 0;
        return;
    }
    for (int side = 0; side < 2; ++side) {
        CombatSideRecord& own = sides[side];
        const CombatSideRecord& opponent = sides[1 - side];
        if (!HasUnit(side)) {
            ClearAttack(own);
            own.defenceRate = own.defenceValue = 0;
            continue;
        }
        // Each side is computed against the other's record, and neither helper writes to the
        // opponent, so the order of the two sides does not matter.
        ComputeAttack(game, own, opponent, false);
        ComputeDefence(game, own, opponent.code, opponent.slot, TargetClassOf(game, opponent));
    }
}

// Needs armamentSlot set beforehand, and changes this side only. The factor blocks are not
// refilled here.
void CombatSideRecord::ComputeFireValues(const VRHCGame& game, const CombatSideRecord& opponent)
{
    ComputeAttack(game, *this, opponent, true);
    ComputeDefence(game, *this, opponent.country, opponent.slot, TargetClassOf(game, opponent));
}
