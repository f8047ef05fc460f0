// Game object: a map or scenario brought into the game, from a file or an image in memory: the
// sections, the carried weapons, the lists built from the cells, the occupancy, and the checks that
// decide whether the map may be played.
#include "catalogue_columns.h"
#include "folder_scan.h"
#include "game.h"
#include "hex_grids.h"
#include "image_reader.h"
#include "main_window_services.h"
#include "message_box.h"
#include "save_game.h"
#include "scenario_reader.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int KIND_TORCHKA = 7;          // a pillbox: field camps stand on it
constexpr int KIND_RIVER_LAST = 3;       // kinds 1..3 are rivers
constexpr int KIND_TEMPORARY_BRIDGE = 10;
// ComputeEdgeBits sets the variant for kinds below this value; the value itself is left out.
constexpr int KIND_BUILDING_LAST_PLAIN = 11;
// BuildMapLists makes a building record for this kind and the kinds above it. This kind alone
// turns into a large city when its owner is not in play.
constexpr int KIND_CAPITAL = 12;
constexpr int KIND_SEA = 6;
constexpr int SPECIAL_LARGE_CITY = 2;

// The carried range as it was before a load, so that a refused load can take back what it added.
struct CarriedMark {
    // Sizes and not pointers, since the vectors may move while they grow. Records from these
    // positions on are the ones to drop.
    size_t armaments;
    size_t weapons;
};

CarriedMark MarkCarried(const VRHCGame& game)
{
    return {game.catalogue.armaments[CR_CARRIED].size(), game.catalogue.weapons[CR_CARRIED].size()};
}

// Cuts the carried lists back to the marked sizes and repairs both index tables. With a mark of 3
// and five armaments now, the entries for positions 3 and 4 are zeroed and the list shrinks to 3.
void RestoreCarried(VRHCGame& game, const CarriedMark& mark)
{
    std::vector<ArmamentRecord>& armaments = game.catalogue.armaments[CR_CARRIED];
    for (size_t position = mark.armaments; position < armaments.size(); ++position)
        game.catalogue.armamentIndex[ARMAMENT_CARRIED_FIRST + position] = 0;
    // The minimum keeps resize from adding blank records if the list is already shorter than the
    // mark.
    armaments.resize(std::min(armaments.size(), mark.armaments));
    std::vector<WeaponRecord>& weapons = game.catalogue.weapons[CR_CARRIED];
    // The ids are collected before the resize, as the records that hold them are gone afterwards.
    std::vector<int> removed;
    for (size_t position = mark.weapons; position < weapons.size(); ++position)
        removed.push_back(weapons[position].id);
    weapons.resize(std::min(weapons.size(), mark.weapons));
    // A map may carry an id the range already held (a campaign's pool weapon): the id names the
    // earlier record again.
    for (int id : removed) {
        // An index entry is the position plus one, with 0 for none. The search runs from the end,
        // so the latest record still kept wins: an id found at position 1 gives 2, an id no longer
        // present gives 0.
        uint16_t position = 0;
        for (size_t kept = weapons.size(); kept > 0 && position == 0; --kept)
            position = weapons[kept - 1].id == id ? static_cast<uint16_t>(kept) : 0;
        game.catalogue.weaponIndex[static_cast<size_t>(id)] = position;
    }
}

void ShowLoadMessage(VRHCGame& game, const std::string& text, const char* caption)
{
    HWND owner = game.services.mainWindow->GetOwnerWindow();
    ShowMessageBox(owner, text.c_str(), caption, MB_OK);
}

// Takes back a load without a message, for FinishMapLoad has shown its own; RefuseLoad adds the
// message for the other failures.
void DiscardLoad(VRHCGame& game, const CarriedMark& mark)
{
    game.ClearRefusedMap();
    RestoreCarried(game, mark);
    UndoCarriedInstall(game);
}

