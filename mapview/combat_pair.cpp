// CombatPairRecord: filling the sides from the troops and counting members.
#include "combat_pair.h"
#include "game.h"
#include "rule_option.h"
#include "troop.h"
#include <algorithm>
#include <cstring>

namespace {

// Fills the two sides of a fight from the game's troops and, once the fight is decided, writes one
// side's outcome back into its troop. SetSide does the filling for both roles. It starts the
// before and after members equal, so a side nobody hits loses nothing. The fight itself changes
// only the record, and the troop changes when ApplyResultToTroop runs. Markers and missing troops
// stay in the pair as sides without a unit, which the later steps test through HasUnit.
constexpr int LAST_TROOP_CODE = MISSILE_CODE_BASE + 8;   // codes above it are markers

// The record is packed: its fields are read in place, never through a pointer of their own type.
int CountAboveZero(const CombatSideRecord& side, bool after)
{
    int count = 0;
    // A member counts only above zero, so an after value driven below zero is a loss like an exact
    // zero.
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        if ((after ? side.membersAfter[i] : side.membersBefore[i]) > 0)
            ++count;
    return count;
}

// The troop's member strengths as both the before and the after values, and its living members.
void CopyMembers(const TroopRecord& troop, CombatSideRecord& record)
{
    int living = 0;
    for (int i = 0; i < COMBAT_MEMBERS; ++i) {
        record.membersBefore[i] = record.membersAfter[i] = troop.members[i];
        if (troop.members[i] != 0)
            ++living;
    }
    record.memberCount = static_cast<int16_t>(living);
}

// The side's member strengths as the 16-bit values the troop record takes.
void ReadMembers(const CombatSideRecord& side, bool after, int16_t (&values)[COMBAT_MEMBERS])
{
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        values[i] = after ? side.membersAfter[i] : side.membersBefore[i];
}

// Asks the troop's own step calculation what it would give with the record's members. The members
// go into a local copy, so the troop in the game stays untouched.
int StrengthWithMembers(const VRHCGame& game, const CombatPairRecord& pair, int side, bool after)
{
    const TroopRecord* troop = pair.HasUnit(side) ? game.GetTroop(pair.sides[side].code, pair.sides[side].slot)
                                                  : nullptr;
    if (!troop)
        return 0;
    TroopRecord copy = *troop;
    int16_t values[COMBAT_MEMBERS];
    ReadMembers(pair.sides[side], after, values);
    // Troop members are bytes while the record holds 16-bit values: -3 becomes 0 instead of
    // wrapping round to 253.
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        copy.members[i] = static_cast<uint8_t>(std::clamp<int>(values[i], 0, 255));
    return copy.GetStrengthSteps();
}

} // namespace

void CombatPairRecord::SetSide(const VRHCGame& game, int side, int code, int slot)
{
    CombatSideRecord& record = sides[side];
    // The flag belongs to the whole pair, so filling either side clears it; set it only after both
    // sides are filled.
    selfDestruct = 0;
    const TroopRecord* troop = code > LAST_TROOP_CODE ? nullptr : game.GetTroop(code, slot);
    if (!troop) {
        // A marker, or a reference that names no troop: nothing on this side can fire or be hit.
        memset(&record, 0, sizeof record);
        // A marker keeps its code, while a troop code whose slot is empty becomes -1, so HasUnit
        // is false for it.
        record.code = static_cast<int16_t>(code > LAST_TROOP_CODE ? code : -1);
        record.country = record.code;
        record.slot = static_cast<int16_t>(slot);
        // A ground point packs its hex into the slot: column 5, row 3 is 5 + 3 * 256 = 773.
        HexPoint hex = UnpackHexWord(slot);
        record.col = hex.col;
        record.row = hex.row;
        record.armamentSlot = -1;
        return;
    }
    record.code = static_cast<int16_t>(code);
    record.slot = static_cast<int16_t>(slot);
    record.country = static_cast<int16_t>(OwnerOfCode(code));
    record.weaponId = static_cast<int16_t>(troop->weaponId);
    record.armamentSlot = -1;
    record.col = troop->col;
    record.row = troop->row;
    record.hitRate = record.attackValue = record.defenceRate = record.defenceValue = 0;
    record.power = record.attackCount = 0;
    record.movedFirst = record.isTarget = 0;
    CopyMembers(*troop, record);
    record.experience = record.experienceAfter = static_cast<int16_t>(troop->experience);
}

