// Missiles: a flight step that burns out or arrives, the impact with a pact partner's territory, the
// fire command and a building's launch; and the interception pass at the end of an action phase.
#include "combat_draws.h"
#include "command_availability.h"
#include "command_field.h"
#include "rule_option.h"

namespace {

constexpr int LAUNCH_SITE_MISSILE = 3999;   // sites store their missile's id + 1, from 4000

class MissileTest : public CommandFieldTest {
protected:
    // Country 1's missile in flight at (col, ROW) heading for (targetCol, ROW).
    TroopRecord& MissileInFlight(int col, int targetCol, int fuel)
    {
        TroopRecord& missile = fx.PlaceTroop(MISSILE_CODE_BASE + 1, 0, FW_MISSILE, col, ROW);
        missile.fuel = static_cast<uint16_t>(fuel);
        missile.target[0] = static_cast<uint16_t>(targetCol);
        missile.target[1] = ROW;
        missile.flags = 0xC001;
        return missile;
    }
};

} // namespace

TEST_F(MissileTest, AMissileThatBurnsItsFuelShortOfItsTargetVanishesWithoutImpact)
{
    fx.Terrain(FT_PLAINS).moveCost[fx.Weapon(FW_MISSILE).moveType] = 3;
    game.ResetCountryCaches();
    fx.PlaceTroop(0, 0, FW_TANK, 10, ROW);
    // Fuel 8 flies two hexes (cost 6); a step burns at least half its move of 20, so nothing is left.
    TroopRecord& missile = MissileInFlight(1, 10, 8);
    game.StepMissile(1, 0);
    EXPECT_EQ(missile.GetStatus(), 0);
    EXPECT_EQ(+missile.fuel, 0);
    EXPECT_FALSE(game.IsOccupantOnLayer(missile.col, missile.row, AL_HIGH, MISSILE_CODE_BASE + 1, 0));
    EXPECT_EQ(CountHistory(HK_COMBAT), 0);
    EXPECT_EQ(game.GetTroop(0, 0)->GetTotalStrength(), 4 * 20);

    // With fuel to spare, the same step keeps it flying, its fuel cut to what the burn leaves.
    TroopRecord& flying = MissileInFlight(1, 10, 40);
    game.StepMissile(1, 0);
    EXPECT_EQ(flying.GetStatus(), 1);
    EXPECT_EQ(+flying.fuel, 40 - 18);   // six hexes of its 20 move: more than the 10 it must burn
    EXPECT_TRUE(flying.HasFlag(TF_ACTED));
}

TEST_F(MissileTest, AnArrivingMissileStrikesItsTargetHexAndIsGone)
{
    fx.PlaceTroop(0, 0, FW_TANK, 4, ROW);
    TroopRecord& missile = MissileInFlight(2, 4, 20);
    game.StepMissile(1, 0);
    EXPECT_FALSE(missile.IsUsed());
    EXPECT_EQ(CountHistory(HK_COMBAT), 1);
    EXPECT_FALSE(game.IsOccupantOnLayer(3, ROW, AL_HIGH, MISSILE_CODE_BASE + 1, 0));
}

TEST_F(MissileTest, AnImpactInAPactPartnersTerritoryBreaksThePactWithANotice)
{
    ASSERT_TRUE(game.HasNonAggressionPact(1, 2));
    fx.Cell(5, ROW).territoryOwner = 3;   // country 2's
    TroopRecord& missile = MissileInFlight(5, 5, 20);
    game.ResolveMissileImpact(1, 0);
    EXPECT_FALSE(missile.IsUsed());
    EXPECT_FALSE(game.HasNonAggressionPact(1, 2));
    std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RunEventNotice(14,1,2)"), calls.end());
}

