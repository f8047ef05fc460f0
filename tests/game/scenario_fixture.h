// Shared fixture of the map, scenario, campaign and preparation tests: the fixture game with the
// terrain kinds a map load reads, a program folder of its own, scripted message boxes, and a small
// scenario made with the map tool's writer.
//
// The scenario (10 x 8; columns 8 and 9 are sea):
//   country 0 (person) with its capital at (1,1), a city at (3,1), infantry at (2,2), a tank at (3,3),
//     a transport at (8,4) carrying an infantry troop, a headquarters at (1,2);
//   country 1 (computer) with a city at (6,1) and a tank at (6,2);
//   country 2 out of play, with a capital at (4,6) and an infantry troop at (4,5);
//   a pillbox at (2,5), a place name "首都" on (1,1) marked as a target.
#pragma once
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "scenario_writer.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Terrain ids the fixture gives the roles of the map rules.
enum ScenarioTerrain {
    ST_CAPITAL = 20,       // kind 12
    ST_LARGE_CITY = 32,    // kind 13, special terrain index 2
    ST_PILLBOX = FT_CAMP,  // kind 7
};

inline constexpr int SCENARIO_WIDTH = 10;
inline constexpr int SCENARIO_HEIGHT = 8;

class ScenarioTest : public testing::Test {
protected:
    ScenarioTest();
    ~ScenarioTest() override;

    VRHCGame& game() { return fixture.game; }
    const MapCellRecord& Cell(int col, int row) { return *game().GetCell(col, row); }
    const OccupancyCell& Place(int col, int row) { return *game().GetOccupancyCell(col, row); }

    ScenarioHexRecord& Hex(ScenarioImage& image, int col, int row)
    {
        return image.hexes[static_cast<size_t>(col + row * image.header.width)];
    }
    TroopRecord& AddTroop(ScenarioImage& image, int country, int slot, int weaponId, int col, int row);
    ScenarioImage MakeScenario();

    // Writes the image into the program folder under name; the file's path.
    std::string WriteFile(const std::vector<uint8_t>& bytes, const char* name = "test.dxs");
    bool Load(const ScenarioImage& image) { return game().LoadMapFile(WriteFile(WriteScenarioImage(image)).c_str()); }

    // The game holds nothing of a map: what a refused load must leave.
    void ExpectClearedMap();
    std::vector<MessageBoxRecord> Boxes() { return MessageBoxScript::Taken(); }

    FixtureGame fixture;
    TempDir dir;
};
