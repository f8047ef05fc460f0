// Game object: the hexes of the map in play: effective terrain, move costs, landing tests, links and
// edges, territory, and who stands on each altitude layer.
#include "game.h"
#include "record_owner.h"
#include "rule_option.h"
#include "troop_visit.h"

namespace {

bool DecodeOccupant(uint16_t storedCode, uint16_t slot, TroopRef& occupant)
{
    if (storedCode == 0)
        return false;
    occupant.code = static_cast<int16_t>(UnpackOccupantCode(storedCode));
    occupant.country = static_cast<int16_t>(OwnerOfCode(occupant.code));
    occupant.slot = static_cast<int16_t>(slot);
    return true;
}

} // namespace

// ---- cells ----

bool VRHCGame::IsOnMap(int col, int row) const
{
    int width = GetMapWidth();
    return map.cells && map.occupancy && col >= 0 && row >= 0 && col < width && row < GetMapHeight() &&
           col + row * width < MAP_MAX_HEXES;
}

MapCellRecord* VRHCGame::GetCell(int col, int row)
{
    return IsOnMap(col, row) ? &map.cells[col + row * GetMapWidth()] : nullptr;
}

const MapCellRecord* VRHCGame::GetCell(int col, int row) const
{
    return IsOnMap(col, row) ? &map.cells[col + row * GetMapWidth()] : nullptr;
}

int VRHCGame::GetCellObjectIndex(int col, int row) const
{
    // Bounded, unlike a bare index: a hex read from a file or a peer may lie off the map.
    const MapCellRecord* cell = GetCell(col, row);
    return cell ? cell->overlay >> 6 : 0;
}

OccupancyCell* VRHCGame::GetOccupancyCell(int col, int row)
{
    return IsOnMap(col, row) ? &map.occupancy[col + row * GetMapWidth()] : nullptr;
}

const OccupancyCell* VRHCGame::GetOccupancyCell(int col, int row) const
{
    return IsOnMap(col, row) ? &map.occupancy[col + row * GetMapWidth()] : nullptr;
}

int VRHCGame::GetEffectiveTerrainId(int col, int row) const
{
    const MapCellRecord* cell = GetCell(col, row);
    if (!cell)
        return -1;
    if (!cell->HasOverlay())
        return cell->terrainId;
    switch (cell->overlay >> 6) {
    case 1: return GetSpecialTerrainIndex(8);
    case 2: return GetSpecialTerrainIndex(9);
    default: return GetSpecialTerrainIndex(7);
    }
}

const TerrainRecord* VRHCGame::GetEffectiveTerrain(int col, int row) const
{
    return GetTerrain(GetEffectiveTerrainId(col, row));
}

int VRHCGame::GetBuildingIndexAt(int col, int row) const
{
    const OccupancyCell* cell = GetOccupancyCell(col, row);
    if (!cell || cell->building == 0 || cell->building > map.buildings.size())
        return -1;
    return cell->building - 1;
}

BuildingRecord* VRHCGame::GetBuildingAt(int col, int row)
{
    int index = GetBuildingIndexAt(col, row);
    return index >= 0 ? &map.buildings[static_cast<size_t>(index)] : nullptr;
}

const BuildingRecord* VRHCGame::GetBuildingAt(int col, int row) const
{
    int index = GetBuildingIndexAt(col, row);
    return index >= 0 ? &map.buildings[static_cast<size_t>(index)] : nullptr;
}

// ---- terrain ----

int VRHCGame::GetMoveCost(int col, int row, int moveType) const
{
    const MapCellRecord* cell = GetCell(col, row);
    return cell ? GetTerrainMoveCost(GetEffectiveTerrainId(col, row), cell->HasRoad(), moveType) : 0;
}

int VRHCGame::GetTerrainMoveCost(int terrainId, bool road, int moveType) const
{
    const TerrainRecord* terrain = GetTerrain(terrainId);
    if (!terrain || moveType < 0 || moveType >= TERRAIN_MOVE_TYPES)
        return 0;
    int cost = terrain->moveCost[moveType];
    const TerrainRecord* roadTerrain = GetTerrain(GetSpecialTerrainIndex(1));
    if (!roadTerrain || !road || terrain->kind >= TK_ROAD_LIMIT)
        return cost;
    int roadCost = roadTerrain->moveCost[moveType];
    return cost == 0 || (roadCost != 0 && roadCost < cost) ? roadCost : cost;
}

