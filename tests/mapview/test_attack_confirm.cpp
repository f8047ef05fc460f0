// The attack confirmation's rules without its window: a torpedo slot only where the torpedo runs to the
// opponent by sea within its range, and the network check that closes the dialog once a fighting
// side's player is gone.
#include "attack_confirm_dialog.h"
#include "fixture_game.h"
#include "game.h"
#include "move_range.h"
#include <gtest/gtest.h>

namespace {

constexpr int SUBMARINE_SLOT = 2;   // FX_SUBMARINE, country 1
constexpr int TARGET_SLOT = 9;      // a free slot of country 0

class AttackSlotTest : public testing::Test {
protected:
    // SetUp aims the torpedo at a tank-type target as well as at ships, because with its flags or
    // hit rate missing the land case in the test below could be refused for the wrong reason.
    void SetUp() override
    {
        // Aimed at troops and at ships alike, so that only the way by sea decides.
        ArmamentRecord& torpedo = fixture.Armament(FA_TORPEDO);
        torpedo.flags = AF_DIRECT | AF_ON_ATTACK | AF_ON_DEFENCE;
        torpedo.hitRate[TC_GROUND_HARD] = 60;
        TroopRecord& submarine = fixture.Troop(FX_SUBMARINE);
        // The submarine's old hex is read from its record, so this line has to come before
        // PlaceTroop writes (12,7) into that same record.
        fixture.game.SetOccupant(submarine.col, submarine.row, AL_UNDERWATER, 0, 0);
        fixture.PlaceTroop(1, SUBMARINE_SLOT, FW_SUBMARINE, 12, 7);
    }
    // Puts the target in its slot first and then fills both sides, since the defender's side is
    // taken from what that slot holds. Repeated calls reuse the one slot, so a new target replaces
    // the last one while the submarine stays at (12,7).
    CombatPairRecord PairAgainst(int weaponId, int col, int row)
    {
        fixture.PlaceTroop(0, TARGET_SLOT, weaponId, col, row);
        CombatPairRecord pair{};
        pair.SetAttackerInPlace(fixture.game, 1, SUBMARINE_SLOT);
        pair.SetDefender(fixture.game, 0, TARGET_SLOT);
        return pair;
    }

    FixtureGame fixture;
};

} // namespace

TEST_F(AttackSlotTest, ATorpedoReachesOnlyWhatItCanRunToBySea)
{
    struct Case {
        int weaponId, col, row;
        bool usable;
        const char* what;
    };
    // Distances count from the submarine at (12,7): columns 13, 14 and 15 are one, two and three
    // hexes away. The tank at column 10 is two away like the second ship, so range alone can't
    // explain its different answer.
    const Case cases[] = {
        {FW_TRANSPORT, 13, 7, true, "a ship beside it"},
        {FW_TRANSPORT, 14, 7, true, "a ship two hexes out by sea, the range"},
        {FW_TRANSPORT, 15, 7, false, "a ship three hexes out, beyond the range"},
        {FW_TANK, 10, 7, false, "a tank on land two hexes away: in range, but no sea leads there"},
    };
    for (const Case& c : cases) {
        CombatPairRecord pair = PairAgainst(c.weaponId, c.col, c.row);
        // The first call passes no overlay and the second passes a ready one; both have to agree,
        // or the dialog would offer a slot that the plain rule refuses.
        EXPECT_EQ(CanUseAttackSlot(fixture.game, pair, 0, 0, 0), c.usable) << c.what;
        // The dialog's overlay, built once, answers the same.
        std::unique_ptr<VRHCMoveRange> overlay = BuildTorpedoOverlay(fixture.game, pair, 0, 0);
        // An overlay is expected for the unreachable targets too; being out of reach shows in the
        // answer and not as a null pointer. The assertion also stops the test before a null
        // overlay is handed on, which would only repeat the first call.
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(CanUseAttackSlot(fixture.game, pair, 0, 0, 0, overlay.get()), c.usable) << c.what;
    }
    // A tank has no torpedo: no overlay.
    CombatPairRecord pair = PairAgainst(FW_TRANSPORT, 13, 7);
    EXPECT_EQ(BuildTorpedoOverlay(fixture.game, pair, 1, 0), nullptr);
}

