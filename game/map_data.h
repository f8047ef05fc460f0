// The map in play: its header, the terrain, occupancy and mark word of every hex, and the buildings,
// place names, camps and bridges on it.
#pragma once
#include "building.h"
#include "game_blocks.h"
#include "map_cell.h"
#include <cstdint>
#include <memory>
#include <vector>

struct MapData {
    MapHeaderRecord header{};
    std::unique_ptr<MapCellRecord[]> cells;          // 65536, row by row
    std::unique_ptr<OccupancyCell[]> occupancy;      // 65536
    std::unique_ptr<uint16_t[]> marks;               // 65536 mark words (HexMark bits)
    std::vector<BuildingRecord> buildings;
    std::unique_ptr<PlaceNameRecord[]> placeNames;   // 1000
    std::vector<CampRecord> camps;
    std::vector<BridgeRecord> bridges;
};
