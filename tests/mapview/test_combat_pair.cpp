// The combat pair: filling sides from troops and markers, and counting members.
#include "combat_pair.h"
#include "fixture_game.h"
#include "game.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a bare game without the fixture: only the troop and missile tables are allocated, then
// one troop and one missile are filled in. Tests that use it must keep to calls that need no more
// than these.
std::unique_ptr<VRHCGame> GameWithTroops()
{
    auto game = std::make_unique<VRHCGame>();
    // The empty parentheses value-initialise the array, so the slots that are not filled below
    // don't hold leftover memory.
    for (TroopTable& table : game->troopTables.troops)
        table.records.reset(new TroopRecord[TROOP_SLOTS]());
    for (TroopTable& table : game->troopTables.missiles)
        table.records.reset(new TroopRecord[TROOP_SLOTS]());
    TroopRecord& tank = game->troopTables.troops[2].records[5];
    tank.SetStatus(1);
    tank.weaponId = 321;
    tank.col = 11;
    tank.row = 12;
    tank.experience = 640;
    // The gap at index 1 is deliberate: three members are present, but not in the first three
    // places, so code that stops counting at the first zero would find one.
    const uint8_t members[10] = {10, 0, 7, 3, 0, 0, 0, 0, 0, 0};
    memcpy(tank.members, members, 10);
    // Missile table 4, slot 1; a combat pair refers to it by code 104.
    TroopRecord& missile = game->troopTables.missiles[4].records[1];
    missile.SetStatus(1);
    missile.weaponId = 900;
    missile.members[0] = 1;
    return game;
}

} // namespace

TEST(CombatPairTest, SidesFromATroopAndFromTheGroundPointMarker)
{
    auto game = GameWithTroops();
    CombatPairRecord pair{};
    // Set beforehand so that the test can see the flag being cleared when the sides are filled.
    pair.selfDestruct = 1;
    // The troop's own record says (11,12). The hex passed here is a different one, and the side
    // must take it rather than the record's.
    pair.SetAttacker(*game, 2, 5, 13, 14, 1);
    // For the ground point the second argument is a packed hex and not a slot: column 30 in the
    // low byte, row 40 in the next one.
    pair.SetDefender(*game, GROUND_POINT_TARGET, 30 | 40 << 8);
    EXPECT_EQ(pair.selfDestruct, 0);

    const CombatSideRecord& attacker = pair.sides[0];
    EXPECT_EQ(+attacker.country, 2);
    EXPECT_EQ(+attacker.weaponId, 321);
    // No weapon is chosen by filling a side; -1 stands until one is.
    EXPECT_EQ(+attacker.armamentSlot, -1);
    EXPECT_EQ(+attacker.col, 13);
    EXPECT_EQ(+attacker.row, 14);
    EXPECT_EQ(+attacker.movedFirst, 1);
    EXPECT_EQ(+attacker.memberCount, 3);
    // Members are copied place by place with the gap kept, so index 2 still holds 7 and index 3
    // holds 3.
    EXPECT_EQ(+attacker.membersBefore[2], 7);
    EXPECT_EQ(+attacker.membersAfter[3], 3);
    EXPECT_EQ(+attacker.experienceAfter, 640);

    EXPECT_TRUE(pair.HasUnit(0));
    EXPECT_FALSE(pair.HasUnit(1));
    EXPECT_TRUE(pair.IsBuildingSide(1));
    EXPECT_EQ(+pair.sides[1].country, GROUND_POINT_TARGET);
    EXPECT_EQ(+pair.sides[1].col, 30);
    EXPECT_EQ(+pair.sides[1].row, 40);
    EXPECT_EQ(+pair.sides[1].armamentSlot, -1);
    EXPECT_EQ(+pair.sides[1].hitRate, 0);
}

