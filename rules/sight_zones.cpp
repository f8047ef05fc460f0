// Sight marks under rule option 3, interception and jamming zones, and the per-turn cell flags.
#include "sight_zones.h"
#include "combat_values.h"
#include "game.h"
#include "hex_grids.h"
#include "rule_option.h"
#include "rule_terms.h"
#include <algorithm>

namespace {

// Outline bit numbers per ring side: the outer ring, the inner edge, and a ring of two without adjacent fire.
constexpr int OUTER[HEX_DIRECTIONS] = {6, 1, 2, 3, 4, 5};
// Keeps the grids of sight, interception and jamming up to date. The marking methods take a radius
// from a building or troop and run a ring search around its hex, whose Visit writes to the grid if
// that grid exists. Marks are added to what is there, so the rebuilding methods clear or reset a
// grid first and mark afterwards. Zone marks also carry display bits, picked from these tables by
// side and by whether the hex is a corner.
constexpr int INNER_CORNER[HEX_DIRECTIONS] = {7, 8, 9, 10, 11, 12};
// The outer ring's bits 1 to 6 turned by three sides, since the inner edge faces the centre: side
// 0 gives 3 here and 6 in OUTER.
constexpr int INNER_SIDE[HEX_DIRECTIONS] = {3, 4, 5, 6, 1, 2};
// A ring that is inner and outer edge at once has bits 19 to 27 to itself, above the 1 to 6 and 13
// to 18 of the outer ring and the 7 to 12 of the inner corners.
constexpr int NARROW_CORNER[HEX_DIRECTIONS] = {27, 22, 23, 24, 25, 26};
constexpr int NARROW_SIDE[HEX_DIRECTIONS] = {21, 19, 20, 21, 19, 20};
constexpr int MISSILE_CLASS_LOW = 7;    // zone grid 6, with layer 0
constexpr int MISSILE_CLASS_HIGH = 8;   // zone grid 7, with layer 2

// On side 0 an edge hex gives bit 6 and a corner hex bit 18, 12 higher.
int OuterRingBits(const VRHCHexSearch& search, bool corner)
{
    return corner ? 1 << (OUTER[search.side] + 12) : 1 << OUTER[search.side];
}

bool IsTroopActive(const TroopRecord* troop)
{
    return troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION);
}

template <typename Visit>
void ForEachHex(const VRHCGame& game, Visit visit)
{
    for (int row = 0; row < game.GetMapHeight(); ++row)
        for (int col = 0; col < game.GetMapWidth(); ++col)
            visit(col, row);
}

} // namespace

void VRHCSightMarkSearch::Visit(int col, int row)
{
    if (VRHCVisibilityGrid* grid = GetSearchGame()->visibilityGrid.get())
        grid->SetVisible(country, col, row, layer);
}

void VRHCInterceptZoneMarkSearch::Visit(int col, int row)
{
    // Without adjacent fire, rings 0 and 1, the troop's own hex and its neighbours, are no part of
    // the zone.
    if (!adjacentAllowed && ringCounter < 2)
        return;
    int32_t bits = 0;
    if (withDisplay) {
        bool corner = step == ringCounter - 1;
        bits = 1;
        // Must be tested first, because at radius 2 this ring also satisfies the two cases below.
        // On side 0 a corner gives bit 27 and an edge bit 21. At radius 4, ring 2 takes the inner
        // bits, ring 3 the plain bit 0 and ring 4 the outer bits.
        if (!adjacentAllowed && ringCounter == 2 && radius == 2)
            bits = corner ? 1 << NARROW_CORNER[side] : 1 << NARROW_SIDE[side];
        else if (ringCounter == radius)
            bits = OuterRingBits(*this, corner);
        else if (!adjacentAllowed && ringCounter == 2)
            bits = corner ? 1 << INNER_CORNER[side] : 1 << INNER_SIDE[side];
    }
    // Called without display too, with bits 0, so hiding a zone from view does not keep it from
    // being marked.
    if (VRHCInterceptGrid* grid = GetSearchGame()->interceptGrid.get())
        grid->Mark(country, col, row, targetLayer, withDisplay != 0, bits, outline);
}

