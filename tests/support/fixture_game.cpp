// The in-memory fixture game: catalogue, map, countries and troops (see fixture_game.h).
#include "fixture_game.h"
#include <cstdlib>
#include "history.h"
#include "rule_option.h"
#include <cstring>

namespace {

// Zeroes the whole field first, so no bytes of an earlier name stay behind the terminator. Copying
// at most size - 1 bytes keeps the last byte zero: a longer name is cut, counted in bytes and not
// characters. The size must be at least 1.
void CopyName(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    strncpy(field, text, size - 1);
}

// Movement costs by move-type group: air 0..2, caterpillars 3..8, wheels 9..13, foot 14..16,
// ships 17..21, hovercraft 22..23.
void SetCosts(TerrainRecord& terrain, int air, int tracks, int wheels, int foot, int ship, int hover)
{
    for (int type = 0; type < TERRAIN_MOVE_TYPES; ++type) {
        // Each test needs only an upper bound because the earlier ones have taken the lower types:
        // type 10 fails <= 2 and <= 8 and takes the wheels cost. A type past 23 takes the foot
        // cost.
        int cost = type <= 2 ? air : type <= 8 ? tracks : type <= 13 ? wheels : type <= 16 ? foot : type <= 21 ? ship
                 : type <= 23 ? hover : foot;
        terrain.moveCost[type] = static_cast<uint8_t>(cost);
    }
}

// Returns a complete row with every unset field at zero. Assigning it to a catalogue row replaces
// the whole row, so flags, services and special costs have to be set after the assignment.
TerrainRecord MakeTerrain(const char* name, int kind)
{
    TerrainRecord terrain{};
    CopyName(terrain.name, sizeof terrain.name, name);
    terrain.kind = static_cast<uint8_t>(kind);
    // These are the plains costs, and they stay in force for rows that never call SetCosts
    // themselves, such as the city, the airport and the camp.
    SetCosts(terrain, 1, 1, 2, 1, 0, 1);
    return terrain;
}

// Gives all four services the same set of unit classes, one bit per BC_ value. Housing and
// durability are narrowed to 8 bits, so they must stay within 0..255.
void SetServices(TerrainRecord& terrain, int classMask, int housing, int durability, int income)
{
    terrain.refuelMask = terrain.rearmMask = terrain.replenishMask = terrain.repairMask =
        static_cast<uint16_t>(classMask);
    terrain.housingCapacity = static_cast<uint8_t>(housing);
    terrain.durability = static_cast<uint8_t>(durability);
    // Fixed for every serviced terrain; AddBuilding copies it into each building, so capture tests
    // start from 10 points.
    terrain.occupationPoints = 10;
    terrain.income = static_cast<uint16_t>(income);
}

// Hit rates, flags, bombing power and supply price start at zero. The caller sets just the target
// classes the armament is meant to hit.
ArmamentRecord MakeArmament(const char* name, int type, int range, int power)
{
    ArmamentRecord armament{};
    CopyName(armament.name, sizeof armament.name, name);
    armament.type = static_cast<uint8_t>(type);
    armament.range = static_cast<uint8_t>(range);
    armament.firePower = static_cast<uint8_t>(power);
    return armament;
}

// Builds a weapon with no armament, movement, fuel, hangars or capability flags; Arm, SetPack and
// SetHangar add those. The id also serves as the catalogue number.
WeaponRecord MakeWeapon(int id, const char* name, int layer, int moveType, int weaponType, int unitSize,
                        int durability, int boarding, int price)
{
    WeaponRecord weapon{};
    weapon.id = static_cast<uint16_t>(id);
    weapon.catalogueNumber = static_cast<uint16_t>(id);
    CopyName(weapon.name, sizeof weapon.name, name);
    weapon.available = 1;
    weapon.layer = static_cast<uint8_t>(layer);
    weapon.moveType = static_cast<uint8_t>(moveType);
    weapon.weaponType = static_cast<uint8_t>(weaponType);
    weapon.unitSize = static_cast<uint8_t>(unitSize);
    weapon.memberDurability = static_cast<uint8_t>(durability);
    weapon.boardingClass = static_cast<uint8_t>(boarding);
    weapon.price = price;
    // A middle value for all fixture weapons; the tank raises its own to 80.
    weapon.nightAbility = 50;
    for (uint8_t& value : weapon.search)
        value = 2;
    return weapon;
}

// The same slot number indexes both the weapon's slots and the pack's ammunition. Ammunition goes
// into pack 0 only, so a weapon with a second pack has to fill that one itself, as the tank does.
void Arm(WeaponRecord& weapon, int slot, int armamentId, int attacks, int ammunition)
{
    weapon.slots[slot].armamentId = static_cast<uint16_t>(armamentId);
    weapon.slots[slot].attackCount = static_cast<uint8_t>(attacks);
    CopyName(weapon.slots[slot].name, sizeof weapon.slots[slot].name, "武装");
    weapon.packs[0].ammunition[slot] = static_cast<uint8_t>(ammunition);
}

// Touches movement and fuel but not ammunition, so it may be called before or after Arm.
void SetPack(WeaponRecord& weapon, int pack, int move, int fastMove, int fuel)
{
    weapon.packs[pack].normalMove = static_cast<uint8_t>(move);
    weapon.packs[pack].fastMove = static_cast<uint8_t>(fastMove);
    weapon.packs[pack].fuel = static_cast<uint16_t>(fuel);
}

// The mask is made of the same BOARD_ values that MakeWeapon stores as a weapon's boardingClass,
// and is kept in 8 bits.
void SetHangar(WeaponRecord& weapon, int hangar, int mask, int capacity)
{
    weapon.hangarMask[hangar] = static_cast<uint8_t>(mask);
    weapon.hangarCapacity[hangar] = static_cast<uint8_t>(capacity);
}

// All TROOP_SLOTS records exist at once while count stays 0; PlaceFullTroop raises count as it
// fills slots.
void AllocateTable(TroopTable& table)
{
    table.records.reset(new TroopRecord[TROOP_SLOTS]());
    table.count = 0;
}

} // namespace