TEST_F(MissileTest, FiringAtOnceWithoutTheMissilePhaseStrikesAndSpendsTheRound)
{
    struct Case {
        int missilePhase;
        bool missileLeft;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missilePhase);
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.history->Clear();
        fx.SetRule(RO_MISSILE_PHASE, c.missilePhase);
        TroopRecord& fighter = fx.PlaceTroop(0, 0, FW_FIGHTER, 2, ROW);
        fx.PlaceTroop(1, 0, FW_TANK, 5, ROW);
        int rounds = fighter.ammunition[1];
        ASSERT_EQ(Order(CMD_FIRE, 0, 0, {2, ROW}, PackHexLong({5, ROW}), PackWordPair(FW_MISSILE, 1)), nullptr);
        EXPECT_EQ(+fighter.ammunition[1], rounds - 1);
        EXPECT_TRUE(fighter.HasFlag(TF_ACTED));
        EXPECT_EQ(+fighter.launchDelays[1], fx.Weapon(FW_FIGHTER).GetSlotLaunchInterval(1));
        EXPECT_EQ(CountHistory(HK_MISSILE), 1);
        EXPECT_EQ(CountHistory(HK_COMBAT), c.missileLeft ? 0 : 1);
        const TroopRecord* missile = game.GetTroop(MISSILE_CODE_BASE, 0);
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->IsUsed(), c.missileLeft);
        if (c.missileLeft) {
            EXPECT_EQ(+missile->flags, 0xC001);
            EXPECT_EQ(missile->GetMemberCount(), fighter.GetMemberCount());
            EXPECT_EQ((HexPoint{missile->target[0], missile->target[1]}), (HexPoint{5, ROW}));
            EXPECT_EQ((HexPoint{missile->col, missile->row}), (HexPoint{2, ROW}));
        }
        EXPECT_TRUE(game.IsOccupantOnLayer(2, ROW, AL_HIGH, 0, 0));
    }
}

TEST_F(MissileTest, ABuildingLaunchTakesTheFirstFreeMissileRecordAndWaitsItsInterval)
{
    fx.SetRule(RO_MISSILE_PHASE, 1);
    WeaponRecord siteMissile = fx.Weapon(FW_MISSILE);
    siteMissile.id = LAUNCH_SITE_MISSILE;
    fx.AddWeapon(siteMissile);
    BuildingRecord& site = fx.AddBuilding(FT_CITY, 2, 3, ROW);
    site.missileWeaponId = LAUNCH_SITE_MISSILE + 1;
    site.launchesLeft = 2;
    site.launchInterval = 3;
    int index = game.GetBuildingIndexAt(3, ROW);
    // Slot 0 is in use, slot 1 free: the launch takes slot 1.
    MissileInFlight(1, 9, 20);
    fx.PlaceTroop(MISSILE_CODE_BASE + 1, 2, FW_MISSILE, 1, ROW + 1);
    game.GetTroop(MISSILE_CODE_BASE + 1, 1)->SetStatus(0);

    game.BeginBuildingCommand(index);
    game.LaunchMissileFromBuilding(2, 8, ROW, 0);
    const TroopRecord& missile = *game.GetTroop(MISSILE_CODE_BASE + 1, 1);
    EXPECT_EQ(missile.GetStatus(), 1);
    EXPECT_EQ(+missile.weaponId, LAUNCH_SITE_MISSILE);
    EXPECT_EQ((HexPoint{missile.col, missile.row}), (HexPoint{3, ROW}));
    EXPECT_EQ((HexPoint{missile.target[0], missile.target[1]}), (HexPoint{8, ROW}));
    EXPECT_EQ(+missile.flags, 0xC001);
    EXPECT_EQ(+site.launchesLeft, 1);
    EXPECT_EQ(+site.launchDelay, 3);
    EXPECT_EQ(CountHistory(HK_MISSILE), 1);
    EXPECT_EQ(game.command.actingCountry, BUILDING_ACTOR);
    EXPECT_EQ(game.command.actingSlot, index);
}

