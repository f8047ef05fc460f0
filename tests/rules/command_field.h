// The ground of the command tests: the fixture game cleared to an open field of plains, with the grids a
// command uses and a recording main window attached, in country 0's action phase.
#pragma once
#include "command_path.h"
#include "fake_windows.h"
#include "history.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "open_field.h"
#include <gtest/gtest.h>

class CommandFieldTest : public testing::Test {
protected:
    static constexpr int WIDTH = 12;
    static constexpr int HEIGHT = 7;
    static constexpr int ROW = 3;

    CommandFieldTest()
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        AttachCommandGrids(game, WIDTH, HEIGHT);
        GameServices services;
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
        game.settings.troopMoveAnim = 2;
        game.turn.state.currentCountry = 0;
        game.turn.state.phase = FASE_ACTION;
    }

    // A replayed command, so that only the command's own rules decide; an empty path unless given.
    const char* Order(int code, int country, int slot, HexPoint target, int32_t target1 = 0, int32_t target2 = 0,
                      std::vector<HexPoint> path = {})
    {
        return game.RunCommand(
            MakeCommandRequest(CommandSource::Mail, country, slot, code, target, target1, target2, std::move(path)));
    }

    // History records of the kind written so far.
    int CountHistory(int kind) const
    {
        int count = 0;
        HistoryRecord record{};
        for (int i = 0; game.GetHistoryRecord(i, record); ++i)
            count += record.kind == kind ? 1 : 0;
        return count;
    }

    // A troop of the weapon housed in the building on (col, row), off the map.
    TroopRecord& HouseTroop(int country, int slot, int weaponId, BuildingRecord& building)
    {
        TroopRecord& troop = fx.PlaceTroop(country, slot, weaponId, building.col, building.row);
        game.SetOccupant(building.col, building.row, fx.Weapon(weaponId).layer, 0, 0);
        troop.flags |= TF_HOUSED;
        EXPECT_TRUE(building.AddToGarrison(country, slot));
        return troop;
    }

    FakeMainWindow mainWindow;
    FixtureGame fx;
    VRHCGame& game = fx.game;
};
