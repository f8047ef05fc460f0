// A small game built in memory for the tests of the game state and the rules: three countries
// (0 and 2 allied, 1 bound to 2 by a pact), a 16 x 12 map of land, road, river, bridge and sea with
// five buildings, and troops on the ground, in the air, at sea, under water, on board and in flight.
//
// The map (W = west half owned by country 0, E = country 1's, ~ sea, = road on row 5):
//   columns 0..5 country 0, 6..10 country 1, 11 shallows, 12..15 sea; mountains at (4,8) and (5,8);
//   a swamp at (7,7); a river overlay at (2,7); a bridge hex (terrain 53) at (6,9); a camp at (1,9).
#pragma once
#include "app.h"
#include "game.h"

// Weapon ids of the fixture catalogue.
enum FixtureWeapon {
    FW_INFANTRY = 1,
    FW_TANK = 2,
    FW_FIGHTER = 3,
    FW_HELICOPTER = 4,
    FW_TRANSPORT = 5,        // hangars 0x02/4, 0x06/8, 0x10/4
    FW_CARRIER = 6,          // type 48: hangars for carrier planes and helicopters, supplies
    FW_SUPPLY_TRUCK = 7,     // type 36
    FW_HEADQUARTERS = 8,     // type 39
    FW_SUBMARINE = 9,
    FW_MISSILE = 10,         // type 34: a warhead in flight
    FW_ENGINEERS = 11,       // type 38: engineering ammunition
    FW_TANKER = 12,          // type 11
    FW_VTOL = 13,            // weapon type 4: base class VTOL
    FW_TRANSFORMER = 14,     // a towed gun whose form (15) moves faster
    FW_TRANSFORMER_FORM = 15,
};

// Armament ids of the fixture catalogue.
enum FixtureArmament {
    FA_RIFLE = 1,            // direct, usable after a move; supply price 2
    FA_CANNON = 2,           // range 2, bombing power 3; supply price 10
    FA_AIR_MISSILE = 3,      // anti-air, range 3, mega attack
    FA_SUPPLIES = 4,         // type 6
    FA_DEMOLITION = 5,       // type 11, supply price 5
    FA_WARHEAD = 6,          // type 9, bombing power 8
    FA_CRUISE = 7,           // type 2, launches FW_MISSILE
    FA_ECM = 8,              // type 10
    FA_BOMB = 9,             // type 8, bombing power 5
    FA_TORPEDO = 10,         // type 5
};

// Terrain ids of the fixture catalogue.
enum FixtureTerrain {
    FT_PLAINS = 0,
    FT_FOREST = 1,
    FT_MOUNTAIN = 2,         // impassable for wheels
    FT_SEA = 3,
    FT_SHALLOWS = 4,
    FT_ROAD = 5,             // special terrain 1; helicopters and VTOL may land on it
    FT_CITY = 6,             // housing 3, services for ground troops and helicopters
    FT_AIRPORT = 7,
    FT_PORT = 8,
    FT_RIVER = 9,            // special terrains 7, 8, 9
    FT_RIVER_NARROW = 10,
    FT_RIVER_WIDE = 11,
    FT_CAMP = 12,            // special terrain 3: VTOL may land at a camp
    FT_SWAMP = 13,           // kind 11: a road does not help
    FT_BRIDGE_BUILDING = TERRAIN_ID_BRIDGE_BUILDING,
    FT_BRIDGE = TERRAIN_ID_BRIDGE,
    FT_COUNT = 56,
};

inline constexpr int FIXTURE_WIDTH = 16;
inline constexpr int FIXTURE_HEIGHT = 12;
inline constexpr int FIXTURE_LINK_BASE = 100;   // special terrain 15: base of the building link indices

// Move types used by the fixture weapons.
enum FixtureMoveType {
    FM_AIR = 0,
    FM_CATERPILLAR = 3,
    FM_WHEELS = 9,
    FM_INFANTRY = 14,
    FM_SHIP = 17,
    FM_HOVER = 22,
};

