// The fixture game cleared to an open field, for the map tool, the rules tests and the benchmark.
#pragma once
#include "fixture_game.h"

// The fixture's map becomes width x height plains without roads, rivers, borders, mines, buildings,
// camps, bridges, marks or troops; catalogue, countries and rules stay.
void MakeOpenField(FixtureGame& fx, int width, int height);