void VRHCEcmZoneMarkSearch::Visit(int col, int row)
{
    int32_t bits = 0;
    // The test for ring 0 gives a lone centre hex the plain bit, as it has no side to outline.
    if (withDisplay)
        bits = ringCounter == radius && ringCounter > 0 ? OuterRingBits(*this, step == ringCounter - 1) : 1;
    if (VRHCEcmGrid* grid = GetSearchGame()->ecmGrid.get())
        grid->Mark(country, col, row, withDisplay != 0, bits, outline);
}

// ---- sight ----

void VRHCGame::ResetVisibilityGrid()
{
    if (!visibilityGrid)
        return;
    for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer) {
        if (GetRuleOption(RO_SEARCH))
            visibilityGrid->ClearLayer(layer);
        else
            visibilityGrid->SetLayerAll(layer);
    }
    // With the rule off the layers are already full, so marking would add nothing.
    if (!GetRuleOption(RO_SEARCH))
        return;
    MarkAllBuildingSight();
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        MarkCountrySight(country);
}

void VRHCGame::RebuildSightMaps()
{
    if (!visibilityGrid)
        return;
    if (!GetRuleOption(RO_SEARCH)) {
        for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer)
            visibilityGrid->SetLayerAll(layer);
        return;
    }
    int current = turn.state.currentCountry;
    // The current country's sight is kept, so its troops are left out of the loop below; the other
    // countries are marked afresh from where their troops stand.
    visibilityGrid->KeepOnlyCountry(current);
    MarkAllBuildingSight();
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (country != current)
            MarkCountrySight(country);
}

void VRHCGame::RebuildEnemySight()
{
    if (!visibilityGrid || !GetRuleOption(RO_SEARCH))
        return;
    int current = turn.state.currentCountry;
    // Allies keep their marks as well as the current country, so the loop below must pass over the
    // same countries that are spared here.
    visibilityGrid->ClearNonAllied(current);
    MarkAllBuildingSight();
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (country != current && !IsAllied(current, country))
            MarkCountrySight(country);
}

void VRHCGame::MarkAllBuildingSight()
{
    for (size_t index = 0; index < map.buildings.size(); ++index)
        MarkBuildingSight(static_cast<int>(index));
}

void VRHCGame::MarkBuildingSight(int index)
{
    const BuildingRecord* building = GetBuilding(index);
    const TerrainRecord* terrain = building ? GetTerrain(building->terrainId) : nullptr;
    if (!terrain || building->owner == 0 || !building->IsIntact())
        return;
    for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer) {
        VRHCSightMarkSearch search(*this, building->owner - 1, layer);
        search.Run(building->col, building->row, terrain->sight[layer]);
    }
}

void VRHCGame::MarkCountrySight(int country)
{
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        if (IsTroopActive(troop) && troop->IsOnMap())
            MarkTroopSight(troop->col, troop->row, country, slot);
    }
}

// The hex is passed apart from the troop, so sight can be marked from a hex other than its own. A
// missile's code is turned into its owner: 103 marks for country 3.
void VRHCGame::MarkTroopSight(int col, int row, int code, int slot)
{
    const TroopRecord* troop = GetTroop(code, slot);
    if (!troop)
        return;
    for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer) {
        VRHCSightMarkSearch search(*this, OwnerOfCode(code), layer);
        search.Run(col, row, troop->GetSearchRange(layer));
    }
}

// ---- zones ----

void VRHCGame::RecomputeZones()
{
    // Earlier marks go first: MarkTroopZones takes none away, so the zones of troops that have
    // moved or fallen would otherwise stay.
    ForEachHex(*this, [this](int col, int row) { GetOccupancyCell(col, row)->transportTargetMark = 0; });
    if (interceptGrid)
        interceptGrid->Clear();
    if (ecmGrid)
        ecmGrid->Clear();
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (IsCountryActive(countryTables.countries[country]))
            for (int slot = 0; slot < GetTroopCount(country); ++slot)
                MarkTroopZones(country, slot);
}