// Must run before anything touches cells, occupancy, place names or troops. A second call replaces
// every buffer with an empty one, which drops the map and troops and leaves references into them
// dangling.
void AllocateGameBuffers(VRHCGame& game)
{
    // The map arrays have room for the largest map, so BuildMap can set the width and height later
    // without allocating again.
    game.map.cells.reset(new MapCellRecord[MAP_MAX_HEXES]());
    game.map.occupancy.reset(new OccupancyCell[MAP_MAX_HEXES]());
    game.map.marks.reset(new uint16_t[MAP_MAX_HEXES]());
    game.map.placeNames.reset(new PlaceNameRecord[PLACE_NAME_SLOTS]());
    game.campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        AllocateTable(game.troopTables.troops[country]);
        AllocateTable(game.troopTables.missiles[country]);
        game.troopTables.lostTroops[country].reset(new LostTroopRecord[LOST_TROOP_ENTRIES]());
    }
    game.history = std::make_unique<HistoryStore>();
    // The same pool for every fixture, whichever tests ran before in the process.
    srand(1);
    game.randomPool.Fill();
}

// Fills the master data through the game's own loaders. The FixtureGame constructor does not use
// it, as BuildCatalogue writes that catalogue by hand.
void LoadDataSetMasterData(VRHCGame& game)
{
    game.LoadTerrain();
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    game.LoadProductionTypes();
    game.LoadRulePresets();
    game.LoadCompositionPresets();
    game.LoadAnthemList();
}

// Makes this game the program's game before building it, so code that reaches the game through
// theApp sees the fixture from the first step.
FixtureGame::FixtureGame()
{
    previousGame = theApp.game;
    theApp.game = &game;

    AllocateGameBuffers(game);
    game.rules.options[RO_STACK] = 1;
    game.turn.state.turn = 1;
    // Country 0 is the one BuildCountries puts under a person's control, so the fixture opens on a
    // player's turn.
    game.turn.state.currentCountry = 0;
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)   // the first round's orders, as a started game has them
        game.turn.state.roundOrder[i] = game.turn.state.nextOrder[i] = static_cast<uint8_t>(i);
    game.turnStatistics.Append(TurnStatisticsRecord{});

    // The order matters: buildings copy values from the terrain rows, and placing troops looks up
    // their weapons and writes to the map's occupancy.
    BuildCatalogue();
    BuildMap();
    BuildCountries();
    PlaceTroops();
}

// Fixtures that overlap must end in reverse order of creation. With A and then B alive, B puts
// back A and A puts back what was there before; the other way round, theApp would keep pointing at
// a game that is gone.
FixtureGame::~FixtureGame()
{
    theApp.game = previousGame;
}

// Turns the hex into the building's terrain and leaves its road mask, variant and territory owner
// alone. The returned reference lasts until the next building is added, since the list may then
// move.
BuildingRecord& FixtureGame::AddBuilding(int terrainId, int owner, int col, int row)
{
    BuildingRecord building{};
    building.terrainId = static_cast<uint8_t>(terrainId);
    building.owner = building.initialOwner = static_cast<uint8_t>(owner);
    building.col = col;
    building.row = row;
    // Copied from the terrain row, so that row must be final by now: a city starts with durability
    // 30 and 10 occupation points, and later changes to the row do not reach it.
    building.durability = Terrain(terrainId).durability;
    building.occupationPoints = Terrain(terrainId).occupationPoints;
    building.supplyFlags = BSF_OWNER_LINE;
    game.map.buildings.push_back(building);
    Cell(col, row).terrainId = static_cast<uint8_t>(terrainId);
    // The size after the push is the building's position counted from 1, which leaves 0, the state
    // of a fresh occupancy cell, to mean no building. The first building added to an empty list is
    // stored as 1.
    game.GetOccupancyCell(col, row)->building = static_cast<uint16_t>(game.map.buildings.size());
    return game.map.buildings.back();
}

