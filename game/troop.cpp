// TroopRecord operations: access, members and ranks, ammunition, places, combat abilities,
// experience and the rewriting of member strengths after losses.
#include "troop.h"
#include "troop_internal.h"
#include "my_unit.h"
#include "rule_option.h"
#include <algorithm>
#include <cstring>

using namespace troop_detail;

namespace {

// Works out a troop's state and abilities from its own record, the weapon record found by
// WeaponOf, the armament pack in use and the rules of its game. SetMembers is where losses take
// effect: it rewrites the strengths, passes the loss on to boarded cargo through CascadeLosses and
// then updates the game's counters. Experience gains pass through AddExperienceGain, which applies
// the rule and the campaign scaling before SetExperience stores the value. Links to carried troops
// and carriers hold slot plus one, so that zero means none, whereas lastPlace holds a plain index
// beside its kind.
const int rankThresholds[RANK_COUNT - 1] = {200, 500, 1000, 1700, 2500};
const char* const rankLetters[RANK_COUNT] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "★"};

// Member strengths of a troop or a roster entry: the members are the non-zero ones.
int CountNonZero(const uint8_t (&members)[TROOP_MEMBERS])
{
    int count = 0;
    for (uint8_t member : members)
        count += member != 0 ? 1 : 0;
    return count;
}

// Total ammunition of the armed slots of one armament type.
int AmmunitionOfType(const TroopRecord& troop, int type)
{
    const WeaponRecord* weapon = WeaponOf(troop);
    if (!weapon)
        return 0;
    int total = 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (weapon->HasArmament(slot) && weapon->GetSlotArmamentType(slot) == type)
            total += troop.ammunition[slot];
    }
    return total;
}

// Empties the lower slots first: taking 5 from matching slots that hold 3 and 4 leaves 0 and 2.
// When the troop has less than amount, the matching slots end at zero and the shortfall is not
// reported.
void ConsumeAmmunitionOfType(TroopRecord& troop, int type, int amount)
{
    const WeaponRecord* weapon = WeaponOf(troop);
    if (!weapon)
        return;
    for (int slot = 0; slot < WEAPON_SLOTS && amount > 0; ++slot) {
        if (!weapon->HasArmament(slot) || weapon->GetSlotArmamentType(slot) != type)
            continue;
        int taken = std::min<int>(amount, troop.ammunition[slot]);
        troop.ammunition[slot] = static_cast<uint8_t>(troop.ammunition[slot] - taken);
        amount -= taken;
    }
}

// Declared ahead because this function and CascadeLosses call each other, one level of cargo per
// round.
void SetMembersAtDepth(TroopRecord& troop, int country, const int16_t* values, int attackingCountry, int depth);

// Step 4 of SetMembers: the cargo loses as much of its strength as the carrier did.
void CascadeLosses(TroopRecord& carrier, int country, int stepsBefore, int stepsAfter, int attackingCountry, int depth)
{
    // Cargo may carry cargo of its own; this bound ends the recursion even if the links form a
    // loop.
    if (depth >= MAX_NESTED_CARGO)
        return;
    bool strengthLimit = RuleOn(carrier, RO_CARGO_STRENGTH_LIMIT);
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        TroopRecord* cargo = CarriedRecord(carrier, index, country);
        const WeaponRecord* cargoWeapon = cargo ? WeaponOf(*cargo) : nullptr;
        // An entry counts only while its troop is in status 1 and marked as boarded, so a leftover
        // link does no harm to a troop that has left.
        if (!cargoWeapon || cargo->GetStatus() != 1 || !cargo->HasFlag(TF_BOARDED))
            continue;
        int steps = cargo->GetStrengthSteps();
        int kept = steps;
        // Two ways to lower the cargo. For cargo at 8 steps in a carrier that falls from 10 to 5,
        // the limit rule caps it at 5, while the proportional rule gives 8 * 5 / 10 = 4.
        if (strengthLimit) {
            if (steps > stepsAfter)
                kept = stepsAfter;
        } else if (stepsBefore > 0) {
            kept = steps * stepsAfter / stepsBefore;
            // Division may round down to nothing, as in 1 * 3 / 10; cargo of a surviving carrier
            // keeps at least one step.
            if (kept == 0 && stepsAfter > 0)
                kept = 1;
        }
        // Cargo is never raised here, even when the carrier gained strength.
        if (kept >= steps)
            continue;
        int16_t values[TROOP_MEMBERS];
        for (int member = 0; member < TROOP_MEMBERS; ++member)
            values[member] = cargo->members[member];
        int unitSize = std::min(cargo->GetUnitSize(*cargoWeapon), TROOP_MEMBERS);
        if (unitSize == 1) {
            // A single-member unit holds its strength in members[0], so the steps are turned back
            // into points: durability 20 at 4 steps gives 8. While any step is kept, at least one
            // point stays, or the troop would vanish.
            int strength = cargoWeapon->memberDurability * kept / 10;
            values[0] = static_cast<int16_t>(kept > 0 ? std::max(strength, 1) : 0);
        } else {
            // Larger units lose whole members from the end of the list: a unit of 10 that keeps 4
            // steps keeps its first 4 entries.
            int keep = CeilDivide(static_cast<int64_t>(unitSize) * kept, 10);
            for (int member = keep; member < unitSize; ++member)
                values[member] = 0;
        }
        SetMembersAtDepth(*cargo, country, values, attackingCountry, depth + 1);
    }
}