// Always returns false, so a caller can report, undo and leave in a single return statement.
bool RefuseLoad(VRHCGame& game, const CarriedMark& mark, const std::string& reason)
{
    game.files.lastLoadError = reason;
    ShowLoadMessage(game, reason, "警告");
    DiscardLoad(game, mark);
    return false;
}

// The sections, then the carried-weapon block whose offset the image's last four bytes hold.
bool LoadMapFromImage(VRHCGame& game, const uint8_t* image, size_t size, const CarriedMark& mark)
{
    game.files.lastLoadError.clear();
    game.ClearMapData();
    // The targets are raw pointers into the game's tables, so they are fetched after the clearing
    // and just before the loader writes through them.
    ScenarioLoadTargets targets;
    game.GetLoadTargets(targets);
    ScenarioLoader loader(game, targets);
    if (!loader.LoadFromMemory(image, size))
        return RefuseLoad(game, mark, loader.GetError());

    // In an image of 1000 bytes the offset is read at 996 and may be at most 996. An offset of 900
    // leaves a block of 96 bytes, and 996 itself leaves an empty one.
    int32_t blockOffset = -1;
    ImageReader reader(image, size);
    if (!reader.ReadAt(size - sizeof blockOffset, &blockOffset, sizeof blockOffset) || blockOffset < 0 ||
        static_cast<size_t>(blockOffset) > size - sizeof blockOffset)
        return RefuseLoad(game, mark, "マップファイルの内容が正しくないため読み込めません。\n携行兵器データの位置が正しくありません。");
    // The block is read with the version found by the section loader, so the sections must be
    // loaded first.
    std::string error;
    if (!game.ReadCarriedWeaponsFromMemory(image + blockOffset, size - sizeof blockOffset - blockOffset,
                                           loader.GetVersion(), error))
        return RefuseLoad(game, mark, error);

    // The carried weapons must be in the catalogue by now, because FinishMapLoad matches troops to
    // them by name.
    if (!game.FinishMapLoad()) {
        DiscardLoad(game, mark);
        return false;
    }
    return true;
}

// Looks at control alone: a country that is no longer alive still counts as in play here.
bool IsCountryInPlay(const VRHCGame& game, int country)
{
    return country >= 0 && country < COUNTRY_COUNT && game.countryTables.countries[country].control != CC_OUT_OF_PLAY;
}

} // namespace

void VRHCGame::ClearRefusedMap()
{
    // Nothing of the turn state read so far, or of the game before, outlives the refusal.
    turn.state = TurnStateRecord{};
    ClearMapData();
    map.buildings.clear();
    map.camps.clear();
    map.bridges.clear();
    memset(countryTables.countries, 0, sizeof countryTables.countries);
    memset(countryTables.productionTypes, 0, sizeof countryTables.productionTypes);
    memset(&rules, 0, sizeof rules);
    memset(&map.header, 0, sizeof map.header);
    // The grids are sized to a map and go with it. Code that may run without a map has to test
    // hexBitGrid first, as BeginTroopCommand and FinishWith do.
    visibilityGrid.reset();
    interceptGrid.reset();
    ecmGrid.reset();
    hexBitGrid.reset();
}

bool VRHCGame::LoadMapFile(const char* path)
{
    // The carried range is emptied below before the file is read, so a refusal at any point leaves
    // it empty and the mark is zero for both lists.
    CarriedMark none{0, 0};
    // Forgets what an earlier load noted, so that the undo of a refusal concerns this load alone.
    carriedInstall.Clear();
    ScanBgmFiles();
    ClearCarriedWeapons();
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadMapFileBytes(path, bytes, failure))
        return RefuseLoad(*this, none, failure);
    return LoadMapFromImage(*this, bytes.data(), bytes.size(), none);
}

bool VRHCGame::LoadMapImage(const uint8_t* data, size_t size)
{
    // The carried range stays: a campaign's pool and a network transfer's package put weapons there.
    CarriedMark mark = MarkCarried(*this);
    carriedInstall.Clear();
    ScanBgmFiles();
    return LoadMapFromImage(*this, data, size, mark);
}

