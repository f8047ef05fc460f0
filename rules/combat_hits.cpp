// The shots of a fight: hits, damage, and the blast of an area armament around the target.
#include "combat_internal.h"
#include "combat_values.h"
#include "history.h"
#include "rule_option.h"
#include <algorithm>

namespace {

// The first member from index start onwards (wrapping) that still has strength after the fight; -1 when
// none has. The record is packed: its members are read in place, never through a reference of their own.
int FirstLivingMember(const CombatSideRecord& side, int start)
{
    // start may be any index from 0 up; the remainder wraps it. If start is 2 and members 2 and 3
    // are down, the search goes on to 4, and it reaches 0 and 1 last.
    for (int i = 0; i < COMBAT_MEMBERS; ++i) {
        int index = (start + i) % COMBAT_MEMBERS;
        if (side.membersAfter[index] > 0)
            return index;
    }
    return -1;
}

// A side without a troop or weapon gives 0. In RollHits that closes the band, so ceiling and floor
// both equal the expected damage.
int MemberDurability(const VRHCGame& game, const CombatSideRecord& side)
{
    const TroopRecord* troop = game.GetTroop(side.code, side.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    return weapon ? weapon->memberDurability : 0;
}

} // namespace

int RandomDamage(VRHCGame& game, int side, const CombatPairRecord& pair)
{
    // Exactly half of the possible rolls give full damage. Power 10 has low 5 and rolls 5..14: 5
    // to 9 count as rolled, while 10 to 14 all become 10.
    int damage = pair.sides[side].power;
    // Returning before the draw matters: a hit with power 1 or less takes nothing from the shared
    // pool, and peers count on that.
    if (damage <= 1)
        return damage;
    int low = (damage + 1) / 2;
    int roll = game.GetRandom(low, 2 * damage - low - 1);
    return roll < damage ? roll : damage;
}

// Fires all shots of one side and writes the losses into the other side's membersAfter. The return
// value counts hits, including those that found no living member or took nothing because the
// ceiling was reached.
int VRHCGame::RollHits(int side, bool critical)
{
    if (side != 0 && side != 1)
        return 0;
    CombatPairRecord& pair = combatPair;
    const CombatSideRecord& own = pair.sides[side];
    CombatSideRecord& other = pair.sides[1 - side];
    // The estimate draws nothing and sets a band of two full members either way. Expected damage
    // 30 with durability 10 gives ceiling 50 and floor 10. A floor of 0 or less switches the
    // top-up loop off.
    int expected = EstimateSideDamage(*this, side, pair, nullptr);
    int full = MemberDurability(*this, other);
    int ceiling = expected + 2 * full;
    int floor = expected - 2 * full;
    int rate;
    {
        // One spread is rolled for the whole volley, before its first shot. With a hit rate of 0
        // or less CombatHitRate draws nothing, but the hit rolls below are still drawn and all
        // miss.
        RandomDrawCaller caller(randomPool, draw_caller::SPREAD[side]);
        rate = CombatHitRate(*this, side, pair, true);
    }
    int shots = own.attackCount * own.memberCount;
    int dealt = 0;
    int hits = 0;
    for (int shot = 0; shot < shots; ++shot) {
        int roll;
        {
            RandomDrawCaller caller(randomPool, draw_caller::SHOT[side]);
            roll = GetRandom(0, 99);
        }
        if (roll >= rate)
            continue;
        ++hits;
        int damage;
        if (critical) {
            damage = own.power;
            combat.criticalHit[side] = 1;
        } else {
            RandomDrawCaller caller(randomPool, draw_caller::DAMAGE[side]);
            damage = RandomDamage(*this, side, pair);
        }
        // The shot number picks the member to start from, so misses also move the aim on and the
        // hits spread over the troop. With nobody left the loop still runs on, which keeps the
        // number of hit rolls fixed.
        int member = FirstLivingMember(other, shot % COMBAT_MEMBERS);
        if (member < 0)
            continue;
        int taken = std::min<int>(damage, other.membersAfter[member]);
        // Critical hits ignore the ceiling but still count towards dealt. With ceiling 50 and 46
        // dealt, an ordinary hit of 8 on a member with 10 left takes only 4.
        if (!critical)
            taken = std::min(taken, std::max(ceiling - dealt, 0));
        taken = std::max(taken, 0);
        other.membersAfter[member] = static_cast<int16_t>(other.membersAfter[member] - taken);
        dealt += taken;
    }
    // However unlucky the rolls, the damage reaches the floor of what was expected.
    for (int member = 0; member < COMBAT_MEMBERS && dealt < floor; ++member) {
        int taken = std::min<int>(floor - dealt, std::max<int>(other.membersAfter[member], 0));
        other.membersAfter[member] = static_cast<int16_t>(other.membersAfter[member] - taken);
        dealt += taken;
    }
    return hits;
}

// Works on a pair of its own, so game.combatPair keeps the main fight for the defender's answer
// that ResolveCombat runs next. The results leave through fight.victims.
void StrikeBlastVictims(VRHCGame& game, Engagement& fight)
{
    const CombatPairRecord& pair = game.combatPair;
    const CombatSideRecord& attacker = pair.sides[0];
    const CombatSideRecord& defender = pair.sides[1];
    CombatPairRecord scratch{};
    scratch.SetAttacker(game, attacker.code, attacker.slot, attacker.col, attacker.row, attacker.movedFirst);
    // The armament of the shot is carried over so that each victim is struck with what was
    // actually fired.
    scratch.sides[0].armamentSlot = attacker.armamentSlot;
    std::vector<TroopRef> troops;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint hex = game.GetNeighbourHex(defender.col, defender.row, direction);
        if (!game.IsOnMap(hex.col, hex.row))
            continue;
        troops.clear();
        game.GetHexTroops(hex.col, hex.row, troops);
        for (const TroopRef& ref : troops) {
            const TroopRecord* troop = game.GetTroop(ref.code, ref.slot);
            const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
            // The defender is left out because RollHits deals with it. A troop skipped here, or
            // below for lack of an attack value, draws nothing from the pool.
            if (!weapon || (ref.code == defender.code && ref.slot == defender.slot) ||
                (!game.GetRuleOption(RO_FRIENDLY_FIRE) && IsAlliedOrOwn(game, ref.country, attacker.country)) ||
                weapon->layer != fight.targetLayer)
                continue;
            scratch.SetDefender(game, ref.code, ref.slot);
            scratch.sides[0].ComputeFireValues(game, scratch.sides[1]);
            if (scratch.sides[0].attackValue <= 0)
                continue;
            int rate;
            {
                RandomDrawCaller caller(game.randomPool, draw_caller::BLAST_SPREAD);
                rate = CombatHitRate(game, 0, scratch, true);
            }
            CombatSideRecord& victim = scratch.sides[1];
            int shots = scratch.sides[0].attackCount * scratch.sides[0].memberCount;
            // Unlike RollHits, each hit takes the full power, with no damage roll, ceiling or
            // floor. The hit roll comes before the search for a member, so a victim already wiped
            // out still uses up its rolls.
            for (int shot = 0; shot < shots; ++shot) {
                int roll;
                {
                    RandomDrawCaller caller(game.randomPool, draw_caller::BLAST_SHOT);
                    roll = game.GetRandom(0, 99);
                }
                int member = roll < rate ? FirstLivingMember(victim, shot % COMBAT_MEMBERS) : -1;
                if (member >= 0)
                    victim.membersAfter[member] =
                        static_cast<int16_t>(std::max(victim.membersAfter[member] - scratch.sides[0].power, 0));
            }
            if (game.GetRuleOption(RO_EXPERIENCE)) {
                int gain = game.IsCampaignGame() ? ScaleExperienceGain(game, 10) : 10;
                victim.experienceAfter = static_cast<int16_t>(std::min(victim.experienceAfter + gain, MAX_EXPERIENCE));
            }
            BlastVictim entry{};
            entry.code = victim.code;
            entry.slot = victim.slot;
            for (int i = 0; i < COMBAT_MEMBERS; ++i)
                entry.membersAfter[i] = victim.membersAfter[i];
            entry.experienceBefore = victim.experience;
            entry.experienceAfter = victim.experienceAfter;
            entry.destroyed = scratch.CountMembersAfter(1) == 0;
            // Only stray shots mark allied losses. The shift binds before the or, so country 3
            // sets bit value 8.
            if (entry.destroyed && fight.misfire && ref.country < COUNTRY_COUNT &&
                IsAlliedOrOwn(game, attacker.country, ref.country))
                game.combat.alliedLossMask = static_cast<uint16_t>(game.combat.alliedLossMask | 1 << ref.country);
            if (!entry.destroyed) {
                // The troop keeps showing its old strengths until the fight has been shown.
                TroopRecord* target = game.GetTroop(ref.code, ref.slot);
                // The strengths must be saved before ApplyResultToTroop overwrites them. Only they
                // are put back; the new ones wait in entry for ShowAndSettleFight.
                uint8_t shownMembers[TROOP_MEMBERS];
                std::copy(std::begin(target->members), std::end(target->members), shownMembers);
                scratch.ApplyResultToTroop(game, 1);
                std::copy(std::begin(shownMembers), std::end(shownMembers), target->members);
            }
            if (game.history)
                game.history->AddCombat(game, scratch, 1, fight.misfire ? 1 : 0);
            fight.victims.push_back(entry);
        }
    }
}
