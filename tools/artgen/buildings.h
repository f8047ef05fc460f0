// Buildings and bridges of the map: the plain pictures and the owner marks drawn in blue.
#pragma once
#include "image.h"

// Columns of the building sheets (land16_build.bmp ... land48_build.bmp). A building terrain row of land.dat
// names its column in its picture index.
enum BuildingColumn {
    kCapital, kLargeCity, kCity, kTown, kAirport, kAirBase, kHeliport, kPort, kNavalBase, kFactory,
    kArmyBase, kBridgeGround, kOilField, kNuclearPlant, kMissileBase, kArmsFactory, kDam, kTunnel,
    kFortress, kRadarSite, kSupplyDepot, kVillage, kAirfield, kShipyard, kPowerPlant, kCommandPost, kRuins,
    kBuildingColumns
};

// A building as the map shows it for an owner of the base blue: the plain picture with its owner marks
// over it, in a d x d cell on the key; for pictures of windows that show a building large.
Image BuildingIllustration(int column, int d, bool destroyed);
