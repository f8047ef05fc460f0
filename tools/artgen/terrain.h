// Terrain tiles: the ground pictures of the map, one column per terrain picture index.
#pragma once
#include <string>

#include "image.h"

// Columns of the terrain sheets (land16_base.bmp, land32_base.bmp, land48_base.bmp, hex_mask.bmp, hq*.bmp).
// A terrain row of land.dat names its column in its picture index.
enum TerrainColumn {
    kPlains, kRiver, kDeepRiver, kFrozenRiver, kSnowfield, kShallows, kSea, kDeepSea,
    kRough, kRoad, kForest, kJungle, kHills, kMountains, kHighMountains, kDesert,
    kMarsh, kFarmland, kGrassland, kBeach, kRocky, kFieldCamp, kTundra, kSnowForest,
    kSettlement, kStonyDesert, kSavanna, kWoodedHills, kVolcano, kGlacier, kTidalFlat, kReef,
    kTerrainColumns
};

Rgb TerrainBaseColour(int column);  // the colour of the ground, also the minimap colour

// The full d x d ground picture of a column, before the hex mask is applied.
Image PaintTerrain(int column, int d);
// The ground colour and texture alone, without the symbol: what a neighbour's join piece blends in.
Image PaintGround(int column, int d);
// The plain ground that buildings stand on.
Rgb BuildingGround();