// Adding an id twice appends a second row and points the index at it, while the first row stays in
// the list. The returned reference is good until the next weapon is added to the same range.
WeaponRecord& FixtureGame::AddWeapon(const WeaponRecord& weapon)
{
    // The user limit is tested first, so an id at or past both limits goes to the user list.
    std::vector<WeaponRecord>& vector = game.catalogue.weapons[weapon.id >= WEAPON_USER_FIRST     ? CR_USER
                                                     : weapon.id >= WEAPON_CARRIED_FIRST ? CR_CARRIED
                                                                                          : CR_BUILTIN];
    vector.push_back(weapon);
    // Counted from 1 within the list chosen above, not across the three lists, so a reader has to
    // choose the list from the id in the same way.
    game.catalogue.weaponIndex[weapon.id] = static_cast<uint16_t>(vector.size());
    return vector.back();
}

// Works as AddWeapon does, but takes the id as an argument and does not write it into the record.
ArmamentRecord& FixtureGame::AddArmament(int id, const ArmamentRecord& armament)
{
    std::vector<ArmamentRecord>& vector = game.catalogue.armaments[id >= ARMAMENT_USER_FIRST     ? CR_USER
                                                         : id >= ARMAMENT_CARRIED_FIRST ? CR_CARRIED
                                                                                        : CR_BUILTIN];
    vector.push_back(armament);
    game.catalogue.armamentIndex[static_cast<size_t>(id)] = static_cast<uint16_t>(vector.size());
    return vector.back();
}