void SetMembersAtDepth(TroopRecord& troop, int country, const int16_t* values, int attackingCountry, int depth)
{
    // Both figures are computed from members, so they must be taken before the strengths are
    // overwritten.
    int stepsBefore = troop.GetStrengthSteps();
    int membersBefore = troop.GetMemberCount();

    int next = 0;
    uint8_t members[TROOP_MEMBERS] = {};
    // Survivors move to the front, so 0, 5, 0, 3 becomes 5, 3. Values of zero or less are dropped,
    // and a null values removes all members. A value must fit in a byte.
    for (int member = 0; values && member < TROOP_MEMBERS; ++member) {
        if (values[member] > 0)
            members[next++] = static_cast<uint8_t>(values[member]);
    }
    memcpy(troop.members, members, sizeof members);

    int stepsAfter = troop.GetStrengthSteps();
    int membersLost = membersBefore - troop.GetMemberCount();
    VRHCGame* game = OwnerGame(troop);
    // Without a game the new strengths stay in place, but neither cargo nor counters are touched.
    if (!game)
        return;
    bool ownTable = country >= 0 && country < COUNTRY_COUNT;
    if (ownTable) {
        game->countryTables.countries[country].membersLost += membersLost;
        game->refresh.statisticsChanged = 1;
    }
    // Raised on every rewrite of such a troop, whether or not it lost strength, and before
    // countries outside the table drop out.
    if (troop.conditionFlags & TCF_TRANSPORT_TARGET)
        game->victory.recheckFlags |= VRF_TROOP_REMOVED;
    if (!ownTable)
        return;   // missiles and civilians end here

    // Comes before the test for lost steps, because under RO_CARGO_STRENGTH_LIMIT cargo stronger
    // than its carrier is cut even if the carrier lost nothing now.
    CascadeLosses(troop, country, stepsBefore, stepsAfter, attackingCountry, depth);

    // A loss too small to lower the step count ends here: it is in the country's membersLost but
    // not in the statistics below.
    if (stepsBefore - stepsAfter < 1)
        return;
    bool attackerIsCountry = attackingCountry >= 0 && attackingCountry < COUNTRY_COUNT;
    if (attackerIsCountry)
        game->AddTroopStatistic(attackingCountry, membersLost);
    game->AddLossStatistic(country, troop.weaponId, membersLost, stepsBefore - stepsAfter);
    // Reached only when steps were lost, so a troop that was already at zero is not counted as
    // destroyed a second time.
    if (stepsAfter == 0) {
        if (attackerIsCountry)
            ++game->countryTables.countries[attackingCountry].troopsDestroyed;
        ++game->countryTables.countries[country].troopsLost;
        if (troop.HasFlag(TF_IN_PRODUCTION))
            ++game->countryTables.countries[country].productionLosses;
    }
}

void AddExperienceGain(TroopRecord& troop, int gain)
{
    if (!RuleOn(troop, RO_EXPERIENCE))
        return;
    const VRHCGame* game = OwnerGame(troop);
    if (game && game->IsCampaignGame())
        gain = ScaleExperienceGain(*game, gain);
    troop.AddExperience(gain);
}

} // namespace

// ---- ranks ----

int GetExperienceRank(int experience)
{
    // The rank is the number of thresholds reached, and meeting one exactly counts: 499 is rank 1,
    // 500 is rank 2.
    int rank = 0;
    for (int threshold : rankThresholds)
        rank += experience >= threshold ? 1 : 0;
    return rank;
}

const char* GetRankLetter(int rank)
{
    return rank >= 0 && rank < RANK_COUNT ? rankLetters[rank] : "";
}

