// The fixture game cleared to an open field.
#include "open_field.h"
#include "hex_grids.h"
#include <cstring>

// Strips the fixture game down to empty plains and, for tests that run commands, adds the grids
// and the main window's service. MakeOpenFieldForCommands clears first, then builds grids of the
// same width and height, then attaches the service.
void MakeOpenField(FixtureGame& fx, int width, int height)
{
    VRHCGame& game = fx.game;
    game.map.header.width = width;
    game.map.header.height = height;
    memset(game.map.cells.get(), 0, sizeof(MapCellRecord) * MAP_MAX_HEXES);
    memset(game.map.occupancy.get(), 0, sizeof(OccupancyCell) * MAP_MAX_HEXES);
    memset(game.map.marks.get(), 0, sizeof(uint16_t) * MAP_MAX_HEXES);
    // Plains is id 0, which the memset has already given; the loop keeps the map right should that
    // id change.
    for (int index = 0; index < MAP_MAX_HEXES; ++index)
        game.map.cells[index].terrainId = FT_PLAINS;
    game.map.buildings.clear();
    game.map.camps.clear();
    game.map.bridges.clear();
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (TroopTable* table : {&game.troopTables.troops[country], &game.troopTables.missiles[country]}) {
            memset(table->records.get(), 0, sizeof(TroopRecord) * TROOP_SLOTS);
            table->count = 0;
        }
    }
}

void AttachCommandGrids(VRHCGame& game, int width, int height)
{
    // reset destroys the grid of the former size, so a reference taken to it before this call is
    // no longer valid.
    game.visibilityGrid.reset(new VRHCVisibilityGrid(game, width, height));
    game.interceptGrid.reset(new VRHCInterceptGrid(game, width, height));
    game.ecmGrid.reset(new VRHCEcmGrid(width, height));
    game.hexBitGrid.reset(new HexBitGrid(width, height));
}

void MakeOpenFieldForCommands(FixtureGame& fx, int width, int height, MainWindowServices& mainWindow)
{
    MakeOpenField(fx, width, height);
    AttachCommandGrids(fx.game, width, height);
    GameServices services;
    services.mainWindow = &mainWindow;
    fx.game.AttachServices(services);
}