void VRHCGame::MarkTroopZones(int country, int slot)
{
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (country < 0 || country >= COUNTRY_COUNT || !weapon || !IsTroopActive(troop))
        return;
    if (troop->IsOnMap()) {
        int viewer = turn.state.viewpointCountry;
        bool viewerValid = viewer >= 0 && viewer < COUNTRY_COUNT;
        // Without a valid viewer the zone counts as an enemy's and is marked without display.
        int relation = !viewerValid ? ZO_ENEMY : viewer == country ? ZO_OWN : IsAllied(viewer, country) ? ZO_ALLIED : ZO_ENEMY;
        bool visible = viewerValid && IsTroopVisibleTo(viewer, country, slot);
        auto markZone = [&](int targetClass, int grid, int reach) {
            bool directNonMissile = false;
            int range = GetArmamentRangeAgainst(*this, country, slot, targetClass, directNonMissile);
            if (range <= 0)
                return;
            // Adjacent fire counts missiles too, unlike the range.
            VRHCInterceptZoneMarkSearch search(*this, country, grid, visible,
                                               CanFireAdjacentAgainst(*this, country, slot, targetClass), relation);
            // The shorter of the two sets the radius: a weapon range of 3 with an intercept reach
            // of 5 gives 3.
            search.Run(troop->col, troop->row, std::min(range, reach));
        };
        for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
            int reach = weapon->intercept[layer];
            if (reach == 0)
                continue;
            // The grid number is the layer number, and two more grids serve missiles: a reach on
            // layer 0 also fills grid 6, and one on layer 2 also fills grid 7.
            markZone(layer, layer, reach);
            if (layer == 0)
                markZone(MISSILE_CLASS_LOW, 6, reach);
            if (layer == 2)
                markZone(MISSILE_CLASS_HIGH, 7, reach);
        }
        if (weapon->ecmRank != 0) {
            VRHCEcmZoneMarkSearch search(*this, country, visible, relation);
            search.Run(troop->col, troop->row, weapon->ecmRank);
        }
    }
    // Stands outside the on-map branch, so an active troop that is not on the map still marks its
    // delivery hex.
    if (troop->conditionFlags & TCF_TRANSPORT_TARGET) {   // a transport order, as the delivery check reads it
        if (OccupancyCell* cell = GetOccupancyCell(troop->transportTarget[0], troop->transportTarget[1]))
            cell->transportTargetMark = static_cast<uint16_t>(1 << country);
    }
}

bool VRHCGame::IsInEnemyInterceptZone(int code, int slot, int col, int row) const
{
    const TroopRecord* troop = GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !interceptGrid)
        return false;
    // Must match the grid numbers MarkTroopZones fills: a missile of layer 0 looks in grid 6, one
    // of another layer in grid 7.
    int index = weapon->layer;
    if (code >= MISSILE_CODE_BASE)
        index = weapon->layer != 0 ? 7 : 6;
    return interceptGrid->IsEnemyZone(OwnerOfCode(code), col, row, index);
}

void VRHCGame::ClearJammingBy(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    for (int owner = 0; owner < COUNTRY_COUNT; ++owner) {
        if (!IsCountryActive(countryTables.countries[owner]))
            continue;
        for (int slot = 0; slot < GetTroopCount(owner); ++slot) {
            TroopRecord* troop = GetTroop(owner, slot);
            // Takes out one country's bit and leaves the rest: a mask of 10, bits 1 and 3, becomes
            // 8 when country 1 is cleared.
            if (IsTroopActive(troop))
                troop->jammedByMask = static_cast<uint8_t>(troop->jammedByMask & ~(1 << country));
        }
    }
}

// Resets the whole flag byte, so the marks set by VRHCDeploymentMarkSearch go too.
void VRHCGame::ClearCellFlags()
{
    ForEachHex(*this, [this](int col, int row) {
        MapCellRecord* cell = GetCell(col, row);
        cell->flags = 0;
        cell->fightMarks = 0;
    });
}