// The threshold that opened the rank, so rank 3 gives 1000. Rank 0 and numbers outside the table
// give 0.
int GetRankFloor(int rank)
{
    return rank >= 1 && rank < RANK_COUNT ? rankThresholds[rank - 1] : 0;
}

// Ten percent more for each rank: rank 0 gives 100, rank 2 gives 120. Ranks outside the range are
// clamped.
int GetRankValuePercent(int rank)
{
    return 100 + 10 * std::clamp(rank, 0, RANK_COUNT - 1);
}

int GetRankProgressPercent(int experience)
{
    int rank = GetExperienceRank(experience);
    // The top rank has no next threshold, and reading one would run past the table.
    if (rank == RANK_COUNT - 1)
        return 100;
    int floor = GetRankFloor(rank);
    // For experience 750 the rank is 2 and the floor 500, so 250 * 100 / (1000 - 500) = 50.
    return (experience - floor) * 100 / (rankThresholds[rank] - floor);
}

// The same progress in units of ten points, for a display of the form "within of span": 750 gives
// 25 of 50, and the top rank shows as full with 100 of 100.
void GetRankProgress(int experience, int& within, int& span)
{
    int rank = GetExperienceRank(experience);
    if (rank == RANK_COUNT - 1) {
        within = span = 100;
        return;
    }
    int floor = GetRankFloor(rank);
    within = (experience - floor) / 10;
    span = (rankThresholds[rank] - floor) / 10;
}

int GetTroopRank(int code, int slot)
{
    const VRHCGame* game = GetGame();
    return game ? GetTroopRank(*game, code, slot) : 0;
}

int GetTroopRank(const VRHCGame& game, int code, int slot)
{
    const TroopRecord* troop = game.GetTroop(code, slot);
    return troop ? troop->GetRank() : 0;
}

// Uses the current game; without one the gain comes back unscaled.
int ScaleExperienceGain(int gain)
{
    const VRHCGame* game = GetGame();
    return game ? ScaleExperienceGain(*game, gain) : gain;
}

int ScaleExperienceGain(const VRHCGame& game, int gain)
{
    // Zero and losses pass unscaled; the minimum of 1 below would otherwise turn them into gains.
    if (gain <= 0)
        return gain;
    int divisor = game.GetCampaignExperienceDivisor();
    if (divisor <= 0)
        divisor = 1;   // a damaged campaign file must not divide by zero or turn gains into losses
    return std::max(CeilDivide(gain, divisor), 1);
}

// ---- access ----

int TroopRecord::GetCarriedTroop(int index, int& country) const
{
    // The result is slot plus one, or 0 for an empty entry or a bad index. The top bit marks a
    // civilian troop and replaces country; otherwise the caller's country stays, so it must be set
    // before the call.
    if (index < 0 || index >= CARRIED_ENTRIES)
        return 0;
    uint16_t entry = carried[index];
    if (entry & 0x8000)
        country = CIVILIAN_COUNTRY;
    return entry & 0x7FFF;
}

// Slot -1 is stored as 0, which is an empty entry.
void TroopRecord::SetCarriedTroop(int index, int slot)
{
    if (index >= 0 && index < CARRIED_ENTRIES)
        carried[index] = static_cast<uint16_t>((slot + 1) & 0x7FFF);
}

// Slot 4 is stored as 0x8005: the number plus one, with the civilian bit that GetCarriedTroop
// tests.
void TroopRecord::SetCarriedCivilianTroop(int index, int slot)
{
    if (index >= 0 && index < CARRIED_ENTRIES)
        carried[index] = static_cast<uint16_t>(((slot + 1) & 0x7FFF) | 0x8000);
}

void TroopRecord::ClearCarriedTroop(int index)
{
    if (index >= 0 && index < CARRIED_ENTRIES)
        carried[index] = 0;
}

void TroopRecord::ResetStateWords()
{
    memset(&order, 0, sizeof order);
}

void TroopRecord::ResetRouteBlock()
{
    autoMoveFlag = 0;
    memset(autoMoveBlock, 0, sizeof autoMoveBlock);
}

// ---- members, strength and rank ----

int TroopRecord::GetTotalStrength() const
{
    int total = 0;
    for (uint8_t member : members)
        total += member;
    return total;
}

int TroopRecord::GetMemberCount() const
{
    return CountNonZero(members);
}