TEST(AttackPeerGoneTest, ClosesOnlyInANetworkGameWhenAFightingSidesPlayerIsGone)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    CombatPairRecord pair{};
    pair.SetAttackerInPlace(game, FX_TANK.country, FX_TANK.slot);
    pair.SetDefender(game, FX_ENEMY_TANK.country, FX_ENEMY_TANK.slot);
    // Indexed by side, attacker first. The array is given to the check separately from the
    // country's current control, which is how a player who has gone can be told from a side that
    // was the computer's anyway.
    const bool bothPersons[2] = {true, true};
    const bool attackerPerson[2] = {true, false};
    game.turn.gameRunning = 1;
    for (int c : {0, 1}) {
        game.countryTables.countries[c].control = CC_PERSON;
        game.countryTables.countries[c].status = CS_ALIVE;
    }
    NetParticipantTable& table = game.remotePlay.participants;
    table.sessionActive = 1;
    ParticipantRecord player;
    player.playerId = 7;
    player.side = 1;
    player.state = PS_SETUP_DONE;
    const int entry = table.AddParticipant(player);
    // The cases below use this index with GetEntry, so it must lie inside the table.
    ASSERT_LT(entry, PARTICIPANT_SLOTS);
    // Starting point for the cases: with both countries alive, in persons' hands and the session
    // active, nobody is gone. Without it a check that answers true at all times would pass most of
    // the cases.
    EXPECT_FALSE(IsAttackPeerGone(game, pair, bothPersons));

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture anything and get the
        // participant's index as an argument.
        void (*change)(VRHCGame&, int entry);
        const bool* personSide;
        bool gone;
    };
    const Case cases[] = {
        {"the defender's line is lost",
         [](VRHCGame& g, int e) { g.remotePlay.participants.GetEntry(e).lineState = PL_LOST; }, bothPersons, true},
        {"the defender's side went to the computer",
         [](VRHCGame& g, int) { g.countryTables.countries[1].control = CC_COMPUTER; }, bothPersons, true},
        {"a computer's side stays a computer's", [](VRHCGame& g, int) { g.countryTables.countries[1].control = CC_COMPUTER; },
         attackerPerson, false},
        {"the attacker's country is dead", [](VRHCGame& g, int) { g.countryTables.countries[0].status = CS_ELIMINATED; }, bothPersons, true},
        {"not a network game",
         [](VRHCGame& g, int) {
             // The same change of control that counts as gone in the second case; here the session
             // is switched off as well, and that alone turns the answer to false.
             g.countryTables.countries[1].control = CC_COMPUTER;
             g.remotePlay.participants.sessionActive = 0;
         },
         bothPersons, false},
    };
    // One change at a time: each case starts from both players present, because the end of the
    // loop puts back control, status, session and line state. A new case that touches another
    // field must have it restored there too.
    for (const Case& c : cases) {
        c.change(game, entry);
        EXPECT_EQ(IsAttackPeerGone(game, pair, c.personSide), c.gone) << c.what;
        // Back to both players present.
        for (int country : {0, 1}) {
            game.countryTables.countries[country].control = CC_PERSON;
            game.countryTables.countries[country].status = CS_ALIVE;
        }
        table.sessionActive = 1;
        table.GetEntry(entry).lineState = PL_CONNECTED;
    }
    game.turn.gameRunning = 0;
}

// The loss is given in tenths of full strength. For the tank, 3 of 10 steps leave 56 of 80, which
// is two whole members of 20, the remainder being dropped; 8 steps leave 16, less than one member,
// so none. The submarine's single member keeps the rest instead: 3 steps leave 28 of 40, 9 steps
// leave 4.
TEST(FirstStrikeTest, TheDefendersAnswerIsEstimatedFromWhatTheFirstStrikeLeaves)
{
    FixtureGame fixture;
    struct Case {
        int weaponId;
        int destroyed;
        int membersLeft;
        int firstStrength;
    };
    // A tank of four members of 20 (ten steps), and a submarine of one member of 40.
    const Case cases[] = {
        {FW_TANK, 0, 4, 20}, {FW_TANK, 3, 2, 20}, {FW_TANK, 7, 1, 20}, {FW_TANK, 8, 0, 0}, {FW_TANK, 9, 0, 0},
        {FW_TANK, 10, 0, 0}, {FW_SUBMARINE, 3, 1, 28}, {FW_SUBMARINE, 9, 1, 4}, {FW_SUBMARINE, 10, 0, 0},
    };
    for (const Case& c : cases) {
        TroopRecord& troop = fixture.PlaceTroop(1, 9, c.weaponId, 14, 10);
        // Placing the troop again refills the slot, so a case doesn't inherit the losses of the
        // one before; the figures hold only from a full ten steps.
        ASSERT_EQ(troop.GetStrengthSteps(), 10);
        ReduceMembersForFirstStrike(troop, *fixture.game.GetWeapon(c.weaponId), c.destroyed);
        EXPECT_EQ(troop.GetMemberCount(), c.membersLeft) << c.weaponId << " " << c.destroyed;
        EXPECT_EQ(+troop.members[0], c.firstStrength) << c.weaponId << " " << c.destroyed;
    }
}