// Terrain rows are edited in place through references, which stay valid because the list is not
// resized after the assign. Armaments and weapons are built as locals and copied in, so everything
// about them must be set before AddArmament or AddWeapon.
void FixtureGame::BuildCatalogue()
{
    // Terrain: every id the map rules name has a row; the rest are plains.
    game.catalogue.terrains.assign(FT_COUNT, MakeTerrain("平地", 0));
    TerrainRecord& plains = Terrain(FT_PLAINS);
    plains.flags = TERRAIN_AIR_DROP;
    TerrainRecord& forest = Terrain(FT_FOREST) = MakeTerrain("森", TK_BASIC);
    SetCosts(forest, 1, 2, 3, 2, 0, 0);
    TerrainRecord& mountain = Terrain(FT_MOUNTAIN) = MakeTerrain("山", TK_BASIC);
    SetCosts(mountain, 1, 4, 0, 3, 0, 0);
    mountain.flags = TERRAIN_CONCEALING;
    // Without its own costs the sea would keep those of the plains, with 1 for tracks and 0 for
    // ships.
    SetCosts(Terrain(FT_SEA) = MakeTerrain("海", TK_SEA), 1, 0, 0, 0, 1, 1);
    SetCosts(Terrain(FT_SHALLOWS) = MakeTerrain("浅瀬", TK_SHALLOWS), 1, 0, 0, 3, 1, 1);
    TerrainRecord& road = Terrain(FT_ROAD) = MakeTerrain("道路", TK_ROAD);
    SetCosts(road, 1, 1, 1, 1, 0, 1);
    road.flags = TERRAIN_VTOL_LANDING | TERRAIN_HELICOPTER_LANDING;
    TerrainRecord& city = Terrain(FT_CITY) = MakeTerrain("都市", 14);
    SetServices(city, 1 << BC_GROUND | 1 << BC_HELICOPTER, 3, 30, 100);
    city.flags = TERRAIN_HELICOPTER_LANDING;
    TerrainRecord& airport = Terrain(FT_AIRPORT) = MakeTerrain("空港", TK_AIRPORT);
    SetServices(airport, 1 << BC_FIXED_WING | 1 << BC_VTOL | 1 << BC_HELICOPTER | 1 << BC_GROUND, 6, 40, 50);
    airport.flags = TERRAIN_FIXED_WING_BASE | TERRAIN_VTOL_LANDING | TERRAIN_HELICOPTER_LANDING;
    TerrainRecord& port = Terrain(FT_PORT) = MakeTerrain("港", TK_PORT);
    // The only row with a cost above zero for all six groups, so it is where ground units and
    // ships meet.
    SetCosts(port, 1, 1, 1, 1, 1, 1);
    SetServices(port, 1 << BC_NAVAL | 1 << BC_HOVERCRAFT, 4, 30, 80);
    // The three river ids get identical rows and differ only in their place in
    // specialTerrainIndices.
    for (int river : {FT_RIVER, FT_RIVER_NARROW, FT_RIVER_WIDE})
        SetCosts(Terrain(river) = MakeTerrain("川", TK_RIVER), 1, 3, 0, 3, 0, 1);
    TerrainRecord& camp = Terrain(FT_CAMP) = MakeTerrain("陣地", TK_FIELD_CAMP);
    camp.flags = TERRAIN_VTOL_LANDING;
    SetCosts(Terrain(FT_SWAMP) = MakeTerrain("湿地", TK_ROAD_LIMIT), 1, 3, 0, 3, 0, 1);
    SetCosts(Terrain(FT_BRIDGE_BUILDING) = MakeTerrain("橋", TK_BRIDGE), 1, 1, 1, 1, 0, 0);
    SetCosts(Terrain(FT_BRIDGE) = MakeTerrain("仮設橋", TK_TEMPORARY_BRIDGE), 1, 1, 1, 1, 0, 0);
    game.catalogue.specialTerrainIndices[0] = FT_ROAD;
    game.catalogue.specialTerrainIndices[2] = FT_CAMP;
    game.catalogue.specialTerrainIndices[6] = FT_RIVER;
    game.catalogue.specialTerrainIndices[7] = FT_RIVER_NARROW;
    game.catalogue.specialTerrainIndices[8] = FT_RIVER_WIDE;
    game.catalogue.specialTerrainIndices[14] = FIXTURE_LINK_BASE;

    ArmamentRecord rifle = MakeArmament("小銃", AT_NORMAL, 1, 2);
    rifle.hitRate[TC_GROUND_SOFT] = 60;
    rifle.hitRate[TC_GROUND_HARD] = 20;
    rifle.supplyPrice = 2;
    rifle.flags = AF_DIRECT | AF_AFTER_MOVE | AF_ON_ATTACK | AF_ON_DEFENCE;
    AddArmament(FA_RIFLE, rifle);
    ArmamentRecord cannon = MakeArmament("戦車砲", AT_GUN, 2, 6);
    cannon.hitRate[TC_GROUND_HARD] = 60;
    cannon.hitRate[TC_GROUND_SOFT] = 50;
    cannon.hitRate[TC_SEA] = 30;
    cannon.bombingPower = 3;
    cannon.supplyPrice = 10;
    // Unlike the rifle, the cannon lacks AF_AFTER_MOVE, so the tank carries one armament with the
    // flag and one without.
    cannon.flags = AF_DIRECT | AF_ON_ATTACK | AF_ON_DEFENCE;
    AddArmament(FA_CANNON, cannon);
    ArmamentRecord airMissile = MakeArmament("空対空", AT_ANTI_AIR, 3, 8);
    airMissile.hitRate[TC_VERY_HIGH] = airMissile.hitRate[TC_HIGH] = 70;
    airMissile.hitRate[TC_LOW] = 60;
    airMissile.hitRate[TC_BALLISTIC_MISSILE] = 40;
    airMissile.supplyPrice = 20;
    airMissile.flags = AF_DIRECT | AF_MEGA | AF_ON_ATTACK | AF_ON_DEFENCE | AF_AFTER_MOVE;
    AddArmament(FA_AIR_MISSILE, airMissile);
    AddArmament(FA_SUPPLIES, MakeArmament("補給物資", AT_SUPPLY, 0, 0));
    ArmamentRecord demolition = MakeArmament("爆薬", AT_SABOTAGE, 1, 0);
    demolition.bombingPower = 4;
    demolition.supplyPrice = 5;
    AddArmament(FA_DEMOLITION, demolition);
    ArmamentRecord warhead = MakeArmament("弾頭", AT_WARHEAD, 0, 9);
    warhead.bombingPower = 8;
    warhead.hitRate[TC_GROUND_HARD] = warhead.hitRate[TC_GROUND_SOFT] = 80;
    AddArmament(FA_WARHEAD, warhead);
    ArmamentRecord cruise = MakeArmament("巡航ミサイル", AT_CRUISE_MISSILE, 10, 9);
    cruise.hitRate[TC_GROUND_HARD] = cruise.hitRate[TC_SEA] = 50;
    // Only the id is stored, so the missile may be added further down. The chain runs from the
    // fighter's slot 1 to this armament, then to FW_MISSILE, whose slot 0 holds the warhead.
    cruise.missileWeaponId = FW_MISSILE;
    cruise.launchInterval = 3;
    cruise.flags = AF_INDIRECT;
    AddArmament(FA_CRUISE, cruise);
    AddArmament(FA_ECM, MakeArmament("ECM", AT_ECM, 0, 0));
    ArmamentRecord bomb = MakeArmament("爆弾", AT_BOMB, 1, 5);
    bomb.bombingPower = 5;
    bomb.hitRate[TC_GROUND_HARD] = bomb.hitRate[TC_GROUND_SOFT] = 40;
    AddArmament(FA_BOMB, bomb);
    ArmamentRecord torpedo = MakeArmament("魚雷", AT_TORPEDO, 2, 8);
    torpedo.hitRate[TC_SEA] = 60;
    torpedo.hitRate[TC_UNDERWATER] = 50;
    AddArmament(FA_TORPEDO, torpedo);

    WeaponRecord infantry = MakeWeapon(FW_INFANTRY, "歩兵", AL_GROUND, FM_INFANTRY, 21, 4, 10, BOARD_INFANTRY, 100);
    infantry.capabilityFlags = WCF_CAPTURE;
    infantry.supplyFlags = WSF_SUPPLY_VEHICLE;
    Arm(infantry, 0, FA_RIFLE, 2, 12);
    SetPack(infantry, 0, 3, 5, 30);
    AddWeapon(infantry);

    WeaponRecord tank = MakeWeapon(FW_TANK, "戦車", AL_GROUND, FM_CATERPILLAR, 22, 4, 20, BOARD_HEAVY_VEHICLE, 500);
    tank.capabilityFlags = WCF_HARD_ARMOUR;
    tank.supplyFlags = WSF_SUPPLY_VEHICLE;
    tank.nightAbility = 80;
    Arm(tank, 0, FA_CANNON, 1, 8);
    Arm(tank, 1, FA_RIFLE, 2, 10);
    SetPack(tank, 0, 4, 6, 40);
    // Copied after Arm and SetPack so that the second pack keeps the same movement and fuel. Only
    // the load differs: 8 cannon and 10 rifle rounds in pack 0, none and 20 in pack 1.
    tank.packs[1] = tank.packs[0];
    tank.packs[1].ammunition[0] = 0;
    tank.packs[1].ammunition[1] = 20;
    AddWeapon(tank);

    WeaponRecord fighter = MakeWeapon(FW_FIGHTER, "戦闘機", AL_HIGH, FM_AIR, 1, 2, 15, BOARD_CARRIER_PLANE, 1000);
    fighter.supplyFlags = WSF_TANKER;
    const uint8_t fighterSearch[6] = {3, 4, 4, 2, 2, 0};
    // Replaces the first six of the 2s that MakeWeapon put into every search entry.
    memcpy(fighter.search, fighterSearch, sizeof fighterSearch);
    Arm(fighter, 0, FA_AIR_MISSILE, 2, 4);
    Arm(fighter, 1, FA_CRUISE, 1, 2);
    SetPack(fighter, 0, 8, 12, 60);
    AddWeapon(fighter);

    WeaponRecord helicopter = MakeWeapon(FW_HELICOPTER, "ヘリ", AL_LOW, FM_AIR, 13, 2, 10, BOARD_HELICOPTER, 600);
    helicopter.supplyFlags = WSF_SUPPLY_VEHICLE;
    Arm(helicopter, 0, FA_CANNON, 1, 6);
    SetPack(helicopter, 0, 6, 9, 40);
    AddWeapon(helicopter);

    WeaponRecord transport = MakeWeapon(FW_TRANSPORT, "輸送艦", AL_SEA, FM_SHIP, 42, 1, 50, 0, 800);
    transport.supplyFlags = WSF_SUPPLY_SHIP;
    // Infantry is named by hangars 0 and 1, heavy vehicles such as the tank by hangar 2 alone. The
    // transport's own boarding class is 0, which shares no bit with any hangar mask.
    SetHangar(transport, 0, BOARD_INFANTRY, 4);
    SetHangar(transport, 1, BOARD_INFANTRY | BOARD_LIGHT_VEHICLE, 8);
    SetHangar(transport, 2, BOARD_HEAVY_VEHICLE, 4);
    SetPack(transport, 0, 5, 7, 80);
    AddWeapon(transport);

    WeaponRecord carrier = MakeWeapon(FW_CARRIER, "空母", AL_SEA, FM_SHIP, WT_CARRIER, 1, 80, 0, 3000);
    carrier.supplyFlags = WSF_SUPPLY_SHIP;
    SetHangar(carrier, 0, BOARD_CARRIER_PLANE, 2);
    SetHangar(carrier, 1, BOARD_CARRIER_PLANE, 2);
    SetHangar(carrier, 2, BOARD_HELICOPTER, 2);
    Arm(carrier, 0, FA_SUPPLIES, 1, 30);
    SetPack(carrier, 0, 4, 6, 100);
    AddWeapon(carrier);

    WeaponRecord truck = MakeWeapon(FW_SUPPLY_TRUCK, "補給車", AL_GROUND, FM_WHEELS, WT_SUPPLY_VEHICLE, 2, 10,
                                    BOARD_VEHICLE, 200);
    truck.supplyFlags = WSF_SUPPLY_VEHICLE;
    Arm(truck, 0, FA_SUPPLIES, 1, 10);
    SetPack(truck, 0, 5, 8, 50);
    AddWeapon(truck);

    WeaponRecord headquarters = MakeWeapon(FW_HEADQUARTERS, "司令部", AL_GROUND, FM_WHEELS, WT_HEADQUARTERS, 1, 30,
                                           BOARD_HEAVY_VEHICLE, 1000);
    SetPack(headquarters, 0, 3, 4, 30);
    AddWeapon(headquarters);

    // Move type 18 falls in the ship group 17..21 of SetCosts, so the submarine's cost is 1 on sea
    // and 0 on plains.
    WeaponRecord submarine = MakeWeapon(FW_SUBMARINE, "潜水艦", AL_UNDERWATER, 18, 44, 1, 40, 0, 1500);
    Arm(submarine, 0, FA_TORPEDO, 2, 6);
    SetPack(submarine, 0, 4, 5, 60);
    AddWeapon(submarine);

    // Move type 2 is the last of the air group, and every terrain row gives that group a cost of
    // 1.
    WeaponRecord missile = MakeWeapon(FW_MISSILE, "巡航弾", AL_HIGH, 2, WT_WARHEAD, 1, 10, 0, 300);
    Arm(missile, 0, FA_WARHEAD, 2, 1);
    SetPack(missile, 0, 20, 20, 20);
    AddWeapon(missile);

    WeaponRecord engineers = MakeWeapon(FW_ENGINEERS, "工作部隊", AL_GROUND, FM_INFANTRY, WT_ENGINEERS, 4, 10,
                                        BOARD_INFANTRY, 150);
    engineers.supplyFlags = WSF_SUPPLY_VEHICLE;
    Arm(engineers, 0, FA_RIFLE, 1, 8);
    Arm(engineers, 1, FA_DEMOLITION, 1, 4);
    SetPack(engineers, 0, 3, 5, 30);
    AddWeapon(engineers);

    WeaponRecord tanker = MakeWeapon(FW_TANKER, "給油機", AL_HIGH, FM_AIR, WT_TANKER, 1, 20, 0, 1200);
    tanker.supplyFlags = WSF_TANKER;
    Arm(tanker, 0, FA_SUPPLIES, 1, 20);
    SetPack(tanker, 0, 8, 10, 100);
    AddWeapon(tanker);

    WeaponRecord vtol = MakeWeapon(FW_VTOL, "VTOL機", AL_LOW, FM_AIR, 4, 2, 12, BOARD_VTOL, 900);
    vtol.supplyFlags = WSF_SUPPLY_VEHICLE;
    Arm(vtol, 0, FA_BOMB, 1, 2);
    SetPack(vtol, 0, 6, 8, 40);
    AddWeapon(vtol);

    WeaponRecord towed = MakeWeapon(FW_TRANSFORMER, "牽引砲", AL_GROUND, FM_WHEELS, 25, 2, 10, BOARD_LIGHT_VEHICLE, 300);
    // Stored as the id plus 1, so the 0 left by MakeWeapon means no other form. The link runs one
    // way: the form below keeps 0.
    towed.transformForm = FW_TRANSFORMER_FORM + 1;
    Arm(towed, 0, FA_CANNON, 1, 4);
    SetPack(towed, 0, 1, 1, 20);
    AddWeapon(towed);
    WeaponRecord form = MakeWeapon(FW_TRANSFORMER_FORM, "自走砲", AL_GROUND, FM_WHEELS, 25, 2, 10, BOARD_LIGHT_VEHICLE, 300);
    Arm(form, 0, FA_CANNON, 1, 6);
    Arm(form, 1, FA_RIFLE, 1, 5);
    SetPack(form, 0, 4, 6, 30);
    AddWeapon(form);
}

