// The ground of the command tests: the fixture game cleared to an open field of plains, with the grids a
// command uses and a recording main window attached, in country 0's action phase.
#pragma once
#include "fake_windows.h"
#include "fixture_game.h"
#include "hexgrids.h"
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
        game.turnState.currentCountry = 0;
        game.turnState.phase = FASE_ACTION;
    }

    FakeMainWindow mainWindow;
    FixtureGame fx;
    VRHCGame& game = fx.game;
};