void CombatPairRecord::SetAttacker(const VRHCGame& game, int code, int slot, int fromCol, int fromRow,
                                   int movedFirst)
{
    // SetSide must come first: it writes the troop's present hex and clears movedFirst, which the
    // lines below replace with the hex and move state the attack is made from.
    SetSide(game, 0, code, slot);
    sides[0].col = fromCol;
    sides[0].row = fromRow;
    sides[0].movedFirst = static_cast<uint8_t>(movedFirst);
}

void CombatPairRecord::SetAttackerInPlace(const VRHCGame& game, int code, int slot)
{
    SetSide(game, 0, code, slot);
}

void CombatPairRecord::SetDefender(const VRHCGame& game, int code, int slot)
{
    SetSide(game, 1, code, slot);
}

void CombatPairRecord::SnapshotMembers(const VRHCGame& game, int side)
{
    CombatSideRecord& record = sides[side];
    const TroopRecord* troop = HasUnit(side) ? game.GetTroop(record.code, record.slot) : nullptr;
    // Both arrays are overwritten, so a result not yet applied is lost. Without a troop the record
    // stays as it was.
    if (troop)
        CopyMembers(*troop, record);
}

void CombatPairRecord::UpdateMemberCount(int side)
{
    sides[side].memberCount = static_cast<int16_t>(CountMembersAfter(side));
}

int CombatPairRecord::CountMembersBefore(int side) const
{
    return CountAboveZero(sides[side], false);
}

int CombatPairRecord::CountMembersAfter(int side) const
{
    return CountAboveZero(sides[side], true);
}

int CombatPairRecord::StrengthBefore(const VRHCGame& game, int side) const
{
    return StrengthWithMembers(game, *this, side, false);
}

int CombatPairRecord::StrengthAfter(const VRHCGame& game, int side) const
{
    return StrengthWithMembers(game, *this, side, true);
}

void CombatPairRecord::ApplyResultToTroop(VRHCGame& game, int side) const
{
    const CombatSideRecord& record = sides[side];
    TroopRecord* troop = HasUnit(side) ? game.GetTroop(record.code, record.slot) : nullptr;
    if (!troop)
        return;
    // The losses count for the opponent; a self-destructing attacker's own losses for the civilians.
    int creditedCountry = side == 0 && selfDestruct ? CIVILIAN_COUNTRY : sides[1 - side].country;
    int16_t members[COMBAT_MEMBERS];
    ReadMembers(record, true, members);
    // The surviving strengths go in together with the country credited for the losses.
    troop->SetMembers(record.code, members, creditedCountry);
    // A missile takes its members only; experience, fatigue, ammunition and the fought flag are
    // for troops.
    if (record.code >= MISSILE_CODE_BASE)
        return;
    troop->SetExperience(record.experienceAfter, false);
    if (game.GetRuleOption(RO_FATIGUE)) {
        // Each fight costs 6 plus one per member lost: from 10 members down to 7 adds 3 + 6 = 9.
        // The sum is capped as an int before it is narrowed to the 16-bit field.
        int fatigue = troop->fatigue + (CountMembersBefore(side) - CountMembersAfter(side)) + 6;
        troop->fatigue = static_cast<uint16_t>(std::min(fatigue, MAX_FATIGUE));
    }
    int slot = record.armamentSlot;
    // A side that did not fire has slot -1 and spends nothing; the test above zero keeps the count
    // from wrapping.
    if (slot >= 0 && slot < WEAPON_SLOTS && troop->ammunition[slot] > 0)
        --troop->ammunition[slot];
    troop->flags |= TF_FOUGHT;
}