// Lays the regular pattern first, then the odd hexes, then the buildings, as each later step
// overwrites terrain set by an earlier one.
void FixtureGame::BuildMap()
{
    game.map.header.width = FIXTURE_WIDTH;
    game.map.header.height = FIXTURE_HEIGHT;
    for (int row = 0; row < FIXTURE_HEIGHT; ++row) {
        for (int col = 0; col < FIXTURE_WIDTH; ++col) {
            MapCellRecord& cell = Cell(col, row);
            // Columns 0..10 are plains, 11 is shallows and 12 onwards is sea. Territory splits the
            // land at column 5: 0..5 belong to owner 1, 6..10 to owner 2, and the water to 0.
            cell.terrainId = col >= 12 ? FT_SEA : col == 11 ? FT_SHALLOWS : FT_PLAINS;
            cell.territoryOwner = col <= 5 ? 1 : col <= 10 ? 2 : 0;
            if (row == 5 && col <= 10)
                cell.roadMask = 1 << DIR_W | 1 << DIR_E;
        }
    }
    Cell(4, 8).terrainId = FT_MOUNTAIN;
    Cell(4, 8).roadMask = 1 << DIR_E;
    // Its road mask stays 0, so the map has one mountain hex with a road and one without.
    Cell(5, 8).terrainId = FT_MOUNTAIN;
    Cell(7, 7).terrainId = FT_SWAMP;
    Cell(7, 7).roadMask = 1 << DIR_W;
    Cell(2, 7).overlay = 1 | 1 << 6;
    Cell(6, 9).terrainId = FT_BRIDGE;
    Cell(6, 9).variant = 2;   // west to east
    game.map.camps.push_back({1, 9, 10, 0});

    struct Site {
        int terrain;
        int owner;
        int col;
        int row;
    };
    // The airport stands on the row 5 road and keeps its road mask. The port replaces a shallows
    // hex beside the transport at (12, 6).
    const Site sites[] = {{FT_CITY, 1, 3, 3},
                          {FT_AIRPORT, 1, 5, 5},
                          {FT_PORT, 2, 11, 6},
                          {FT_CITY, 2, 8, 2},
                          {FT_CITY, 0, 10, 9}};
    for (const Site& site : sites)
        AddBuilding(site.terrain, site.owner, site.col, site.row);
    // Has to come after the loop above, which gives the cells their territory owners.
    game.ComputeTerritoryBorders();

    PlaceNameRecord capital{};
    CopyName(capital.name, sizeof capital.name, "首都");
    capital.col = 3;
    capital.row = 3;
    capital.targetFlag = 1;
    // Raised by 1 for the same reason as the building number: 0 in the occupancy cell is left to
    // mean no name.
    game.GetOccupancyCell(3, 3)->placeName = static_cast<uint16_t>(game.AddPlaceName(capital) + 1);
    PlaceNameRecord harbour{};
    CopyName(harbour.name, sizeof harbour.name, "港町");
    harbour.col = 11;
    harbour.row = 6;
    game.GetOccupancyCell(11, 6)->placeName = static_cast<uint16_t>(game.AddPlaceName(harbour) + 1);
}