// Points the loader straight at the game's own tables, so sections are written in place and a
// failed load leaves partial data for DiscardLoad to clear. The pointers hold only as long as the
// arrays are not allocated anew.
void VRHCGame::GetLoadTargets(ScenarioLoadTargets& targets)
{
    targets = ScenarioLoadTargets{};
    targets.texts = &scenario.text;
    targets.mapHeader = &map.header;
    targets.countries = countryTables.countries;
    targets.rules = &rules;
    targets.cells = map.cells.get();
    targets.occupancy = map.occupancy.get();
    targets.placeNames = map.placeNames.get();
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        targets.troopLists[country] = troopTables.troops[country].records.get();
    targets.productionTypes = countryTables.productionTypes;
    targets.anthemFiles = turn.state.anthemFiles;
    targets.pictures[0] = &scenario.pictures[0];
    targets.pictures[1] = &scenario.pictures[1];
}

// Turns raw sections into a playable map; the order matters. The building list comes before the
// occupancy, which looks up buildings for garrisons, and troops are matched or erased before the
// occupancy and the weapon check. On failure it shows its message and returns false, leaving the
// full undo to the caller.
bool VRHCGame::FinishMapLoad()
{
    BuildMapLists();
    ComputeEdgeBits();
    IndexPlaceNames();

    // The count is a bound for loops and not a number of troops: used slots 0, 2 and 7 give 8, and
    // an empty table gives 0.
    for (TroopTable& table : troopTables.troops)
        table.count = HighestUsedSlot(table) + 1;

    // A user weapon of the machine that made the map travels as the carried weapon of its name.
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (int slot = 0; slot < troopTables.troops[country].count; ++slot) {
            TroopRecord& troop = troopTables.troops[country].records[slot];
            if (!troop.IsUsed() || troop.weaponId < WEAPON_USER_FIRST)
                continue;
            const WeaponRecord* carried = nullptr;
            for (const WeaponRecord& weapon : catalogue.weapons[CR_CARRIED]) {
                // The match is by the text of the name fields, since a user weapon's id has no
                // meaning on another machine. The first carried weapon of that name wins.
                if (FieldText(weapon.name, sizeof weapon.name) == FieldText(troop.name, sizeof troop.name)) {
                    carried = &weapon;
                    break;
                }
            }
            if (carried) {
                troop.weaponId = carried->id;
                continue;
            }
            // A boarded troop has to leave its carrier before it is erased, or the carrier would
            // go on listing it. Both references are stored plus one: country 3 and slot 5 mean
            // country 2 and slot 4.
            if (troop.HasFlag(TF_BOARDED)) {
                // A map may leave the carrier's country to be filled in: then it is the troop's own.
                int carrierCountry = troop.carrierCountry ? troop.carrierCountry - 1 : country;
                if (TroopRecord* carrier = GetTroop(carrierCountry, troop.carrierSlot - 1))
                    carrier->UnloadTroop(country, slot);
            }
            // No carried weapon has the name, so the troop goes, together with what it carries.
            EraseTroopWithCargo(country, slot);
        }
    }

    RebuildOccupancy(false);
    RestoreTroopsToFull();
    ComputeTerritoryBorders();

    // Checked after the matching above, so a user weapon that found its carried counterpart does
    // not count as unknown.
    if (!AreTroopWeaponsKnown()) {
        files.lastLoadError = "本製品に含まれていない兵器データが使用されています。";
        ShowLoadMessage(*this, files.lastLoadError, "注意");
        ClearMapData();
        return false;
    }

    // One bit for each country in play: countries 0 and 2 give 0x05. An alliance mask of 0x07 then
    // becomes 0x05, which drops the ally that is not playing. The mask must be complete before the
    // next loop applies it.
    uint8_t inPlay = 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        inPlay = static_cast<uint8_t>(inPlay | (IsCountryInPlay(*this, country) ? 1 << country : 0));
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (IsCountryInPlay(*this, country))
            countryTables.countries[country].allianceMask &= inPlay;
    }

    int width = GetMapWidth();
    int height = GetMapHeight();
    visibilityGrid = std::make_unique<VRHCVisibilityGrid>(*this, width, height);
    interceptGrid = std::make_unique<VRHCInterceptGrid>(*this, width, height);
    ecmGrid = std::make_unique<VRHCEcmGrid>(width, height);
    hexBitGrid = std::make_unique<HexBitGrid>(width, height);
    // Marks all hexes, so the first drawing covers the whole new map.
    hexBitGrid->SetAll();
    return true;
}

