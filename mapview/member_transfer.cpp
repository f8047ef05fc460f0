// Merge and split arithmetic on copies of the two troops.
#include "member_transfer.h"
#include "game.h"
#include "rule_option.h"
#include <algorithm>
#include <cstring>

namespace {

// Members from a list of strengths, packed to the front.
void SetMembers(TroopRecord& troop, const uint8_t* first, int firstCount, const uint8_t* second, int secondCount)
{
    // Filling a zeroed array and copying it whole clears the slots behind the last member, so
    // strengths from an earlier division do not stay in the troop.
    uint8_t members[TROOP_MEMBERS] = {};
    int next = 0;
    for (int i = 0; i < firstCount && next < TROOP_MEMBERS; ++i)
        members[next++] = first[i];
    for (int i = 0; i < secondCount && next < TROOP_MEMBERS; ++i)
        members[next++] = second[i];
    memcpy(troop.members, members, sizeof members);
}

// Fuel is computed as int and narrowed here: 5 - 8 gives -3, which becomes 0 instead of wrapping
// to 65533.
uint16_t ClampFuel(int fuel)
{
    return static_cast<uint16_t>(std::clamp(fuel, 0, 0xFFFF));
}

} // namespace

int MemberTransfer::MoveCost(const VRHCGame& game, const TroopRecord& troop, HexPoint hex)
{
    int cost = game.GetMoveCostTo(hex.col, hex.row);
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    // The pack number is checked before it indexes packs. With a normal move of 6, a cost of 6
    // stays 6 and a cost of 7 becomes 14.
    if (weapon && game.GetRuleOption(RO_FAST_MOVE) && troop.armamentPack < ARMAMENT_PACKS &&
        cost > weapon->packs[troop.armamentPack].normalMove)
        cost *= 2;
    return cost;
}

// Stores the starting values as a baseline for Redistribute. If a troop is missing, both copies
// stay empty and the three buttons are off.
MergeTransfer::MergeTransfer(const VRHCGame& game, int country, int actingSlot, int partnerSlot, HexPoint commandHex)
{
    const TroopRecord* acting = game.GetTroop(country, actingSlot);
    const TroopRecord* partner = game.GetTroop(country, partnerSlot);
    if (!acting || !partner) {
        okEnabled = toAEnabled = toBEnabled = false;
        return;
    }
    a = *acting;
    b = *partner;
    const WeaponRecord* weapon = game.GetWeapon(a.weaponId);
    unitSize = weapon ? weapon->unitSize : 0;
    const int commandCost = MoveCost(game, a, commandHex);
    // The partner's hex is outside the move range when the partner blocks it (its cost is then -1):
    // the members moving on pay nothing more rather than gaining fuel from the negative cost.
    const int partnerCost = MoveCost(game, a, {b.col, b.row});
    // With a command cost of 4 and a partner cost of 6, extraCost is 2: A at 20 fuel keeps 16, and
    // a member moving on brings 14.
    extraCost = partnerCost < 0 ? 0 : partnerCost - commandCost;
    fuelA0 = static_cast<int>(a.fuel) - commandCost;
    a.fuel = ClampFuel(fuelA0);
    fuelB0 = b.fuel;
    membersA0 = a.GetMemberCount();
    membersB0 = b.GetMemberCount();
    experienceA0 = a.experience;
    experienceB0 = b.experience;
    fatigueA0 = a.fatigue;
    fatigueB0 = b.fatigue;
    memcpy(strengthA0, a.members, sizeof strengthA0);
    memcpy(strengthB0, b.members, sizeof strengthB0);
    // A merge moves at least one member.
    okEnabled = false;
    toAEnabled = false;
}

// Works from the stored baseline, not from the current a and b, so stepping back and forth adds up
// no rounding loss. A's fuel, experience and fatigue stay, because they are values per member.
void MergeTransfer::Redistribute(int n)
{
    n = std::clamp(n, membersB0, std::min(membersB0 + membersA0, TROOP_MEMBERS));
    const int k = n - membersB0;
    SetMembers(b, strengthB0, membersB0, strengthA0, k);
    SetMembers(a, strengthA0 + k, membersA0 - k, nullptr, 0);
    // n is the divisor below, so an empty B ends here.
    if (n <= 0)
        return;
    // The averages are weighted by members and rounded down: 3 members at 10 fuel and 2 arriving
    // with 14 give 58 / 5 = 11.
    const int64_t movedFuel = std::max<int64_t>(0, static_cast<int64_t>(fuelA0 - extraCost) * k);
    b.fuel = ClampFuel(static_cast<int>((movedFuel + static_cast<int64_t>(fuelB0) * membersB0) / n));
    b.SetExperience((experienceB0 * membersB0 + experienceA0 * k) / n, false);
    b.fatigue = static_cast<uint16_t>((fatigueB0 * membersB0 + fatigueA0 * k) / n);
}

bool MergeTransfer::MoveToB()
{
    if (MembersB() >= unitSize || MembersA() == 0)
        return false;
    Redistribute(MembersB() + 1);
    okEnabled = true;
    toAEnabled = true;
    toBEnabled = MembersB() < unitSize && MembersA() > 0;
    return true;
}

// Gives back members that came from A; B's own stay. Once A has its starting count again, OK and
// this arrow turn off.
bool MergeTransfer::MoveToA()
{
    if (MembersA() >= unitSize || MembersB() <= membersB0)
        return false;
    Redistribute(MembersB() - 1);
    okEnabled = MembersA() != membersA0;
    toAEnabled = MembersB() != membersB0;
    toBEnabled = true;
    return true;
}

SplitTransfer::SplitTransfer(const VRHCGame& game, int country, int actingSlot, HexPoint commandHex, HexPoint splitHex)
{
    const TroopRecord* acting = game.GetTroop(country, actingSlot);
    if (!acting) {
        okEnabled = toAEnabled = toBEnabled = false;
        return;
    }
    a = *acting;
    b = *acting;
    // Both costs are taken from the same starting fuel, so it is saved before a.fuel changes.
    const int fuelBefore = a.fuel;
    a.fuel = ClampFuel(fuelBefore - MoveCost(game, a, commandHex));
    b.fuel = ClampFuel(fuelBefore - MoveCost(game, a, splitHex));
    membersA0 = a.GetMemberCount();
    memcpy(strengthA0, a.members, sizeof strengthA0);
    // The odd member goes to B: 5 members divide into 3 for B and 2 for A.
    Divide((membersA0 + 1) / 2);
    toBEnabled = MembersA() > 1;
    toAEnabled = MembersB() > 1;
}

// Cuts the stored strengths at m, so a step back restores the former division.
void SplitTransfer::Divide(int m)
{
    m = std::clamp(m, 0, membersA0);
    SetMembers(b, strengthA0, m, nullptr, 0);
    SetMembers(a, strengthA0 + m, membersA0 - m, nullptr, 0);
}

bool SplitTransfer::MoveToA()
{
    if (MembersB() < 2)
        return false;
    Divide(MembersB() - 1);
    toAEnabled = MembersB() > 1;
    toBEnabled = true;
    return true;
}

bool SplitTransfer::MoveToB()
{
    if (MembersA() < 2)
        return false;
    Divide(MembersB() + 1);
    toBEnabled = MembersA() > 1;
    toAEnabled = true;
    return true;
}