void FixtureGame::BuildCountries()
{
    const char* names[3] = {"青軍", "赤軍", "緑軍"};
    for (int country = 0; country < 3; ++country) {
        CountryRecord& record = game.countryTables.countries[country];
        CopyName(record.name, sizeof record.name, names[country]);
        record.control = country == 0 ? CC_PERSON : CC_COMPUTER;
        record.status = CS_ALIVE;
        record.troopLimit = 100;
        record.funds = 5000;
        record.fundsCap = 100000;
        record.marketRate = 100;
        record.mainEnemy = 8;
    }
    // Bit n stands for country n, and each country's own bit is set too: 0 and 2 both hold 1 + 4 =
    // 5, country 1 holds only its own 2. Alliances and pacts are written on both sides, so change
    // them in pairs. Countries 0 and 1 are the only pair with neither.
    game.countryTables.countries[0].allianceMask = 1 << 0 | 1 << 2;
    game.countryTables.countries[1].allianceMask = 1 << 1;
    game.countryTables.countries[2].allianceMask = 1 << 0 | 1 << 2;
    game.countryTables.countries[1].pactMask = 1 << 2;
    game.countryTables.countries[2].pactMask = 1 << 1;
}

// Troops that share a hex are on different layers: at (3, 4) the tank is on the ground and the
// fighter high, so neither replaces the other in the occupancy.
void FixtureGame::PlaceTroops()
{
    PlaceTroop(0, FX_INFANTRY.slot, FW_INFANTRY, 2, 2);
    PlaceTroop(0, FX_TANK.slot, FW_TANK, 3, 4);
    PlaceTroop(0, FX_FIGHTER.slot, FW_FIGHTER, 3, 4);
    PlaceTroop(0, FX_TRANSPORT.slot, FW_TRANSPORT, 12, 6);
    PlaceTroop(0, FX_CARRIER.slot, FW_CARRIER, 13, 4);
    PlaceTroop(0, FX_CARRIED_FIGHTER.slot, FW_FIGHTER, 13, 4);
    // Both troops must be placed first. Placing the fighter on the carrier's hex enters it in the
    // occupancy, and boarding takes it out again.
    Board(0, FX_CARRIER.slot, FX_CARRIED_FIGHTER.slot);
    PlaceTroop(0, FX_SUPPLY_TRUCK.slot, FW_SUPPLY_TRUCK, 2, 3);
    PlaceTroop(0, FX_HEADQUARTERS.slot, FW_HEADQUARTERS, 4, 2);
    PlaceTroop(1, FX_ENEMY_TANK.slot, FW_TANK, 8, 3);
    PlaceTroop(1, FX_ENEMY_INFANTRY.slot, FW_INFANTRY, 7, 4);
    PlaceTroop(1, FX_SUBMARINE.slot, FW_SUBMARINE, 13, 7);
    PlaceTroop(2, FX_ALLY_INFANTRY.slot, FW_INFANTRY, 4, 6);
    // The country member goes in as the code, which PlaceFullTroop compares with MISSILE_CODE_BASE
    // to choose the table.
    PlaceTroop(FX_MISSILE.country, FX_MISSILE.slot, FW_MISSILE, 6, 4);
}