// Builds the lists of buildings, camps and bridges in one pass over the cells and rewrites the
// cells on the way. It uses up values from the file, such as the owner in place.building and
// fightMarks, so it cannot be repeated on the same cells.
void VRHCGame::BuildMapLists()
{
    map.buildings.clear();
    map.camps.clear();
    map.bridges.clear();
    int width = GetMapWidth();
    // Without a valid first hex the count is 0 and the lists stay empty. Cells lie row by row:
    // index 23 at width 10 is column 3, row 2.
    int count = IsOnMap(0, 0) ? width * GetMapHeight() : 0;
    const TerrainRecord* bridgeTerrain = GetTerrain(TERRAIN_ID_BRIDGE);
    for (int index = 0; index < count; ++index) {
        MapCellRecord& cell = map.cells[index];
        OccupancyCell& place = map.occupancy[index];
        int col = index % width;
        int row = index / width;
        const TerrainRecord* terrain = GetTerrain(cell.terrainId);
        int kind = terrain ? terrain->kind : 0;
        if (terrain && kind >= KIND_CAPITAL) {
            BuildingRecord building{};
            building.terrainId = cell.terrainId;
            // At this point the occupancy cell still holds the owner from the file; further down
            // the same field is overwritten with the building's number.
            building.owner = static_cast<uint8_t>(place.building & 0xFF);
            // A building whose owner is not in play becomes neutral. A capital also turns into a
            // large city, provided that terrain exists.
            if (building.owner != 0 && !IsCountryInPlay(*this, building.owner - 1)) {
                building.owner = 0;
                const TerrainRecord* replacement = GetTerrain(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
                if (kind == KIND_CAPITAL && replacement) {
                    cell.terrainId = static_cast<uint8_t>(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
                    building.terrainId = cell.terrainId;
                    cell.variant = replacement->picture;
                    // The durability and occupation points below must come from the new terrain,
                    // so the pointer moves along with the cell.
                    terrain = replacement;
                }
            }
            building.col = col;
            building.row = row;
            // The flag marks a building that starts destroyed, with durability 0 whatever its
            // terrain says.
            if (cell.flags & 0x02) {
                building.durability = 0;
                building.destroyed = 1;
            } else {
                building.durability = terrain->durability;
            }
            building.occupationPoints = terrain->occupationPoints;
            if (place.buildingMissileId != 0) {
                building.missileWeaponId = place.buildingMissileId;
                building.launchesLeft = place.buildingLaunches;
            }
            // A bridge building starts with a full interval to wait; the others start with no
            // delay.
            building.launchDelay = cell.terrainId == TERRAIN_ID_BRIDGE_BUILDING ? place.buildingInterval : 0;
            building.launchInterval = place.buildingInterval;
            building.serviceLayerMask = place.buildingServiceLayers;
            building.initialOwner = building.owner;
            map.buildings.push_back(building);
            // The size after the insertion is the index plus one, so the first building is 1 and 0
            // can mean no building.
            place.building = static_cast<uint16_t>(map.buildings.size());
        } else {
            place.building = 0;
            if (terrain && kind == KIND_TORCHKA)
                map.camps.push_back({col, row, terrain->durability, 0});
        }
        if (cell.fightMarks != 0) {
            // A temporary bridge: the record keeps what the hex was, the cell becomes the bridge.
            BridgeRecord bridge{col, row, static_cast<uint8_t>(bridgeTerrain ? bridgeTerrain->durability : 0), {}};
            // The old terrain and the low bytes of variant and overlay are saved before the lines
            // below overwrite them.
            bridge.reserved9[0] = cell.terrainId;
            bridge.reserved9[1] = static_cast<uint8_t>(cell.variant & 0xFF);
            bridge.reserved9[2] = static_cast<uint8_t>(cell.overlay & 0xFF);
            map.bridges.push_back(bridge);
            cell.terrainId = TERRAIN_ID_BRIDGE;
            cell.overlay = 0;
            // In the file the field holds the bridge's variant plus one, so 3 gives variant 2. It
            // is then zeroed, since from here on it no longer stands for a bridge.
            cell.variant = static_cast<uint16_t>(cell.fightMarks - 1);
            cell.fightMarks = 0;
        }
    }
}

// Sets the picture variant of plain hexes and the coast bits of water hexes. It runs after
// BuildMapLists, which may have put bridges and large cities into the cells.
void VRHCGame::ComputeEdgeBits()
{
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col) {
            MapCellRecord* cell = GetCell(col, row);
            const TerrainRecord* effective = GetEffectiveTerrain(col, row);
            if (!cell || !effective)
                continue;
            int kind = effective->kind;
            // Temporary bridges and kinds from 11 up keep the variant they already have, among
            // them those just set by BuildMapLists.
            if (kind < KIND_BUILDING_LAST_PLAIN && kind != KIND_TEMPORARY_BRIDGE) {
                const TerrainRecord* own = GetTerrain(cell->terrainId);
                // The river test uses the cell's own terrain while the picture comes from the
                // effective one, as the two can differ.
                bool river = own && own->kind >= 1 && own->kind <= KIND_RIVER_LAST;
                cell->variant = river ? 1 : effective->picture;
            }
            if (kind != TK_SHALLOWS && kind != KIND_SEA)
                continue;
            // One bit for each direction whose neighbour is neither shallows nor sea: land in
            // directions 0 and 3 gives 0x09. The map edge has no neighbour and does not count as
            // coast.
            uint8_t coast = 0;
            for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
                HexPoint next = GetNeighbourHex(col, row, direction);
                const TerrainRecord* neighbour = next.IsNone() ? nullptr : GetEffectiveTerrain(next.col, next.row);
                if (neighbour && neighbour->kind != TK_SHALLOWS && neighbour->kind != KIND_SEA)
                    coast = static_cast<uint8_t>(coast | 1 << direction);
            }
            GetOccupancyCell(col, row)->coastMask = coast;
        }
    }
}