int TroopRecord::GetUnitSize(const WeaponRecord& weapon) const
{
    // A warhead troop may have more members than its weapon's unit size; taking the larger number
    // keeps its strength from exceeding 10 steps.
    if (weapon.weaponType == WT_WARHEAD)
        return std::max<int>(weapon.unitSize, GetMemberCount());
    return weapon.unitSize;
}

int TroopRecord::GetStrengthSteps() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return 0;
    int unitSize = GetUnitSize(*weapon);
    // A single member is measured by its remaining points: 10 of durability 20 are 5 steps. Larger
    // units are measured by members alive, whatever their damage: 3 of 4 give 30 / 4 = 7.
    if (unitSize == 1) {
        // Zero durability cannot be a divisor, so such a member counts as whole or gone.
        if (weapon->memberDurability == 0)
            return members[0] > 0 ? 10 : 0;
        return CeilDivide(members[0] * 10, weapon->memberDurability);
    }
    return unitSize > 0 ? GetMemberCount() * 10 / unitSize : 0;
}

int TroopRecord::GetRank() const
{
    return GetExperienceRank(experience);
}

// ---- ammunition, fuel and supplies ----

bool TroopRecord::NeedsFuel() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const ArmamentPackRecord* pack = weapon ? CurrentPack(*this, *weapon) : nullptr;
    return pack && fuel < pack->fuel;
}

int TroopRecord::GetMaxAmmunition(int slot) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon || slot < 0 || slot >= WEAPON_SLOTS || armamentPack >= ARMAMENT_PACKS)
        return 0;
    // The larger load of the two forms counts, so the limit does not shrink when the weapon
    // changes form.
    int amount = weapon->packs[armamentPack].ammunition[slot];
    if (const WeaponRecord* form = weapon->GetTransformForm())
        amount = std::max<int>(amount, form->packs[armamentPack].ammunition[slot]);
    return amount;
}

int TroopRecord::GetSupplyPrice(int slot) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return 0;
    int price = weapon->GetSlotSupplyPrice(slot);
    if (const WeaponRecord* form = weapon->GetTransformForm())
        price = std::max(price, form->GetSlotSupplyPrice(slot));
    return price;
}

namespace {

// Whether some weapon slot passes the test.
template <typename Test>
bool AnySlot(Test test)
{
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (test(slot))
            return true;
    }
    return false;
}

bool IsSupplyType(int type)
{
    return type == AT_SUPPLY || type == AT_SABOTAGE;
}

} // namespace

// Measures against GetMaxAmmunition, which takes the transform form into account, unlike
// NeedsCombatAmmunition, which looks at the current weapon and pack only.
bool TroopRecord::NeedsAmmunition() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    return weapon && AnySlot([&](int slot) {
               return weapon->HasArmamentOrForm(slot) && ammunition[slot] < GetMaxAmmunition(slot);
           });
}

// Supply and sabotage slots are left out, so a troop short of those alone does not count as
// needing ammunition for combat.
bool TroopRecord::NeedsCombatAmmunition() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const ArmamentPackRecord* pack = weapon ? CurrentPack(*this, *weapon) : nullptr;
    return pack && AnySlot([&](int slot) {
               return weapon->HasArmament(slot) && !IsSupplyType(weapon->GetSlotArmamentType(slot)) &&
                      ammunition[slot] < pack->ammunition[slot];
           });
}

// The slot must be completely empty, and the pack must give it a load; a partly used slot does not
// count.
bool TroopRecord::HasEmptySupplySlot() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const ArmamentPackRecord* pack = weapon ? CurrentPack(*this, *weapon) : nullptr;
    return pack && AnySlot([&](int slot) {
               return pack->ammunition[slot] > 0 && ammunition[slot] == 0 &&
                      IsSupplyType(weapon->GetSlotArmamentType(slot));
           });
}

int TroopRecord::GetMissingMembers() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (weapon && weapon->weaponType == WT_HEADQUARTERS)
        return 0;
    // A memberLimit of 0 means no limit of its own, so the full TROOP_MEMBERS applies.
    return (memberLimit ? memberLimit : TROOP_MEMBERS) - GetMemberCount();
}

bool TroopRecord::HasDamagedMembers() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return false;
    // The unit size may exceed the member array, so the loop is bounded by both.
    int unitSize = std::min(GetUnitSize(*weapon), TROOP_MEMBERS);
    for (int member = 0; member < unitSize; ++member) {
        // An entry of zero is a missing member, not a damaged one.
        if (members[member] > 0 && members[member] < weapon->memberDurability)
            return true;
    }
    return false;
}

