// The fixture game cleared to an open field, for the map tool, the rules tests and the benchmark.
#pragma once
#include "fixture_game.h"

class MainWindowServices;

// The fixture's map becomes width x height plains without roads, rivers, borders, mines, buildings,
// camps, bridges, marks or troops; catalogue, countries and rules stay.
void MakeOpenField(FixtureGame& fx, int width, int height);
// The sight, interception, jamming and redraw grids of a width x height map, as a loaded map has them.
void AttachCommandGrids(VRHCGame& game, int width, int height);
// Both of the above, with the main window's service attached: an open field ready for commands.
void MakeOpenFieldForCommands(FixtureGame& fx, int width, int height, MainWindowServices& mainWindow);