// Troops placed by the fixture: (country, slot).
struct FixtureTroop {
    int country;
    int slot;
};
inline constexpr FixtureTroop FX_INFANTRY{0, 0};        // (2,2)
inline constexpr FixtureTroop FX_TANK{0, 1};            // (3,4) ground
inline constexpr FixtureTroop FX_FIGHTER{0, 2};         // (3,4) high altitude, above the tank
inline constexpr FixtureTroop FX_TRANSPORT{0, 3};       // (12,6) sea
inline constexpr FixtureTroop FX_CARRIER{0, 4};         // (13,4) sea
inline constexpr FixtureTroop FX_CARRIED_FIGHTER{0, 5}; // on board the carrier
inline constexpr FixtureTroop FX_SUPPLY_TRUCK{0, 6};    // (2,3), next to the infantry
inline constexpr FixtureTroop FX_HEADQUARTERS{0, 7};    // (4,2)
inline constexpr FixtureTroop FX_ENEMY_TANK{1, 0};      // (8,3)
inline constexpr FixtureTroop FX_ENEMY_INFANTRY{1, 1};  // (7,4)
inline constexpr FixtureTroop FX_SUBMARINE{1, 2};       // (13,7) under water
inline constexpr FixtureTroop FX_ALLY_INFANTRY{2, 0};   // (4,6)
inline constexpr FixtureTroop FX_MISSILE{101, 0};       // country 1's missile in flight at (6,4)

// Building indices: city of 0 at (3,3), airport of 0 at (5,5), port of 1 at (11,6), city of 1 at
// (8,2), unowned city at (10,9).
enum FixtureBuilding {
    FB_CITY = 0,
    FB_AIRPORT = 1,
    FB_PORT = 2,
    FB_ENEMY_CITY = 3,
    FB_NEUTRAL_CITY = 4,
};

// The buffers the program's start-up sizes for the largest map, as it does before any load, and a
// filled random pool: what a game needs before a map is loaded or built into it.
void AllocateGameBuffers(VRHCGame& game);

// Every master-data loader of the program's start-up that a data-set game needs, over the data folder
// (the game's mode decides the files); a loader's qfCError is thrown on.
void LoadDataSetMasterData(VRHCGame& game);

// A full-strength troop of the weapon in (code, slot) of the game in play: members at full durability,
// the initial pack selected, its occupant entry set; the table's count grows to include the slot.
TroopRecord& PlaceFullTroop(VRHCGame& game, int code, int slot, int weaponId, int col, int row);

// The next map of a campaign: of country 0's troops only the headquarters is left on it.
void ClearOwnTroopsButHeadquarters(VRHCGame& game);

class FixtureGame {
public:
    // Builds the game and makes it the application's game until destruction; rule option 17
    // (stacking) is on so that a hex holds one troop per layer.
    FixtureGame();
    ~FixtureGame();
    FixtureGame(const FixtureGame&) = delete;
    FixtureGame& operator=(const FixtureGame&) = delete;

    TroopRecord& Troop(FixtureTroop troop) { return *game.GetTroop(troop.country, troop.slot); }
    WeaponRecord& Weapon(int id) { return *game.GetWeapon(id); }
    ArmamentRecord& Armament(int id) { return *game.GetArmament(id); }
    TerrainRecord& Terrain(int id) { return game.catalogue.terrains[static_cast<size_t>(id)]; }
    MapCellRecord& Cell(int col, int row) { return *game.GetCell(col, row); }
    void SetRule(int option, int value) { game.rules.options[option] = static_cast<uint8_t>(value); }

    // PlaceFullTroop in the fixture's game.
    TroopRecord& PlaceTroop(int code, int slot, int weaponId, int col, int row);
    // Loads the passenger into the carrier and links it back, off the map; false when it does not fit.
    bool Board(int country, int carrierSlot, int passengerSlot);
    // An intact building of the terrain at the hex, owner stored as country + 1 (0 = nobody), at its
    // terrain's durability and occupation points and on its owner's supply line; the hex shows the
    // terrain. The reference lasts until the next building is added.
    BuildingRecord& AddBuilding(int terrainId, int owner, int col, int row);
    // Adds a weapon, armament or terrain row to the catalogue through its id table.
    WeaponRecord& AddWeapon(const WeaponRecord& weapon);
    ArmamentRecord& AddArmament(int id, const ArmamentRecord& armament);

    VRHCGame game;

private:
    void BuildCatalogue();
    void BuildMap();
    void BuildCountries();
    void PlaceTroops();

    VRHCGameBase* previousGame = nullptr;
};