// Fuel caps the points one for one: normalMove 6 with 4 fuel gives 4.
int TroopRecord::GetMovePoints() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const ArmamentPackRecord* pack = weapon ? CurrentPack(*this, *weapon) : nullptr;
    return pack ? std::min<int>(pack->normalMove, fuel) : 0;
}

int TroopRecord::GetFastMovePoints() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const ArmamentPackRecord* pack = weapon ? CurrentPack(*this, *weapon) : nullptr;
    // Half the fuel is the cap, rounded down, so 7 fuel allow 3 points at most.
    return pack ? std::min<int>(pack->fastMove, fuel / 2) : 0;
}

int TroopRecord::GetSupplyAmmo() const
{
    return AmmunitionOfType(*this, AT_SUPPLY);
}

int TroopRecord::GetEngineeringAmmo() const
{
    return AmmunitionOfType(*this, AT_SABOTAGE);
}

void TroopRecord::ConsumeSupplyAmmo(int amount)
{
    ConsumeAmmunitionOfType(*this, AT_SUPPLY, amount);
}

void TroopRecord::ConsumeEngineeringAmmo(int amount)
{
    ConsumeAmmunitionOfType(*this, AT_SABOTAGE, amount);
}

int TroopRecord::FindEcmSlot() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot) {
        if (IsLoadedSlot(*this, *weapon, slot) && weapon->GetSlotArmamentType(slot) == AT_ECM)
            return slot;
    }
    return -1;
}

// Fatigue blocks this whether or not RO_FATIGUE is on, unlike in CanFight. The slot list is thrown
// away; only whether one was found matters.
bool TroopRecord::CanSelfDestruct() const
{
    std::vector<int> slots;
    return fatigue < MAX_FATIGUE && CollectSelfDestructSlots(slots);
}

// Slots are added to the list without clearing it, so the caller passes an empty one; the result
// speaks only of slots found in this call.
bool TroopRecord::CollectSelfDestructSlots(std::vector<int>& slots) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    bool any = false;
    for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot) {
        if (IsLoadedSlot(*this, *weapon, slot) && weapon->GetSlotArmamentType(slot) == AT_SELF_DESTRUCT) {
            slots.push_back(slot);
            any = true;
        }
    }
    return any;
}

// The two filters work independently: readyOnly asks for a launch delay of zero, moveAttackOnly
// for AF_AFTER_MOVE. As in CollectSelfDestructSlots, found slots are appended.
bool TroopRecord::CollectMissileSlots(bool readyOnly, std::vector<int>& slots, bool moveAttackOnly) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    bool any = false;
    for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot) {
        if (!IsLoadedSlot(*this, *weapon, slot) || weapon->GetSlotMissileWeaponId(slot) < 1)
            continue;
        if ((readyOnly && launchDelays[slot] != 0) ||
            (moveAttackOnly && !(weapon->GetSlotArmamentFlags(slot) & AF_AFTER_MOVE)))
            continue;
        slots.push_back(slot);
        any = true;
    }
    return any;
}

// Returns 0 both when a missile is ready and when there is no loaded missile slot, so ask
// CollectMissileSlots to tell the two apart.
int TroopRecord::GetMinLaunchDelay() const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    int smallest = -1;
    for (int slot = 0; weapon && slot < WEAPON_SLOTS; ++slot) {
        if (IsLoadedSlot(*this, *weapon, slot) && weapon->GetSlotMissileWeaponId(slot) >= 1 &&
            (smallest < 0 || launchDelays[slot] < smallest))
            smallest = launchDelays[slot];
    }
    return smallest < 0 ? 0 : smallest;
}

// ---- places ----

int TroopRecord::FindCarriedByWeaponType(int country, int weaponType) const
{
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int slot = -1;
        const TroopRecord* cargo = CarriedRecord(*this, index, country, &slot);
        const WeaponRecord* weapon = cargo ? WeaponOf(*cargo) : nullptr;
        // CarriedRecord fills in slot for the entry it finds; the result is that slot plus one,
        // with 0 for no match.
        if (weapon && weapon->weaponType == weaponType)
            return slot + 1;
    }
    return 0;
}

// lastPlace is shared by carriers and buildings, and lastPlaceKind says which it holds: 1 for a
// carrier slot, 2 for a building index. Setting one therefore forgets the other.
void TroopRecord::SetLastCarrier(int slot)
{
    lastPlaceKind = 1;
    lastPlace = static_cast<uint16_t>(slot);
}

void TroopRecord::SetLastBuilding(int index)
{
    lastPlaceKind = 2;
    lastPlace = static_cast<uint16_t>(index);
}