// Empties country 0's records in place without moving any, so slot numbers, the headquarters'
// among them, still hold. Other countries and missiles are untouched.
void ClearOwnTroopsButHeadquarters(VRHCGame& game)
{
    for (int slot = 0; slot < game.GetTroopCount(0); ++slot) {
        TroopRecord& troop = *game.GetTroop(0, slot);
        if (slot == FX_HEADQUARTERS.slot || !troop.IsUsed())
            continue;
        const int layer = game.GetWeapon(troop.weaponId)->GetLayer();
        // Clears the hex only if this very troop is entered there. A boarded troop has the
        // carrier's position but no entry of its own, and must not wipe another's.
        if (game.IsOccupantOnLayer(troop.col, troop.row, layer, 0, slot))
            game.SetOccupant(troop.col, troop.row, layer, 0, 0);
        // Comes last, since the lines above still need the troop's weapon and position.
        troop = TroopRecord{};
    }
}

// Overwrites the slot without looking at what it held, so a troop already there should be taken
// out of the occupancy first. Works on any game with its buffers allocated and the weapon in its
// catalogue.
TroopRecord& PlaceFullTroop(VRHCGame& game, int code, int slot, int weaponId, int col, int row)
{
    TroopRecord& troop = *game.GetTroop(code, slot);
    const WeaponRecord& weapon = *game.GetWeapon(weaponId);
    memset(&troop, 0, sizeof troop);
    troop.SetStatus(1);
    CopyName(troop.name, sizeof troop.name, weapon.name);
    troop.weaponId = static_cast<uint16_t>(weaponId);
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    // Only as many members as the weapon's unit size get durability, and never more than the
    // record holds: a tank troop has members 0..3 at 20 and the rest at 0.
    for (int member = 0; member < weapon.unitSize && member < TROOP_MEMBERS; ++member)
        troop.members[member] = weapon.memberDurability;
    troop.memberLimit = weapon.unitSize;
    troop.troopNumber = static_cast<uint16_t>(slot + 1);
    // The call passes just the pack number, so the weapon id is set before it. Fixture weapons
    // leave initialPack at 0, which gives a tank 8 cannon and 10 rifle rounds.
    troop.SelectArmamentPack(weapon.initialPack);

    bool missile = code >= MISSILE_CODE_BASE;
    TroopTable& table = missile ? game.troopTables.missiles[code - MISSILE_CODE_BASE] : game.troopTables.troops[code];
    // The count is one past the highest slot filled, not the number of troops: filling slot 5 of
    // an empty table makes it 6 with slots 0..4 unused. Loops over the table therefore have to
    // test IsUsed.
    if (table.count <= slot)
        table.count = slot + 1;
    // SetOccupant takes a country raised by 1, with 0 for nobody, but a missile code as it is.
    // IsOccupantOnLayer, by contrast, is given the plain country number.
    game.SetOccupant(col, row, weapon.layer, missile ? code : code + 1, slot);
    return troop;
}

