// The numbers of the map window's sheets (off-screen surfaces) and of the view switches they serve.
#pragma once

enum MapSheet {
    SH_TERRAIN = 0,
    SH_BUILDINGS = 1,
    SH_BRIDGES = 2,
    SH_TEMP_BRIDGES = 3,
    SH_TERRAIN_FOG = 4,
    SH_BUILDINGS_FOG = 5,
    SH_BRIDGES_FOG = 6,
    SH_TEMP_BRIDGES_FOG = 7,
    SH_JOINS = 8,
    SH_JOINS_FOG = 9,
    SH_ROADS = 10,
    SH_SHORE = 11,
    SH_SHORE_FOG = 12,
    SH_DIGITS = 13,
    SH_EFFECTS = 14,
    SH_SUPPLY = 15,
    SH_SUPPLY_LINKS = 16,
    SH_UNITS = 17,
    SH_UNITS_ACTED = 18,
    SH_BOMB = 19,
    SH_AREA_BOMB = 20,
    SH_SAVE_ONE = 21,
    SH_SAVE_TWO = 22,
    SH_SAVE_SEVEN = 23,
    SH_BRIDGE_MASK = 24,
    SH_COMPOSE = 25,
    SH_LAYER_MARKS = 26,
    SH_PRODUCTION = 27,
    SH_OVERLAY = 28,
    SH_ANALYSIS = 29,          // the developer's analysis shades: a row per family, a column per level
    SH_SCROLL = 30,
    SH_UNIT_PICTURES = 31,     // + 99 x country + picture - 1
    SH_BORDERS = 823,
    SH_MINES = 824,
    SH_PILLBOX = 825,
    SH_LEVEL_ICONS = 826,
    SH_WEAPON_PICTURES = 827,  // + picture number
};

// The scratch copies of the back buffer are copied without the key.
inline bool IsUnkeyedSheet(int sheet)
{
    return sheet == SH_SAVE_ONE || sheet == SH_SAVE_TWO || sheet == SH_SAVE_SEVEN || sheet == SH_SCROLL;
}

// The view switches and masks of the game object's map view options.
enum MapViewSwitch { MVS_HEX_FRAME = 0, MVS_BORDERS = 1 };
enum MapViewLayerMask { MVL_SIGHT = 0, MVL_TROOPS = 1 };
enum MapViewOverlayMask { MVO_JAMMING = 0, MVO_INTERCEPTION = 1 };