int TroopRecord::GetLastCarrier() const
{
    return lastPlaceKind == 1 ? lastPlace : -1;
}

int TroopRecord::GetLastBuilding() const
{
    return lastPlaceKind == 2 ? lastPlace : -1;
}

// buildingNumber counts from one. With 0 the troop still leaves, but its remembered last place
// stays as it was.
void TroopRecord::LeaveBuilding(int buildingNumber)
{
    flags &= static_cast<uint16_t>(~TF_HOUSED);
    if (buildingNumber > 0)
        SetLastBuilding(buildingNumber - 1);
}

void TroopRecord::LeaveCarrier()
{
    flags &= static_cast<uint16_t>(~TF_BOARDED);
    // The slot must be remembered before carrierSlot is cleared below.
    if (carrierSlot != 0)
        SetLastCarrier(carrierSlot - 1);
    carrierCountry = 0;
    carrierSlot = 0;
}

// The order is dropped only if it is of kind 3 and aims at this very target; other orders stay.
// The target itself is cleared in either case.
void TroopRecord::ResetOrderForTarget()
{
    if (orderTarget != 0 && order.kind == 3 && order.values[2] == orderTarget)
        ResetStateWords();
    orderTarget = 0;
}

bool TroopRecord::HasCarrierLostStrength()
{
    const VRHCGame* game = OwnerGame(*this);
    // The slot is checked against the carrier country's troop count before CarrierOf follows the
    // link.
    if (!game || carrierCountry == 0 || carrierSlot == 0 || carrierSlot - 1 >= game->GetTroopCount(carrierCountry - 1))
        return false;
    const TroopRecord* linked = CarrierOf(*this);
    if (!linked)
        return false;
    int total = linked->GetTotalStrength();
    // The remembered strength is left alone on a loss: with 40 remembered and 30 now, later calls
    // also answer true until the carrier is back at 40. A remembered 0 means no earlier value, so
    // the first call only records.
    if (carrierStrength != 0 && total < carrierStrength)
        return true;
    carrierStrength = static_cast<uint16_t>(total);
    return false;
}

// ---- combat abilities ----

bool TroopRecord::CanFight() const
{
    // Full fatigue stops a troop only while the fatigue rule is on.
    return !(RuleOn(*this, RO_FATIGUE) && fatigue >= MAX_FATIGUE);
}

bool TroopRecord::CanAttackClass(int targetClass) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    return weapon && CanFight() && AnySlot([&](int slot) {
               return IsLoadedSlot(*this, *weapon, slot) && weapon->GetSlotHitRate(slot, targetClass) > 0;
           });
}

int TroopRecord::GetSearchRange(int layer) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const VRHCGame* game = OwnerGame(*this);
    if (!weapon || !game)
        return 0;
    // Jamming comes first, so neither layers nor night change the range of 1.
    if (jammedByMask != 0)
        return 1;
    // Without the layered rule the weapon's maximum range serves for every layer.
    int range = weapon->GetMaxSearchRange();
    if (game->GetRuleOption(RO_LAYERED_SEARCH))
        range = layer >= 0 && layer < ALTITUDE_LAYERS ? weapon->search[layer] : 0;
    // Range 5 with nightAbility 50 gives 250 / 100 = 2; at night the result does not fall below 1.
    if (game->IsNightTurn())
        range = std::max(range * weapon->nightAbility / 100, 1);
    return range;
}

int TroopRecord::GetHitRate(int slot, int targetClass) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    const VRHCGame* game = OwnerGame(*this);
    if (!weapon || !game)
        return 0;
    int rate = weapon->GetSlotHitRate(slot, targetClass);
    // Only a positive rate is scaled, so a class the slot cannot hit stays at 0 and is not lifted
    // to 1.
    if (rate > 0 && game->IsNightTurn())
        rate = std::max(rate * weapon->nightAbility / 100, 1);
    return rate;
}

int TroopRecord::GetBombingValue(int slot) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon)
        return 0;
    // Warheads always use slot 0, whatever slot is asked for. With 2 attacks of power 10 and a
    // single member at 5 steps the value is 20 * 5 / 10 = 10.
    if (weapon->weaponType == WT_WARHEAD) {
        if (weapon->GetSlotBombingPower(0) == 0)
            return 0;
        int value = weapon->GetSlotAttackCount(0) * weapon->GetSlotBombingPower(0);
        if (GetUnitSize(*weapon) == 1)
            value = value * GetStrengthSteps() / 10;
        return std::max(value, 1) * GetMemberCount();
    }
    // Slot -1 asks for the value without a weapon slot: engineers count 5 per member, other troops
    // their strength steps.
    if (slot == -1)
        return weapon->weaponType == WT_ENGINEERS ? GetMemberCount() * 5 : GetStrengthSteps();
    if (slot < 0 || slot >= WEAPON_SLOTS)
        return 0;
    return weapon->GetSlotAttackCount(slot) * weapon->GetSlotBombingPower(slot) * GetMemberCount();
}