TEST(CombatPairTest, MissilesAndReferencesThatNameNoTroop)
{
    auto game = GameWithTroops();
    CombatPairRecord pair{};
    // Code 104 is split into 100 for the missiles and country 4, while the side's code field keeps
    // the full 104.
    pair.SetAttackerInPlace(*game, 104, 1);
    EXPECT_EQ(+pair.sides[0].code, 104);
    EXPECT_EQ(+pair.sides[0].country, 4);
    EXPECT_EQ(+pair.sides[0].weaponId, 900);

    // A damaged reference (say, in a replayed action) becomes a side without a unit.
    for (int code : {8, 99, 108, -3}) {
        pair.SetDefender(*game, code, 0);
        EXPECT_FALSE(pair.HasUnit(1)) << code;
        // Such a side is not a building side either, which keeps it apart from the ground point
        // marker that also has no unit.
        EXPECT_FALSE(pair.IsBuildingSide(1)) << code;
    }
    // Here the country is a good one and the slot is what names no troop.
    pair.SetDefender(*game, 2, 1000);
    EXPECT_FALSE(pair.HasUnit(1));
}

// The members start as 10, 0, 7, 3. Setting index 0 to zero and index 3 to -1 leaves only the 7
// standing afterwards, so a negative strength counts as no member. The count before the fight
// stays 3.
TEST(CombatPairTest, CountsAndSnapshots)
{
    auto game = GameWithTroops();
    CombatPairRecord pair{};
    pair.SetAttacker(*game, 2, 5, 11, 12, 0);
    pair.sides[0].membersAfter[0] = 0;
    pair.sides[0].membersAfter[3] = -1;
    EXPECT_EQ(pair.CountMembersBefore(0), 3);
    EXPECT_EQ(pair.CountMembersAfter(0), 1);
    pair.UpdateMemberCount(0);
    EXPECT_EQ(+pair.sides[0].memberCount, 1);

    // The pair holds copies, so this change reaches it only through SnapshotMembers. That call
    // overwrites both the before and the after members, dropping the edits made above, and all
    // four places now count.
    game->troopTables.troops[2].records[5].members[1] = 9;
    pair.SnapshotMembers(*game, 0);
    EXPECT_EQ(+pair.sides[0].memberCount, 4);
    EXPECT_EQ(pair.CountMembersBefore(0), 4);
    EXPECT_EQ(pair.CountMembersAfter(0), 4);
}

namespace {

// Two tanks of the fixture game (four members of strength 20 each) facing each other.
class CombatResultTest : public testing::Test {
protected:
    void SetUp() override
    {
        pair.SetAttacker(fixture.game, FX_TANK.country, FX_TANK.slot, 3, 4, 0);
        pair.SetDefender(fixture.game, FX_ENEMY_TANK.country, FX_ENEMY_TANK.slot);
    }

    FixtureGame fixture;
    CombatPairRecord pair{};
};

} // namespace

// Strength is given in steps of ten: four members of 20 make 80, or 10 steps, and two of them make
// 40, or 5. The result is worked out from the pair's members, and the troop itself must still have
// all four.
TEST_F(CombatResultTest, StrengthsBeforeAndAfterLeaveTheTroopAlone)
{
    pair.sides[1].membersAfter[1] = 0;
    pair.sides[1].membersAfter[3] = 0;
    EXPECT_EQ(pair.StrengthBefore(fixture.game, 1), 10);
    EXPECT_EQ(pair.StrengthAfter(fixture.game, 1), 5);
    EXPECT_EQ(fixture.Troop(FX_ENEMY_TANK).GetMemberCount(), 4);
    // A ground point has no troop to measure, so its strength is 0.
    pair.SetDefender(fixture.game, GROUND_POINT_TARGET, 0);
    EXPECT_EQ(pair.StrengthAfter(fixture.game, 1), 0);
}