// Stores the index plus one, which leaves 0 for no name. If two names share a hex the later one
// stays, and a name off the map is skipped.
void VRHCGame::IndexPlaceNames()
{
    for (int index = 0; index < PLACE_NAME_SLOTS; ++index) {
        if (!IsPlaceNameUsed(index))
            continue;
        if (OccupancyCell* cell = GetOccupancyCell(map.placeNames[index].col, map.placeNames[index].row))
            cell->placeName = static_cast<uint16_t>(index + 1);
    }
}

// Enters troops and flying missiles into the occupancy cells and refreshes the table counts. It
// adds without clearing, so stale occupants must be gone before the call. With fromSave, garrisons
// and member limits are left as they are.
void VRHCGame::RebuildOccupancy(bool fromSave)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        TroopTable& table = troopTables.troops[country];
        if (!table.records)
            continue;
        // Counted again because FinishMapLoad may have erased troops since its own count.
        table.count = HighestUsedSlot(table) + 1;
        for (int slot = 0; slot < table.count; ++slot) {
            TroopRecord& troop = table.records[slot];
            if (troop.GetStatus() != 1)
                continue;
            const WeaponRecord* weapon = GetWeapon(troop.weaponId);
            if (troop.IsOnMap()) {
                if (!weapon)
                    continue;
                // A troop still in production goes through SetOccupantOrPending, unlike one
                // already in play.
                if (troop.HasFlag(TF_IN_PRODUCTION))
                    SetOccupantOrPending(troop.col, troop.row, weapon->layer, PackOccupantCode(country), slot);
                else
                    SetOccupant(troop.col, troop.row, weapon->layer, PackOccupantCode(country), slot);
                continue;
            }
            if (troop.HasFlag(TF_HOUSED)) {
                BuildingRecord* building = fromSave ? nullptr : GetBuildingAt(troop.col, troop.row);
                if (building)
                    building->AddToGarrison(country, slot);
            }
            // A carrier country of 0 means the troop's own, the same reading FinishMapLoad uses;
            // here it is written down, plus one.
            if (troop.HasFlag(TF_BOARDED) && troop.carrierCountry == 0)
                troop.carrierCountry = static_cast<uint8_t>(country + 1);
        }
        if (!fromSave) {
            // The limit is the strength the map gave the troop, so it has to be taken before
            // FinishMapLoad calls RestoreTroopsToFull.
            for (int slot = 0; slot < table.count; ++slot) {
                if (table.records[slot].IsUsed())
                    table.records[slot].memberLimit = static_cast<uint8_t>(table.records[slot].GetMemberCount());
            }
        }

        // Missiles have tables of their own and enter the cells under MISSILE_CODE_BASE plus the
        // country, which keeps them apart from its troops.
        TroopTable& flights = troopTables.missiles[country];
        if (!flights.records)
            continue;
        flights.count = HighestUsedSlot(flights) + 1;
        for (int slot = 0; slot < flights.count; ++slot) {
            const TroopRecord& missile = flights.records[slot];
            const WeaponRecord* weapon = GetWeapon(missile.weaponId);
            if (missile.GetStatus() == 1 && missile.IsOnMap() && weapon)
                SetOccupant(missile.col, missile.row, weapon->layer, PackOccupantCode(MISSILE_CODE_BASE + country), slot);
        }
    }
}