// A slot must have all of requiredFlags and none of excludedFlags. Missile slots are passed over,
// and 0 means that no slot can hit the class.
int TroopRecord::GetMaxRange(int targetClass, bool moveAttackOnly, int requiredFlags, int excludedFlags) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon || !CanFight())
        return 0;
    if (moveAttackOnly)
        requiredFlags |= AF_AFTER_MOVE;
    int best = 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int armamentFlags = weapon->GetSlotArmamentFlags(slot);
        if (!IsLoadedSlot(*this, *weapon, slot) || weapon->IsSlotMissile(slot) ||
            (armamentFlags & requiredFlags) != requiredFlags || (armamentFlags & excludedFlags) != 0 ||
            weapon->GetSlotHitRate(slot, targetClass) <= 0)
            continue;
        best = std::max(best, weapon->GetSlotRange(slot));
    }
    return best;
}

// Leaves out slots marked AF_AFTER_MOVE, the very ones GetMaxRangeMoveAttack is limited to.
int TroopRecord::GetMaxRangeNoMoveAttack(int targetClass) const
{
    return GetMaxRange(targetClass, false, 0, AF_AFTER_MOVE);
}

int TroopRecord::GetMaxRangeMoveAttack(int targetClass) const
{
    return GetMaxRange(targetClass, true, 0, 0);
}

int TroopRecord::GetMaxRangeWithFlag4(int targetClass, bool moveAttackOnly) const
{
    return GetMaxRange(targetClass, moveAttackOnly, AF_MEGA, 0);
}

int TroopRecord::GetMaxRangeWithoutFlag4(int targetClass, bool moveAttackOnly) const
{
    return GetMaxRange(targetClass, moveAttackOnly, 0, AF_MEGA);
}

// Returns the first fitting slot, not the strongest. The filters match GetMaxRange, so for a
// positive distance a slot is found exactly when that range reaches it; a change to one must be
// made in the other.
int TroopRecord::FindSlotInRange(int targetClass, int distance, bool moveAttackOnly, int requiredFlags,
                                 int excludedFlags) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon || !CanFight())
        return -1;
    if (moveAttackOnly)
        requiredFlags |= AF_AFTER_MOVE;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int armamentFlags = weapon->GetSlotArmamentFlags(slot);
        if (IsLoadedSlot(*this, *weapon, slot) && !weapon->IsSlotMissile(slot) &&
            (armamentFlags & requiredFlags) == requiredFlags && (armamentFlags & excludedFlags) == 0 &&
            weapon->GetSlotHitRate(slot, targetClass) > 0 && weapon->GetSlotRange(slot) >= distance)
            return slot;
    }
    return -1;
}

int TroopRecord::FindSlotInRangeWithFlag4(int targetClass, int distance, bool moveAttackOnly) const
{
    return FindSlotInRange(targetClass, distance, moveAttackOnly, AF_MEGA, 0);
}

int TroopRecord::FindSlotInRangeWithoutFlag4(int targetClass, int distance, bool moveAttackOnly) const
{
    return FindSlotInRange(targetClass, distance, moveAttackOnly, 0, AF_MEGA);
}

// Unlike GetMaxRange this asks for no hit rate and does not pass over missile slots.
int TroopRecord::GetMaxRangeOfArmamentType(int armamentType, bool moveAttackOnly) const
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon || !CanFight())
        return 0;
    int best = 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (IsLoadedSlot(*this, *weapon, slot) && weapon->GetSlotArmamentType(slot) == armamentType &&
            (!moveAttackOnly || (weapon->GetSlotArmamentFlags(slot) & AF_AFTER_MOVE)))
            best = std::max(best, weapon->GetSlotRange(slot));
    }
    return best;
}

// ---- experience, members and the acted mark ----

void TroopRecord::SetExperience(int value, bool force)
{
    // A troop with a myUnitId keeps its rank unless forced: at 620 points, a new value of 450 is
    // raised to 500, the floor of rank 2.
    if (!force && myUnitId > 0)
        value = std::max(value, GetRankFloor(GetRank()));
    experience = static_cast<uint16_t>(value);
}