TEST_F(CombatResultTest, TheResultReachesTheTroop)
{
    fixture.SetRule(RO_FATIGUE, 1);
    TroopRecord& tank = fixture.Troop(FX_TANK);
    tank.fatigue = 44;
    tank.ammunition[0] = 3;
    tank.ammunition[1] = 0;
    // Names the slot that was fired. Its ammunition goes from 3 to 2 when the result is applied.
    pair.sides[0].armamentSlot = 0;
    pair.sides[0].membersAfter[0] = 0;
    pair.sides[0].membersAfter[2] = 0;
    pair.sides[0].experienceAfter = 777;
    pair.ApplyResultToTroop(fixture.game, 0);
    EXPECT_EQ(tank.GetMemberCount(), 2);
    EXPECT_EQ(+tank.experience, 777);
    EXPECT_EQ(+tank.fatigue, 50);   // 44 + 2 lost + 6, capped
    EXPECT_EQ(+tank.ammunition[0], 2);
    EXPECT_TRUE(tank.HasFlag(TF_FOUGHT));

    // Without rule option 11 no fatigue; an empty slot stays empty.
    fixture.SetRule(RO_FATIGUE, 0);
    TroopRecord& enemy = fixture.Troop(FX_ENEMY_TANK);
    enemy.fatigue = 7;
    pair.sides[1].armamentSlot = 1;
    // The fired slot is already at zero, so a blind decrement would go below it.
    enemy.ammunition[1] = 0;
    pair.ApplyResultToTroop(fixture.game, 1);
    EXPECT_EQ(+enemy.fatigue, 7);
    EXPECT_EQ(+enemy.ammunition[1], 0);

    // A ground point takes nothing, not even from the troops on its hex (3,4), whatever its side holds.
    CombatPairRecord ground{};
    ground.SetDefender(fixture.game, GROUND_POINT_TARGET, PackHexWord({3, 4}));
    ground.sides[1].armamentSlot = 0;
    ground.sides[1].experienceAfter = 999;
    std::vector<TroopRecord> before;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // Copies of all troops, taken country by country and slot by slot. The comparison after
        // the call walks in the same order, which is what lets one running index find the matching
        // copy.
        for (int slot = 0; slot < fixture.game.GetTroopCount(country); ++slot)
            before.push_back(*fixture.game.GetTroop(country, slot));
    }
    ground.ApplyResultToTroop(fixture.game, 1);
    size_t index = 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (int slot = 0; slot < fixture.game.GetTroopCount(country); ++slot) {
            EXPECT_EQ(memcmp(fixture.game.GetTroop(country, slot), &before[index++], sizeof(TroopRecord)), 0)
                << country << "," << slot;
        }
    }
}

TEST_F(CombatResultTest, ASelfDestructingAttackersLossesAreCreditedToTheCivilians)
{
    // The credit is compared with the count from before, because the fixture decides where it
    // starts.
    int destroyedBefore = fixture.game.countryTables.countries[1].troopsDestroyed;
    // Works on a copy, so the pair without the flag is still there for the ordinary attack below.
    CombatPairRecord selfDestruct = pair;
    selfDestruct.selfDestruct = 1;
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        selfDestruct.sides[0].membersAfter[i] = 0;
    selfDestruct.ApplyResultToTroop(fixture.game, 0);
    EXPECT_EQ(fixture.Troop(FX_TANK).GetMemberCount(), 0);
    EXPECT_EQ(+fixture.game.countryTables.countries[1].troopsDestroyed, destroyedBefore);

    // The same loss in an ordinary attack counts for the defender's country.
    pair.sides[0].code = FX_INFANTRY.country;
    pair.sides[0].slot = FX_INFANTRY.slot;
    for (int i = 0; i < COMBAT_MEMBERS; ++i)
        pair.sides[0].membersAfter[i] = 0;
    pair.ApplyResultToTroop(fixture.game, 0);
    EXPECT_EQ(+fixture.game.countryTables.countries[1].troopsDestroyed, destroyedBefore + 1);
}