// Rebuilds two parallel lists: the same position in both is the same file. GetJinglePath reads
// anthem 50 + i as position i, so the order of the scan, wav before mid, decides which number a
// file gets.
void VRHCGame::ScanBgmFiles()
{
    catalogue.bgmFileNames.clear();
    catalogue.bgmPaths.clear();
    const char* bgmFolder = GetDataFolderName(DF_BGM);
    for (const char* pattern : {"*.wav", "*.mid"}) {
        std::string search;
        BuildDataPath(search, pattern, DF_BGM);
        ForEachFileMatching(search, [&](const char* name) {
            std::string relative = std::string(bgmFolder) + name;
            // Waves the anthem catalogue already lists are skipped, so they do not appear a second
            // time.
            if (IsCatalogueAnthemWave(relative.c_str()))
                return;
            catalogue.bgmFileNames.push_back(name);
            catalogue.bgmPaths.push_back(relative);
        });
    }
}

// Compares the whole text, so the path must carry the folder name in the same spelling as the
// catalogue.
bool VRHCGame::IsCatalogueAnthemWave(const char* path) const
{
    return std::find(catalogue.anthemWaveFiles.begin(), catalogue.anthemWaveFiles.end(), path) != catalogue.anthemWaveFiles.end();
}

// Searches from the top and stops at the first used slot, so gaps below it do not matter. An empty
// table or one without records gives -1, which callers turn into a count of 0 by adding one.
int HighestUsedSlot(const TroopTable& table)
{
    for (int slot = TROOP_SLOTS - 1; table.records && slot >= 0; --slot) {
        if (table.records[slot].IsUsed())
            return slot;
    }
    return -1;
}
