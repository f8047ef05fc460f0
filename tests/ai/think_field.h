// The computer player's tests: an open field with the whole map in the scope grid, and a think action
// for one troop with its three ranges and a run state of its own.
#pragma once
#include "ai_map_analysis.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "open_field.h"
#include "think_action.h"
#include "think_reach.h"
#include "think_run_state.h"
#include <memory>

class ThinkField {
public:
    ThinkField(int width, int height)
    {
        MakeOpenField(fx, width, height);
        AttachCommandGrids(fx.game, width, height);
        fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                fx.game.aiMapAnalysis->AddToScope(col, row, false);
    }
    // The map analysis measured for the side, with the whole map kept in the scope grid.
    void Analyse(int side)
    {
        fx.game.aiMapAnalysis->Update(fx.game, side);
        for (int row = 0; row < fx.game.GetMapHeight(); ++row)
            for (int col = 0; col < fx.game.GetMapWidth(); ++col)
                fx.game.aiMapAnalysis->AddToScope(col, row, false);
    }
    // Every layer of every hex seen by the country.
    void SeeEverything(int country)
    {
        for (int row = 0; row < fx.game.GetMapHeight(); ++row)
            for (int col = 0; col < fx.game.GetMapWidth(); ++col)
                fx.game.visibilityGrid->SetVisible(country, col, row, 0);
    }
    // The action of the troop, given its ranges as they stand now and this field's run state.
    std::unique_ptr<VRHCThinkAction> Action(int country, int slot)
    {
        reach.Build(country, slot);
        auto action = std::make_unique<VRHCThinkAction>(fx.game, country, slot, 0);
        action->SetReachMaps(reach.Maps());
        action->SetRunState(&state);
        return action;
    }
    // An action of the class for the troop, set up as the engine sets it up.
    template <class Action, class... Extra>
    std::unique_ptr<Action> Make(int country, int slot, int stance = 0, Extra... extra)
    {
        reach.Build(country, slot);
        auto action = std::make_unique<Action>(fx.game, country, slot, stance, extra...);
        action->SetReachMaps(reach.Maps());
        action->SetRunState(&state);
        return action;
    }
    HexPoint At(int country, int slot) { return {fx.game.GetTroop(country, slot)->col, fx.game.GetTroop(country, slot)->row}; }

    FixtureGame fx;
    ThinkReachSet reach;
    ThinkRunState state;
};