TEST_F(MissileTest, TheInterceptionPassFightsTroopsStandingInAnEnemyZone)
{
    fx.SetRule(RO_INTERCEPTION, 1);
    fx.Weapon(FW_INFANTRY).intercept[AL_GROUND] = 6;
    TroopRecord& standing = fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    TroopRecord& acted = fx.PlaceTroop(0, 1, FW_INFANTRY, 5, ROW);
    acted.flags |= TF_ACTED;
    fx.PlaceTroop(1, 0, FW_INFANTRY, 4, ROW - 1);
    game.RecomputeZones();
    ASSERT_TRUE(game.IsInterceptedAt(3, ROW, 0, 0));
    game.RunInterceptionPass(0);
    EXPECT_EQ(CountHistory(HK_COMBAT), 1);   // the troop that acted is not fought again
    if (standing.IsUsed())
        EXPECT_TRUE(standing.HasFlag(TF_ACTED));

    // A troop the pass destroys is removed, and the victory check runs as after a disbanding.
    MakeOpenField(fx, WIDTH, HEIGHT);
    fx.Weapon(FW_INFANTRY).intercept[AL_GROUND] = 6;
    TroopRecord& weak = fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    std::fill(std::begin(weak.members), std::end(weak.members), 0);
    weak.members[0] = 1;
    fx.PlaceTroop(1, 0, FW_TANK, 4, ROW - 1);
    fx.Weapon(FW_TANK).intercept[AL_GROUND] = 6;
    game.RecomputeZones();
    ASSERT_TRUE(game.IsInterceptedAt(3, ROW, 0, 0));
    game.command.code = CMD_MOVE;
    game.RunInterceptionPass(0);
    EXPECT_FALSE(weak.IsUsed());
    EXPECT_FALSE(game.HasOccupant(3, ROW, AL_GROUND));
    EXPECT_EQ(+game.command.code, CMD_DISBAND);
}

TEST_F(MissileTest, AMissileAimedOffTheMapFromDamagedDataNeverStrikesThere)
{
    TroopRecord& missile = MissileInFlight(2, 4, 20);
    missile.target[0] = 200;   // a saved target no map of this size has
    missile.target[1] = 200;
    game.StepMissile(1, 0);
    EXPECT_EQ(CountHistory(HK_COMBAT), 0);
    TroopRecord& struck = MissileInFlight(2, 4, 20);
    struck.target[0] = 300;
    game.ResolveMissileImpact(1, 0);
    EXPECT_FALSE(struck.IsUsed());
    EXPECT_EQ(CountHistory(HK_COMBAT), 0);
}

// A missile that comes through an interception flies on, and one the interceptor destroys is gone: either
// way no hex but the one it reached still holds it.
TEST_F(MissileTest, AnInterceptedMissileLeavesNothingOnItsStartHex)
{
    struct Case {
        int durability;
        bool survives;
    } cases[] = {{250, true}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durability);
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.SetRule(RO_INTERCEPTION, 1);
        game.turn.state.phase = FASE_MISSILE;
        game.turn.state.currentCountry = 1;
        // Missiles of the high layers are fought through the zone of the next layer down.
        fx.Weapon(FW_FIGHTER).intercept[AL_HIGH] = fx.Weapon(FW_FIGHTER).intercept[AL_HIGH + 1] = 3;
        fx.Armament(FA_AIR_MISSILE).hitRate[TC_CRUISE_MISSILE] = 70;
        fx.Weapon(FW_MISSILE).memberDurability = static_cast<uint8_t>(c.durability);
        fx.PlaceTroop(0, 0, FW_FIGHTER, 4, ROW - 1);
        fx.Terrain(FT_PLAINS).moveCost[fx.Weapon(FW_MISSILE).moveType] = 3;   // six hexes a step, short of its target
        game.ResetCountryCaches();
        TroopRecord& missile = MissileInFlight(1, 11, 40);
        game.RecomputeZones();
        ASSERT_TRUE(game.IsInterceptedAt(3, ROW, MISSILE_CODE_BASE + 1, 0));
        game.StepMissile(1, 0);
        EXPECT_EQ(missile.IsUsed(), c.survives);
        EXPECT_GE(CountHistory(HK_COMBAT), 1);   // the interceptor fired
        if (c.survives) {
            EXPECT_EQ((HexPoint{missile.col, missile.row}), (HexPoint{7, ROW}));
        }
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                EXPECT_EQ(game.IsOccupantOnLayer(col, row, AL_HIGH, MISSILE_CODE_BASE + 1, 0),
                          c.survives && col == missile.col && row == missile.row) << col << "," << row;
    }
}
