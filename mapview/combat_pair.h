// One fight between two sides (side 0 attacker, side 1 defender): the single exchange format of a fight.
#pragma once
#include <cstddef>
#include <cstdint>

class VRHCGame;

inline constexpr int16_t GROUND_POINT_TARGET = 250;   // side code of an attack on the hex itself
inline constexpr int COMBAT_MEMBERS = 10;

#pragma pack(push, 1)
struct CombatSideRecord {
    int16_t code;              // 0..7 troops, 100..107 missiles, 250 ground point, negative none
    int16_t slot;              // the ground point: col | row << 8
    int16_t country;
    int16_t weaponId;
    int16_t armamentSlot;      // 0..4, -1 = the side does not fire
    int32_t col;
    int32_t row;
    int16_t hitRate;           // attackValue capped at 99
    int16_t attackValue;
    int16_t levelBonus;
    int16_t defenceRate;       // defenceValue capped at 99
    int16_t defenceValue;
    int16_t power;
    int16_t attackCount;
    int16_t memberCount;
    int16_t membersBefore[COMBAT_MEMBERS];
    int16_t membersAfter[COMBAT_MEMBERS];
    int16_t experience;
    int16_t experienceAfter;
    uint8_t movedFirst;        // attacker: only armaments usable after a move qualify
    uint8_t isTarget;          // defender: holds a unit (cleared by a misfire)
    int32_t baseHitRate;
    int32_t levelFactor;
    int32_t baseEvasion;
    int32_t rankDefence;
    int32_t ecmValue;
    int32_t terrainBonus;
    int32_t ecmCover;
    int32_t encirclement;

    // The values of this side alone against the opponent (the area attack's victims): half the
    // power, rounded up. The opponent is named rather than read from the record that follows this one.
    void ComputeFireValues(const VRHCGame& game, const CombatSideRecord& opponent);
};

struct CombatPairRecord {
    CombatSideRecord sides[2];
    uint8_t selfDestruct;      // always copied with the two sides

    bool IsBuildingSide(int side) const { return sides[side].code == GROUND_POINT_TARGET; }
    bool HasUnit(int side) const { return sides[side].code >= 0 && sides[side].code != GROUND_POINT_TARGET; }

    // Fills one side from the troop (code, slot) of the game, or as a marker for codes above 108.
    void SetSide(const VRHCGame& game, int side, int code, int slot);
    void SetAttacker(const VRHCGame& game, int code, int slot, int fromCol, int fromRow, int movedFirst);
    void SetAttackerInPlace(const VRHCGame& game, int code, int slot);
    void SetDefender(const VRHCGame& game, int code, int slot);

    // The armament slot of both sides: a missile its first missile slot; a troop its best slot against
    // the defender; the defender its best answer, only when it sees the attacker.
    void ChooseWeapons(const VRHCGame& game);
    // The factor blocks and the attack and defence values of both sides for the chosen slots.
    void ComputeHitRates(const VRHCGame& game);

    // The troop's living members and member strengths now, as the before and after values.
    void SnapshotMembers(const VRHCGame& game, int side);
    void UpdateMemberCount(int side);
    int CountMembersBefore(int side) const;
    int CountMembersAfter(int side) const;
    // The troop's strength in steps had it the members before (or after) the fight; 0 without a unit.
    int StrengthBefore(const VRHCGame& game, int side) const;
    int StrengthAfter(const VRHCGame& game, int side) const;
    // Writes the side's members, experience, fatigue, ammunition and fought flag into its troop.
    void ApplyResultToTroop(VRHCGame& game, int side) const;
};
#pragma pack(pop)

static_assert(sizeof(CombatSideRecord) == 112);
static_assert(offsetof(CombatSideRecord, col) == 10);
static_assert(offsetof(CombatSideRecord, hitRate) == 18);
static_assert(offsetof(CombatSideRecord, membersBefore) == 34);
static_assert(offsetof(CombatSideRecord, membersAfter) == 54);
static_assert(offsetof(CombatSideRecord, experience) == 74);
static_assert(offsetof(CombatSideRecord, movedFirst) == 78);
static_assert(offsetof(CombatSideRecord, baseHitRate) == 80);
static_assert(offsetof(CombatPairRecord, selfDestruct) == 224);