namespace {

// Step 1 of the landing tests: the hex's terrain, else a camp's, else a road's.
bool HasLandingTerrain(const VRHCGame& game, int col, int row, int flag)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    if (!terrain)
        return false;
    if (terrain->flags & flag)
        return true;
    const TerrainRecord* fallback = nullptr;
    if (game.FindCampAt(col, row) >= 0)
        fallback = game.GetTerrain(game.GetSpecialTerrainIndex(3));
    else if (game.GetCell(col, row)->HasRoad())
        fallback = game.GetTerrain(game.GetSpecialTerrainIndex(1));
    return fallback && (fallback->flags & flag);
}

bool MayLandAt(const VRHCGame& game, int col, int row, int country, int flag)
{
    if (!HasLandingTerrain(game, col, row, flag))
        return false;
    if (country == -1 || game.GetRuleOption(RO_ANY_OWNER_BASING))
        return true;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building)
        return true;
    return building->owner != 0 && game.IsAllied(building->owner - 1, country);
}

int LinkMaskOfIndex(int index)
{
    return index >= 0 && index < LINK_KINDS ? LINK_MASKS[index] : 0;   // damaged map data: no passage
}

} // namespace

bool VRHCGame::HexTerrainFlag8(int col, int row, int country) const
{
    return MayLandAt(*this, col, row, country, TERRAIN_HELICOPTER_LANDING);
}

bool VRHCGame::HexTerrainFlag4(int col, int row, int country) const
{
    return MayLandAt(*this, col, row, country, TERRAIN_VTOL_LANDING);
}

bool VRHCGame::IsAirDropHex(int col, int row) const
{
    return HasLandingTerrain(*this, col, row, TERRAIN_AIR_DROP);
}

bool CanBaseClassAt(int baseClass, int col, int row, int country)
{
    const VRHCGame* game = GetGame();
    return game && CanBaseClassAt(*game, baseClass, col, row, country);
}

bool CanBaseClassAt(const VRHCGame& game, int baseClass, int col, int row, int country)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    if (!terrain)
        return false;
    bool terrainAdmits = false;
    switch (baseClass) {
    case BC_FIXED_WING: terrainAdmits = (terrain->flags & TERRAIN_FIXED_WING_BASE) != 0; break;
    case BC_VTOL: terrainAdmits = game.HexTerrainFlag4(col, row, -1); break;
    case BC_HELICOPTER: terrainAdmits = game.HexTerrainFlag8(col, row, -1); break;
    case BC_GROUND: terrainAdmits = true; break;
    case BC_NAVAL: terrainAdmits = terrain->kind == TK_PORT; break;
    case BC_HOVERCRAFT:
        terrainAdmits = terrain->kind == TK_PORT || terrain->kind == TK_SHALLOWS || game.GetMoveCost(col, row, 14) > 0;
        break;
    default: break;
    }
    if (!terrainAdmits)
        return false;
    if (!game.GetRuleOption(RO_HOUSING) && game.GetRuleOption(RO_ANY_OWNER_BASING))
        return true;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building)
        return true;
    return building->owner != 0 && game.IsAllied(country, building->owner - 1);
}

bool WeaponRecord::CanBaseAt(int col, int row, int country) const
{
    const VRHCGame* game = OwnerGame(*this);
    if (!game)
        return false;
    if (CanBaseClassAt(*game, GetWeaponDomainClass(*this), col, row, country))
        return true;
    const TerrainRecord* terrain = game->GetEffectiveTerrain(col, row);
    return (capabilityFlags & WCF_LANDING) && terrain && terrain->kind == TK_SHALLOWS;
}

// ---- links and edges ----

int VRHCGame::GetHexLinkMask(int col, int row) const
{
    const MapCellRecord* cell = GetCell(col, row);
    return cell ? LinkMaskOfIndex(cell->variant) : 0;
}

int VRHCGame::GetBuildingLinkMask(const BuildingRecord& building) const
{
    if (building.launchDelay != 0)
        return LinkMaskOfIndex(building.launchDelay - 1);
    const MapCellRecord* cell = GetCell(building.col, building.row);
    return cell ? LinkMaskOfIndex(cell->variant - GetSpecialTerrainIndex(15)) : 0;
}