void TroopRecord::AddExperience(int delta)
{
    // Clamping first keeps the sum within what the 16-bit field is meant to hold; the rank floor
    // is applied afterwards.
    SetExperience(std::clamp(experience + delta, 0, MAX_EXPERIENCE), false);
}

void TroopRecord::GainExperienceSmall()
{
    AddExperienceGain(*this, 10);
}

void TroopRecord::GainExperienceByMembers()
{
    // Ten points for every two members, an odd one counting as a pair: 4 members gain 20, 5 gain
    // 30.
    AddExperienceGain(*this, (GetMemberCount() + 1) / 2 * 10);
}

void TroopRecord::GainExperienceLarge()
{
    AddExperienceGain(*this, 50);
}

void TroopRecord::SetMembers(int country, const int16_t* values, int attackingCountry)
{
    SetMembersAtDepth(*this, country, values, attackingCountry, 0);
}

// Choosing a pack also fills the troop up: ammunition by the same larger-of-two-forms rule as
// GetMaxAmmunition, fuel from the weapon's own pack. An invalid pack changes nothing.
void TroopRecord::SelectArmamentPack(int pack)
{
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!weapon || pack < 0 || pack >= ARMAMENT_PACKS)
        return;
    armamentPack = static_cast<uint8_t>(pack);
    const WeaponRecord* form = weapon->GetTransformForm();
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        int amount = weapon->packs[pack].ammunition[slot];
        if (form)
            amount = std::max<int>(amount, form->packs[pack].ammunition[slot]);
        ammunition[slot] = static_cast<uint8_t>(amount);
    }
    fuel = weapon->packs[pack].fuel;
}

// Besides setting the mark, this reveals mines in the neighbouring hexes to the country whose turn
// it is.
void TroopRecord::MarkActed()
{
    flags |= TF_ACTED;
    VRHCGame* game = OwnerGame(*this);
    const WeaponRecord* weapon = WeaponOf(*this);
    if (!game || !weapon || !IsOnMap())
        return;
    int current = game->turn.state.currentCountry;
    // The number becomes a bit position in mineKnownBy, so values past the country table must stop
    // here.
    if (current >= COUNTRY_COUNT)
        return;
    // Ground troops find land mines and sea troops sea mines; other layers find none.
    int mineKind = weapon->layer == AL_GROUND ? MINE_LAND : weapon->layer == AL_SEA ? MINE_SEA : 0;
    if (mineKind == 0)
        return;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint hex = game->GetNeighbourHex(col, row, direction);
        MapCellRecord* cell = hex.IsNone() ? nullptr : game->GetCell(hex.col, hex.row);
        if (cell && cell->mineKind == mineKind)
            cell->mineKnownBy |= static_cast<uint8_t>(1 << current);
    }
}
// ---- my-unit entries ----

int MyUnitRecord::GetMemberCount() const
{
    return CountNonZero(members);
}

void MyUnitRecord::ToTroop(TroopRecord& troop) const
{
    // Clearing the record first leaves places, flags, orders and cargo empty; a roster entry
    // supplies none of them.
    memset(&troop, 0, sizeof troop);
    troop.SetStatus(1);
    memcpy(troop.name, name, sizeof troop.name);
    troop.name[sizeof troop.name - 1] = '\0';   // a roster file is outside input
    troop.weaponId = weaponId;
    memcpy(troop.members, members, sizeof troop.members);
    troop.memberLimit = memberLimit;
    troop.armamentPack = armamentPack;
    memcpy(troop.ammunition, ammunition, sizeof troop.ammunition);
    troop.fuel = fuel;
    troop.SetExperience(experience, true);
    troop.myUnitId = uniqueId;
}

int64_t MyUnitRecord::GetValue() const
{
    const VRHCGame* game = OwnerGame(*this);
    const WeaponRecord* weapon = game ? game->GetWeapon(weaponId) : nullptr;
    if (!weapon)
        return 0;
    // Rank 2, 10 members and price 50 give 120 * 10 * 50 / 100 = 600. The cast comes first so that
    // the whole product is computed in 64 bits.
    return static_cast<int64_t>(GetRankValuePercent(GetExperienceRank(experience))) * GetMemberCount() *
           weapon->price / 100;
}

void MyUnitRecord::SetExperience(int value, bool force)
{
    // Roster entries have the rank floor without any test of their id, unlike troops.
    if (!force)
        value = std::max(value, GetRankFloor(GetExperienceRank(experience)));
    experience = static_cast<uint16_t>(value);
}
