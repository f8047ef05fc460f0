// The hex-action tests' scene: a small open field with structure terrains, and country 0's engineers
// at its centre.
#pragma once
#include "fixture_game.h"
#include "hex_actions.h"
#include "hex_grids.h"
#include "open_field.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace hexaction_test {

constexpr int WIDTH = 9;
constexpr int HEIGHT = 7;
constexpr int COL = 4;
constexpr int ROW = 2;
constexpr HexPoint HERE{COL, ROW};

// Terrain rows the tests give a structure kind.
constexpr int T_CAPITAL = 40;
constexpr int T_CAMP = 41;
constexpr int T_DAM = 42;
constexpr int T_TUNNEL = 43;
constexpr int T_BRIDGE_BUILDING = FT_BRIDGE_BUILDING;
constexpr int T_TEMPORARY_BRIDGE = FT_BRIDGE;
constexpr int FULL = 30;
constexpr int MAXIMUM = 40;

// Building owners as stored: country + 1.
constexpr int NONE = 0;
constexpr int OWN = 1;
constexpr int ENEMY = 2;
constexpr int ALLY = 3;

inline HexPoint Near(int direction)
{
    return StepHex(COL, ROW, direction);
}

using Hexes = std::vector<HexPoint>;

// Public: the case tables' lambdas build their scenes through it.
class HexActionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        SetStructure(FT_CITY, 14);
        SetStructure(T_CAPITAL, 12);
        SetStructure(T_CAMP, 7);
        SetStructure(T_DAM, 25);
        SetStructure(T_TUNNEL, 26);
        SetStructure(T_BRIDGE_BUILDING, 20);
        SetStructure(T_TEMPORARY_BRIDGE, 10);
        fx.Terrain(FT_RIVER).flags |= TERRAIN_BRIDGE_SITE;
        fx.SetRule(RO_BOMBING, 1);
        for (int rule : {RO_SEARCH, RO_FATIGUE, RO_REINFORCE, RO_ATTACK_ALLIES, RO_CAPITAL_DESTRUCTION})
            fx.SetRule(rule, 0);
        fx.game.visibilityGrid.reset();
    }

    void SetStructure(int terrain, int kind)
    {
        fx.Terrain(terrain).kind = static_cast<uint8_t>(kind);
        fx.Terrain(terrain).durability = FULL;
        fx.Terrain(terrain).reinforcedDurability = MAXIMUM;
    }
    BuildingRecord& AddBuilding(int terrain, int owner, HexPoint at, int durability = FULL)
    {
        BuildingRecord& building = fx.AddBuilding(terrain, owner, at.col, at.row);
        building.durability = static_cast<uint8_t>(durability);
        return building;
    }
    void AddCamp(HexPoint at, int durability)
    {
        fx.Cell(at.col, at.row).terrainId = T_CAMP;
        fx.game.map.camps.push_back({at.col, at.row, static_cast<uint8_t>(durability), 0});
    }
    void AddTemporaryBridge(HexPoint at, int durability)
    {
        fx.Cell(at.col, at.row).terrainId = T_TEMPORARY_BRIDGE;
        fx.game.map.bridges.push_back({at.col, at.row, static_cast<uint8_t>(durability), {}});
    }
    // Country 0's engineers at the centre with the capabilities and engineering rounds given.
    TroopRecord& PlaceEngineers(int capabilities, int rounds = 4)
    {
        fx.Weapon(FW_ENGINEERS).capabilityFlags = static_cast<uint16_t>(capabilities);
        TroopRecord& troop = fx.PlaceTroop(0, 0, FW_ENGINEERS, COL, ROW);
        troop.ammunition[1] = static_cast<uint8_t>(rounds);   // the demolition slot
        return troop;
    }
    // Country 1 cannot be seen by country 0 until a hex is marked visible.
    void HideEverything()
    {
        fx.SetRule(RO_SEARCH, 1);
        fx.game.visibilityGrid.reset(new VRHCVisibilityGrid(fx.game, WIDTH, HEIGHT));
    }

    FixtureGame fx;
};
} // namespace hexaction_test