int VRHCGame::GetLinkMask(int col, int row, int country) const
{
    const MapCellRecord* cell = GetCell(col, row);
    if (!cell)
        return 0;
    if (cell->terrainId == TERRAIN_ID_BRIDGE)
        return GetHexLinkMask(col, row);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (building && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING) {
        if (building->owner != 0 && !IsAllied(building->owner - 1, country))
            return 0;
        return GetBuildingLinkMask(*building);
    }
    return 0xFF;
}

bool VRHCGame::IsLinkedAcross(int col, int row, int direction, int country) const
{
    if (direction < 0 || direction >= HEX_DIRECTIONS || !(GetLinkMask(col, row, country) >> direction & 1))
        return false;
    HexPoint next = GetNeighbourHex(col, row, direction);
    return !next.IsNone() && (GetLinkMask(next.col, next.row, country) >> OppositeDirection(direction) & 1);
}

bool VRHCGame::CanCrossEdge(int col, int row, int direction) const
{
    if (direction == HEX_DIRECTIONS)
        return true;   // staying on the hex
    const MapCellRecord* cell = GetCell(col, row);
    if (!cell || direction < 0 || direction >= HEX_DIRECTIONS)
        return false;
    if (GetPackedNibble(*cell, direction) == EDGE_CLOSED && (GetOccupancyCell(col, row)->borderMask >> direction & 1))
        return false;
    HexPoint next = GetNeighbourHex(col, row, direction);
    if (next.IsNone())
        return true;
    int back = OppositeDirection(direction);
    return !(GetPackedNibble(*GetCell(next.col, next.row), back) == EDGE_CLOSED &&
             (GetOccupancyCell(next.col, next.row)->borderMask >> back & 1));
}

bool VRHCGame::IsPactBorderCrossing(int toCol, int toRow, int fromCol, int fromRow, int country) const
{
    const MapCellRecord* target = GetCell(toCol, toRow);
    const MapCellRecord* start = GetCell(fromCol, fromRow);
    if (!target || !start)
        return false;
    // d: the side of the target hex that faces the starting hex.
    int direction = -1;
    for (int d = 0; d < HEX_DIRECTIONS && direction < 0; ++d) {
        HexPoint next = GetNeighbourHex(toCol, toRow, d);
        if (next.col == fromCol && next.row == fromRow)
            direction = d;
    }
    int owner = target->territoryOwner;
    return direction >= 0 && owner >= 1 && owner <= COUNTRY_COUNT && owner != start->territoryOwner &&
           HasNonAggressionPact(country, owner - 1) && GetPackedNibble(*target, direction) == EDGE_PACT_BORDER;
}

// ---- territory ----

void VRHCGame::ComputeTerritoryBorders()
{
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col)
            ComputeTerritoryBorderAt(col, row);
    }
}

void VRHCGame::ComputeTerritoryBorderAt(int col, int row)
{
    const MapCellRecord* cell = GetCell(col, row);
    if (!cell)
        return;
    uint8_t mask = 0;
    if (cell->territoryOwner != 0) {
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            HexPoint next = GetNeighbourHex(col, row, direction);
            if (!next.IsNone() && GetCell(next.col, next.row)->territoryOwner != cell->territoryOwner)
                mask = static_cast<uint8_t>(mask | 1 << direction);
        }
    }
    GetOccupancyCell(col, row)->borderMask = mask;
}

namespace {

// The owning country of a hex, or -1 when no country (0..7) owns it.
int TerritoryCountry(const VRHCGame& game, int col, int row)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    return cell && cell->territoryOwner >= 1 && cell->territoryOwner <= COUNTRY_COUNT ? cell->territoryOwner - 1 : -1;
}

} // namespace

bool VRHCGame::IsTerritoryOf(int country, int col, int row) const
{
    int owner = TerritoryCountry(*this, col, row);
    return owner >= 0 && owner == country;
}

bool VRHCGame::IsTerritoryAllied(int country, int col, int row) const
{
    int owner = TerritoryCountry(*this, col, row);
    return owner >= 0 && IsAllied(country, owner);
}

bool VRHCGame::IsTerritoryHostile(int country, int col, int row) const
{
    int owner = TerritoryCountry(*this, col, row);
    return owner >= 0 && IsEnemy(country, owner);
}

bool VRHCGame::IsTerritoryOfPactPartner(int country, int col, int row) const
{
    int owner = TerritoryCountry(*this, col, row);
    return owner >= 0 && HasNonAggressionPact(country, owner);
}

int VRHCGame::GetPlaceNameAt(int col, int row) const
{
    const OccupancyCell* cell = GetOccupancyCell(col, row);
    return cell ? cell->placeName : 0;
}

