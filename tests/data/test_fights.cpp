// Fights between the data set's weapons on every pair of layers: each ends with valid strengths.
#include "combat_pair.h"
#include "fixture_game.h"
#include "master_data_load.h"
#include "rule_option.h"
#include <cstring>
#include <set>
#include <utility>

namespace {

// Pits every weapon of the first catalogue list against every weapon of that list, itself
// included, at one and two hexes, and checks what each fight leaves behind. The fixture loads the
// master data, sets up a small field with two hostile countries, then for each fight clears the
// old troops, lays terrain and places one full troop per country. The fight runs through the
// game's shared combat pair, which also holds the strengths before and after. Layer pairs on which
// the defender was hurt are collected, and the test ends by requiring certain pairs among them.
constexpr int LAND_TERRAIN = 1;    // 平地
constexpr int SEA_TERRAIN = 29;    // 海
constexpr int WIDTH = 12;
constexpr int HEIGHT = 9;

bool IsWaterLayer(int layer)
{
    // The other layers, air included, are given land.
    return layer == AL_SEA || layer == AL_UNDERWATER;
}

class DataSetFightTest : public DataFolderTest {
protected:
    void PrepareField()
    {
        // The cells, occupancy and troops that Lay and Clear write to live in these buffers, so
        // this must come before the first fight.
        AllocateGameBuffers(game);
        game.map.header.width = WIDTH;
        game.map.header.height = HEIGHT;
        for (int country = 0; country < 2; ++country) {
            // Country 0 gets mask 1 and country 1 gets mask 2; with no bit in common they are not
            // allies.
            game.countryTables.countries[country].allianceMask = static_cast<uint8_t>(1 << country);
            game.countryTables.countries[country].control = CC_COMPUTER;
        }
        game.turn.state.viewpointCountry = 8;
        for (int option : {RO_STACK, RO_MISFIRE, RO_CRITICAL_HIT, RO_EXPERIENCE, RO_FIRST_STRIKE, RO_FRIENDLY_FIRE,
                           RO_ENCIRCLEMENT, RO_FATIGUE})
            game.rules.options[option] = 1;
    }
    // The hexes of both troops and around them get land or sea as their layers need.
    void Lay(HexPoint hex, int layer)
    {
        int terrain = IsWaterLayer(layer) ? SEA_TERRAIN : LAND_TERRAIN;
        game.GetCell(hex.col, hex.row)->terrainId = static_cast<uint8_t>(terrain);
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            HexPoint next = game.GetNeighbourHex(hex.col, hex.row, direction);
            if (game.IsOnMap(next.col, next.row))
                game.GetCell(next.col, next.row)->terrainId = static_cast<uint8_t>(terrain);
        }
    }
    void Clear()
    {
        // Terrain is not reset here, because Lay rewrites the hexes of both troops and around them
        // before each fight.
        memset(game.map.occupancy.get(), 0, sizeof(OccupancyCell) * WIDTH * HEIGHT);
        memset(game.GetTroop(0, 0), 0, sizeof(TroopRecord));
        memset(game.GetTroop(1, 0), 0, sizeof(TroopRecord));
    }
};

TEST_F(DataSetFightTest, FightsBetweenEveryPairOfLayersEndWithValidStrengths)
{
    ASSERT_TRUE(LoadMasterData(game, false));
    PrepareField();
    std::set<std::pair<int, int>> fought;   // (attacker layer, defender layer) with a shot that hit
    int fights = 0;
    for (const WeaponRecord& attackerWeapon : game.catalogue.weapons[0]) {
        for (const WeaponRecord& defenderWeapon : game.catalogue.weapons[0]) {
            for (int distance : {1, 2}) {
                Clear();
                HexPoint from{4, 4};
                HexPoint to{4 + distance, 4};
                Lay(to, defenderWeapon.layer);
                // Laid last, so the attacker's terrain wins where the rings overlap: at distance 2
                // the hex between them takes it, at distance 1 the defender's own hex does too.
                Lay(from, attackerWeapon.layer);
                PlaceFullTroop(game, 0, 0, attackerWeapon.id, from.col, from.row);
                PlaceFullTroop(game, 1, 0, defenderWeapon.id, to.col, to.row);
                CombatPairRecord& pair = game.combatPair;
                // Both sides must be filled in before weapons are chosen, and hit rates depend on
                // the chosen weapons, so these calls keep their order.
                pair.SetAttacker(game, 0, 0, from.col, from.row, 0);
                pair.SetDefender(game, 1, 0);
                pair.ChooseWeapons(game);
                pair.ComputeHitRates(game);
                pair.sides[1].isTarget = 1;
                game.ResolveCombat();
                ++fights;

                for (int side = 0; side < 2; ++side) {
                    const CombatSideRecord& record = pair.sides[side];
                    if (!pair.HasUnit(side))
                        continue;
                    const WeaponRecord* weapon = game.GetWeapon(record.weaponId);
                    ASSERT_NE(weapon, nullptr);
                    for (int member = 0; member < COMBAT_MEMBERS; ++member) {
                        int before = record.membersBefore[member];
                        int after = record.membersAfter[member];
                        // Losses may only lower a member's strength, never below zero, and no
                        // member may enter the fight above its weapon's full durability.
                        ASSERT_TRUE(after >= 0 && after <= before && before <= weapon->memberDurability)
                            << attackerWeapon.id << " vs " << defenderWeapon.id << " side " << side;
                    }
                    ASSERT_LE(+record.experienceAfter, MAX_EXPERIENCE);
                }
                // A drop in the member count shows losses; the second test also catches damage
                // that only weakens the first member.
                if (pair.CountMembersAfter(1) < pair.CountMembersBefore(1) ||
                    game.combatPair.sides[1].membersAfter[0] < game.combatPair.sides[1].membersBefore[0])
                    fought.insert({attackerWeapon.layer, defenderWeapon.layer});
            }
        }
    }
    // Guards against a nearly empty roster passing unnoticed: with two fights per ordered pair, 22
    // weapons give 968 fights and 23 give 1058.
    EXPECT_GT(fights, 1000);
    // Layers the data set's weapons can damage each other on.
    for (std::pair<int, int> layers : {std::pair{AL_GROUND, AL_GROUND}, std::pair{AL_GROUND, AL_LOW},
                                       std::pair{AL_LOW, AL_GROUND}, std::pair{AL_SEA, AL_SEA},
                                       std::pair{AL_SEA, AL_UNDERWATER}, std::pair{AL_UNDERWATER, AL_SEA},
                                       std::pair{AL_HIGH, AL_HIGH}, std::pair{AL_SEA, AL_HIGH}})
        EXPECT_TRUE(fought.count(layers)) << layers.first << " against " << layers.second;
}

} // namespace
