// A building that changes hands for good: the capital's fall to a large city and the troops it loses.
#include "building_fall.h"
#include "game.h"
#include "rule_terms.h"
#include <algorithm>

namespace {

// Two steps for a building that changes hands: one puts the large city's terrain on the map cell
// and the building record, the other empties the garrison and the hex's waiting places on each
// altitude layer. Neither sets the building's owner, which is left to the caller.
constexpr int SPECIAL_LARGE_CITY = 2;

} // namespace

void TurnIntoLargeCity(VRHCGame& game, BuildingRecord& building)
{
    int largeCityId = game.GetSpecialTerrainIndex(SPECIAL_LARGE_CITY);
    const TerrainRecord* largeCity = game.GetTerrain(largeCityId);
    if (!largeCity)
        return;
    if (MapCellRecord* cell = game.GetCell(building.col, building.row)) {
        cell->terrainId = static_cast<uint8_t>(largeCityId);
        cell->variant = largeCity->picture;
    }
    building.terrainId = static_cast<uint8_t>(largeCityId);
    // Taking the minimum keeps a damaged building damaged: with a large city durability of 60, a
    // building at 40 stays at 40 and one at 90 falls to 60.
    building.occupationPoints = std::min(building.occupationPoints, largeCity->occupationPoints);
    building.durability = std::min(building.durability, largeCity->durability);
}

void RemoveGarrisonAndArrivals(VRHCGame& game, int buildingIndex, bool onlyListedSlots, int sparedAlliesOf)
{
    BuildingRecord& building = game.map.buildings[static_cast<size_t>(buildingIndex)];
    for (GarrisonSlot& entry : building.garrison) {
        int garrisonCountry = entry.country - 1;
        if (entry.country != 0 && (!onlyListedSlots || entry.slot < game.GetTroopCount(garrisonCountry)))
            game.RemoveTroop(garrisonCountry, entry.slot, false);
        // Clears the entry even when its slot was outside the troop table and no troop was
        // removed, so no stale reference stays behind.
        entry = GarrisonSlot{};
    }
    int col = building.col;
    int row = building.row;
    for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
        TroopRef pending{};
        if (!game.GetPendingOccupant(col, row, layer, pending))
            continue;
        if (sparedAlliesOf >= 0 && game.IsAllied(pending.code, sparedAlliesOf))
            continue;
        game.RemoveTroop(pending.code, pending.slot, false);
        game.SetOccupantOrPending(col, row, layer, 0, 0);
    }
}