namespace {

// Index of the first camp or bridge record at the hex, -1 when none.
template <typename Record>
int FindRecordAt(const std::vector<Record>& records, int col, int row)
{
    for (size_t index = 0; index < records.size(); ++index) {
        if (records[index].col == col && records[index].row == row)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace

int VRHCGame::FindCampAt(int col, int row) const
{
    return IsOnMap(col, row) ? FindRecordAt(map.camps, col, row) : -1;
}

int VRHCGame::FindBridgeAt(int col, int row) const
{
    return IsOnMap(col, row) ? FindRecordAt(map.bridges, col, row) : -1;
}

// ---- occupants ----

namespace {

// The layer an occupancy query uses: 0 without stacking; -1 for a layer outside 0..5.
int OccupancyLayer(const VRHCGame& game, int layer)
{
    if (layer < 0 || layer >= ALTITUDE_LAYERS)
        return -1;
    return game.GetRuleOption(RO_STACK) ? layer : 0;
}

const WeaponRecord* OccupantWeapon(const VRHCGame& game, const TroopRef& occupant)
{
    const TroopRecord* troop = game.GetTroop(occupant.code, occupant.slot);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

} // namespace

bool VRHCGame::GetOccupant(int col, int row, int layer, TroopRef& occupant) const
{
    const OccupancyCell* cell = GetOccupancyCell(col, row);
    int used = OccupancyLayer(*this, layer);
    return cell && used >= 0 && DecodeOccupant(cell->occupantCode[used], cell->occupantSlot[used], occupant);
}

bool VRHCGame::GetPendingOccupant(int col, int row, int layer, TroopRef& occupant) const
{
    const OccupancyCell* cell = GetOccupancyCell(col, row);
    int used = OccupancyLayer(*this, layer);
    return cell && used >= 0 && DecodeOccupant(cell->pendingCode[used], cell->pendingSlot[used], occupant);
}

void VRHCGame::SetOccupant(int col, int row, int layer, int storedCode, int slot)
{
    OccupancyCell* cell = GetOccupancyCell(col, row);
    int used = OccupancyLayer(*this, layer);
    if (!cell || used < 0)
        return;
    cell->occupantCode[used] = static_cast<uint16_t>(storedCode);
    cell->occupantSlot[used] = static_cast<uint16_t>(slot);
}

void VRHCGame::SetOccupantOrPending(int col, int row, int layer, int storedCode, int slot)
{
    if (!GetRuleOption(RO_PRODUCTION_COUNT)) {
        SetOccupant(col, row, layer, storedCode, slot);
        return;
    }
    OccupancyCell* cell = GetOccupancyCell(col, row);
    int used = OccupancyLayer(*this, layer);
    if (!cell || used < 0)
        return;
    cell->pendingCode[used] = static_cast<uint16_t>(storedCode);
    cell->pendingSlot[used] = static_cast<uint16_t>(slot);
}

void VRHCGame::ClearPendingOccupant(int col, int row, int layer)
{
    OccupancyCell* cell = GetOccupancyCell(col, row);
    int used = OccupancyLayer(*this, layer);
    if (!cell || used < 0)
        return;
    cell->pendingCode[used] = 0;
    cell->pendingSlot[used] = 0;
}

bool VRHCGame::HasOccupant(int col, int row, int layer) const
{
    TroopRef occupant;
    return GetOccupant(col, row, layer, occupant);
}

bool VRHCGame::IsPendingLayerOccupied(int col, int row, int layer) const
{
    TroopRef occupant;
    return GetPendingOccupant(col, row, layer, occupant);
}

int VRHCGame::GetHexTroops(int col, int row, std::vector<TroopRef>& troops) const
{
    int layers = GetRuleOption(RO_STACK) ? ALTITUDE_LAYERS : 1;
    int appended = 0;
    for (int layer = 0; layer < layers; ++layer) {
        TroopRef occupant;
        if (GetOccupant(col, row, layer, occupant)) {
            troops.push_back(occupant);
            ++appended;
        }
    }
    return appended;
}

int VRHCGame::GetBuildingOccupants(int col, int row, std::vector<TroopRef>& troops) const
{
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (!building)
        return 0;
    int appended = 0;
    for (const GarrisonSlot& entry : building->garrison) {
        if (entry.country == 0)
            continue;
        int16_t country = static_cast<int16_t>(entry.country - 1);
        troops.push_back({country, static_cast<int16_t>(entry.slot), country});
        ++appended;
    }
    return appended;
}

bool VRHCGame::IsEnemyOnLayer(int col, int row, int layer, int country) const
{
    TroopRef occupant;
    return GetOccupant(col, row, layer, occupant) && occupant.country != country && !IsAllied(country, occupant.country);
}

bool VRHCGame::HasEnemyAt(int col, int row, int country) const
{
    for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
        if (IsEnemyOnLayer(col, row, layer, country))
            return true;
    }
    return false;
}

bool VRHCGame::IsOccupantOnLayer(int col, int row, int layer, int code, int slot) const
{
    TroopRef occupant;
    return GetOccupant(col, row, layer, occupant) && occupant.code == code && occupant.slot == slot;
}

bool VRHCGame::IsOtherOccupantOnLayer(int col, int row, int layer, int code, int slot) const
{
    TroopRef occupant;
    return GetOccupant(col, row, layer, occupant) && !(occupant.code == code && occupant.slot == slot);
}

bool VRHCGame::HasFriendlyOccupant(int col, int row, int layer, int country) const
{
    if (layer == NO_LAYER_FOLD) {
        for (int each = 0; each < ALTITUDE_LAYERS; ++each) {
            if (HasFriendlyOccupant(col, row, each, country))
                return true;
        }
        return false;
    }
    TroopRef occupant;
    return GetOccupant(col, row, layer, occupant) && IsAllied(country, occupant.country);
}

bool VRHCGame::HasFriendlyOccupantOfLayer(int col, int row, int layer, int country) const
{
    if (GetRuleOption(RO_STACK))
        return HasFriendlyOccupant(col, row, layer, country);
    TroopRef occupant;
    if (!GetOccupant(col, row, 0, occupant) || !IsAllied(country, occupant.country))
        return false;
    const WeaponRecord* weapon = OccupantWeapon(*this, occupant);
    return weapon && weapon->layer == layer;
}

bool VRHCGame::HasFriendlyNeighbour(int col, int row, int country) const
{
    return AnyNeighbourTroop(*this, col, row,
                             [&](const TroopRef& troop, HexPoint) { return IsAllied(country, troop.country); });
}

namespace {

// A troop of the same table on a neighbouring hex, other than (code, slot), for which test holds.
template <typename Test>
bool AnyNeighbourTableMate(const VRHCGame& game, int col, int row, int code, int slot, Test test)
{
    return AnyNeighbourTroop(game, col, row, [&](const TroopRef& troop, HexPoint hex) {
        return troop.code == code && troop.slot != slot && test(troop, hex);
    });
}

} // namespace

bool VRHCGame::HasServiceableNeighbour(int col, int row, int country, int slot) const
{
    const TroopRecord* supplier = GetTroop(country, slot);
    return supplier && AnyNeighbourTableMate(*this, col, row, country, slot, [&](const TroopRef& troop, HexPoint hex) {
               return supplier->CanSupplyTroop(country, troop.slot, hex.col, hex.row);
           });
}

bool VRHCGame::HasServingNeighbour(int col, int row, int country, int slot) const
{
    return GetTroop(country, slot) &&
           AnyNeighbourTableMate(*this, col, row, country, slot, [&](const TroopRef& troop, HexPoint) {
               const TroopRecord* supplier = GetTroop(troop.code, troop.slot);
               return supplier && supplier->CanSupplyTroop(country, slot, col, row);
           });
}

bool VRHCGame::HasHeadquartersAt(int col, int row, int code) const
{
    std::vector<TroopRef> troops;
    GetHexTroops(col, row, troops);
    for (const TroopRef& troop : troops) {
        const WeaponRecord* weapon = troop.code == code ? OccupantWeapon(*this, troop) : nullptr;
        if (weapon && weapon->weaponType == WT_HEADQUARTERS)
            return true;
    }
    return false;
}

int VRHCGame::CountAlliedNeighboursOnLayer(int col, int row, int country, int layer) const
{
    int count = 0;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = GetNeighbourHex(col, row, direction);
        TroopRef occupant;
        if (next.IsNone() || !GetOccupant(next.col, next.row, layer, occupant) || !IsAllied(country, occupant.country))
            continue;
        const WeaponRecord* weapon = OccupantWeapon(*this, occupant);
        count += weapon && weapon->layer == layer ? 1 : 0;
    }
    return count;
}