TroopRecord& FixtureGame::PlaceTroop(int code, int slot, int weaponId, int col, int row)
{
    return PlaceFullTroop(game, code, slot, weaponId, col, row);
}

// Puts one troop aboard another of the same country and keeps three places in step: the carrier's
// load, the occupancy and the passenger's own record.
bool FixtureGame::Board(int country, int carrierSlot, int passengerSlot)
{
    TroopRecord& carrier = *game.GetTroop(country, carrierSlot);
    TroopRecord& passenger = *game.GetTroop(country, passengerSlot);
    // Asked first, so that a refusal returns before the passenger or the occupancy is changed
    // here.
    if (!carrier.LoadTroop(country, passengerSlot, country))
        return false;
    const WeaponRecord& weapon = Weapon(passenger.weaponId);
    // Has to run while the passenger still holds its old position, which is overwritten below.
    if (game.IsOccupantOnLayer(passenger.col, passenger.row, weapon.layer, country, passengerSlot))
        game.SetOccupant(passenger.col, passenger.row, weapon.layer, 0, 0);
    passenger.flags |= TF_BOARDED;
    // Country and slot are both stored plus 1, so the zeros of a freshly placed troop mean that it
    // has no carrier.
    passenger.carrierCountry = static_cast<uint8_t>(country + 1);
    passenger.carrierSlot = static_cast<uint16_t>(carrierSlot + 1);
    passenger.col = carrier.col;
    passenger.row = carrier.row;
    return true;
}
