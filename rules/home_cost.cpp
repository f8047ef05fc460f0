// Game object: movement costs from a country's home hex, flooded once per country and move type.
#include "game.h"
#include "move_range.h"

namespace {

constexpr int HOME_FLOOD_BUDGET = 10000;

} // namespace

int VRHCGame::GetHomeMoveCost(int country, int moveType, int col, int row)
{
    if (country < 0 || country >= COUNTRY_COUNT || moveType < 0 || moveType >= CountryCostCache::GRIDS ||
        !IsOnMap(col, row))
        return -1;
    CountryCostCache& cache = countryTables.costCaches[country];
    int hexes = GetMapWidth() * GetMapHeight();
    // Grids of another map are never read with this map's indices.
    if (cache.gridHexes != hexes) {
        uint8_t valid = cache.valid;
        cache.Reset();
        cache.valid = valid;
        cache.gridHexes = hexes;
    }
    std::unique_ptr<int32_t[]>& grid = cache.grids[static_cast<size_t>(moveType)];
    if (!grid) {
        grid = std::make_unique<int32_t[]>(static_cast<size_t>(hexes));
        HexPoint home = GetHomeHex(country);
        VRHCMoveRange range(*this, country, home.col, home.row, moveType, 0);
        range.budget = HOME_FLOOD_BUDGET;
        range.markTroops = 0;
        range.Compute();
        range.CopyCostGrid(grid.get());
    }
    return grid[static_cast<size_t>(col + row * GetMapWidth())];
}
