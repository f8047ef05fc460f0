// Fixtures of the computer player's search tests: an open field with an own infantry troop, its
// movement range, home hexes, and the hits of a search as hexes.
#pragma once
#include "ai_map_analysis.h"
#include "combat_draws.h"
#include "fixture_game.h"
#include "hex_search.h"
#include "move_range.h"
#include "open_field.h"
#include <memory>
#include <vector>

inline std::vector<HexPoint> HitHexes(const VRHCHexSearch& search)
{
    std::vector<HexPoint> hexes;
    for (int i = 0; i < search.GetHits().GetCount(); ++i)
        hexes.push_back({search.GetHits()[i].col, search.GetHits()[i].row});
    return hexes;
}

inline std::vector<int> HitValues(const VRHCHexSearch& search)
{
    std::vector<int> values;
    for (int i = 0; i < search.GetHits().GetCount(); ++i)
        values.push_back(search.GetHits()[i].value);
    return values;
}

class AiSearchFixture {
public:
    AiSearchFixture(int width, int height)
    {
        MakeOpenField(fx, width, height);
        if (!fx.game.aiMapAnalysis)
            fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
    }

    // The troop's range over the budget, troops marked, stop hexes marked (own troops block).
    std::unique_ptr<VRHCMoveRange> TroopRange(int country, int slot, int budget, bool secondGrid = false)
    {
        auto range = std::make_unique<VRHCMoveRange>(country, slot);
        range->budget = budget;
        range->markTroops = 1;
        range->secondGrid = secondGrid ? 1 : 0;
        range->Compute();
        range->MarkStopHexes(false);
        return range;
    }
    // Moves the country's home and drops the cost maps measured from the old one.
    void SetHome(int country, HexPoint hex)
    {
        fx.game.countryTables.countries[country].capitalCol = static_cast<uint16_t>(hex.col);
        fx.game.countryTables.countries[country].capitalRow = static_cast<uint16_t>(hex.row);
        for (CountryCostCache& cache : fx.game.countryTables.costCaches)
            cache.Reset();
    }
    void ScopeEverywhere()
    {
        for (int row = 0; row < fx.game.GetMapHeight(); ++row)
            for (int col = 0; col < fx.game.GetMapWidth(); ++col)
                fx.game.aiMapAnalysis->AddToScope(col, row, false);
    }
    int PoolCell() const { return fx.game.randomPool.GetCell(); }

    FixtureGame fx;
};
