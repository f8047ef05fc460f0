// VRHCAiMapAnalysis: the block layers, their update for a side and for one move, and the scope grids.
#include "ai_map_analysis.h"
#include "ai_search_nested.h"
#include "game.h"
#include "hex_grids.h"
#include <algorithm>
#include <cstring>

namespace {

// Condenses the game state, as one side sees it, into small per-block tables and two bit grids of
// single hexes. Update runs all passes for a side; each table pass can also run alone, so it
// measures the map with SetGrid first, because the table indices depend on the current block
// counts. The tables hold one side at a time, and a pass for another side overwrites them. Readers
// go through getters that check the block, while UpdateForMove patches the strengths left by the
// last UpdateStrength instead of recounting every troop.
constexpr int CIVILIAN_TERRITORY = CIVILIAN_COUNTRY + 1;

// Table cells are single bytes, so a sum of 300 is kept as 255 and a negative one as 0 instead of
// wrapping around.
int Saturate(int value)
{
    return std::clamp(value, 0, 255);
}

// Shared by the full count and by UpdateForMove, so that both agree on which troops contribute
// strength.
bool IsTroopCounted(const TroopRecord& troop)
{
    return troop.statusLow == 1 && troop.statusHigh == 0 && !troop.HasFlag(TF_IN_PRODUCTION);
}

} // namespace

// The trailing parentheses zero the arrays, and the block counts start at 0, so before the first
// update all readings are 0 and no hex is in either scope.
VRHCAiMapAnalysis::VRHCAiMapAnalysis()
    : sight(new NibbleLayer[LAYERS]()), buildingShare(new NibbleLayer()),
      layerStrength(new ByteLayer[SK_COUNT * LAYERS]()), groupStrength(new ByteLayer[SK_COUNT * GROUPS]()),
      homeDistance(new ByteLayer()), classAShare(new ByteLayer()), classBShare(new ByteLayer()),
      moveScope(new uint8_t[SCOPE_BYTES]()), targetScope(new uint8_t[SCOPE_BYTES]())
{
}

bool VRHCAiMapAnalysis::TestScopeBit(const uint8_t* grid, int col, int row)
{
    if (col < 0 || row < 0 || col >= SCOPE_SIDE || row >= SCOPE_SIDE)
        return false;
    // One bit per hex, 256 to a row: column 10, row 1 is bit 266, which is bit 2 of byte 33.
    int bit = col + row * SCOPE_SIDE;
    return (grid[bit >> 3] >> (bit & 7) & 1) != 0;
}

// Only sets bits; clearing is left to UpdateScope. One call marks one grid, so a hex meant for
// both needs two calls.
void VRHCAiMapAnalysis::AddToScope(int col, int row, bool targetScopeOnly)
{
    if (col < 0 || row < 0 || col >= SCOPE_SIDE || row >= SCOPE_SIDE)
        return;
    int bit = col + row * SCOPE_SIDE;
    uint8_t* grid = targetScopeOnly ? targetScope.get() : moveScope.get();
    grid[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}

void VRHCAiMapAnalysis::SetGrid(const VRHCGame& game)
{
    // The limit of 256 hexes gives at most 32 x 32 blocks, which is exactly what the tables hold:
    // 1024 bytes, or 512 at two blocks to a byte.
    mapWidth = std::clamp(game.GetMapWidth(), 0, SCOPE_SIDE);
    mapHeight = std::clamp(game.GetMapHeight(), 0, SCOPE_SIDE);
    // Rounded up so that a partial block at the edge counts: 100 hexes give 13 blocks, the last
    // one 4 wide.
    blocksAcross = (mapWidth + BLOCK_SIZE - 1) / BLOCK_SIZE;
    blocksDown = (mapHeight + BLOCK_SIZE - 1) / BLOCK_SIZE;
}

void VRHCAiMapAnalysis::GetBlockBounds(int bx, int by, int& firstCol, int& firstRow, int& lastCol, int& lastRow) const
{
    firstCol = bx * BLOCK_SIZE;
    firstRow = by * BLOCK_SIZE;
    // The bounds are inclusive. A block inside the grid keeps at least one hex after clipping, so
    // the passes can divide by its hex count.
    lastCol = std::min(firstCol + BLOCK_SIZE - 1, mapWidth - 1);
    lastRow = std::min(firstRow + BLOCK_SIZE - 1, mapHeight - 1);
}

int VRHCAiMapAnalysis::ReadNibble(const NibbleLayer& layer, int bx, int by) const
{
    if (!IsBlockInGrid(bx, by))
        return 0;
    uint8_t byte = layer[static_cast<size_t>(NibbleIndex(bx, by))];
    // Even columns use the low half of the byte, odd ones the high half, and each row starts on a
    // new byte. With 13 blocks across a row takes 7 bytes, so block (5, 2) is the high half of
    // byte 16.
    return bx % 2 == 0 ? byte & 0x0F : byte >> 4;
}

void VRHCAiMapAnalysis::WriteNibble(NibbleLayer& layer, int bx, int by, int value)
{
    if (!IsBlockInGrid(bx, by))
        return;
    uint8_t& byte = layer[static_cast<size_t>(NibbleIndex(bx, by))];
    // A value above 15 would spill into the neighbouring block's half of the byte.
    value = std::clamp(value, 0, 15);
    byte = static_cast<uint8_t>(bx % 2 == 0 ? (byte & 0xF0) | value : (byte & 0x0F) | value << 4);
}

int VRHCAiMapAnalysis::ReadByte(const ByteLayer& layer, int bx, int by) const
{
    return IsBlockInGrid(bx, by) ? layer[static_cast<size_t>(ByteIndex(bx, by))] : 0;
}

int VRHCAiMapAnalysis::GetSightDensity(int bx, int by, int layer) const
{
    return layer >= 0 && layer < LAYERS ? ReadNibble(sight[layer], bx, by) : 0;
}

int VRHCAiMapAnalysis::GetBuildingShare(int bx, int by) const
{
    return ReadNibble(*buildingShare, bx, by);
}

int VRHCAiMapAnalysis::GetLayerStrength(int kind, int bx, int by, int layer) const
{
    // ReadByte checks only the block, so the kind and layer that pick the table must be checked
    // here.
    if (kind < 0 || kind >= SK_COUNT || layer < 0 || layer >= LAYERS)
        return 0;
    return ReadByte(layerStrength[kind * LAYERS + layer], bx, by);
}

int VRHCAiMapAnalysis::GetGroupStrength(int kind, int bx, int by, int group) const
{
    if (kind < 0 || kind >= SK_COUNT || group < 0 || group >= GROUPS)
        return 0;
    return ReadByte(groupStrength[kind * GROUPS + group], bx, by);
}

void VRHCAiMapAnalysis::SetLayerStrength(int kind, int bx, int by, int layer, int value)
{
    // Anything out of range is dropped silently, so callers may pass a block off the grid.
    if (kind >= 0 && kind < SK_COUNT && layer >= 0 && layer < LAYERS && IsBlockInGrid(bx, by))
        layerStrength[kind * LAYERS + layer][static_cast<size_t>(ByteIndex(bx, by))] = static_cast<uint8_t>(Saturate(value));
}

void VRHCAiMapAnalysis::SetGroupStrength(int kind, int bx, int by, int group, int value)
{
    if (kind >= 0 && kind < SK_COUNT && group >= 0 && group < GROUPS && IsBlockInGrid(bx, by))
        groupStrength[kind * GROUPS + group][static_cast<size_t>(ByteIndex(bx, by))] = static_cast<uint8_t>(Saturate(value));
}

int VRHCAiMapAnalysis::GetHomeDistance(int bx, int by) const
{
    return ReadByte(*homeDistance, bx, by);
}

void VRHCAiMapAnalysis::SetHomeDistance(int bx, int by, int value)
{
    if (IsBlockInGrid(bx, by))
        (*homeDistance)[static_cast<size_t>(ByteIndex(bx, by))] = static_cast<uint8_t>(Saturate(value));
}

int VRHCAiMapAnalysis::GetClassAShare(int bx, int by) const
{
    return ReadByte(*classAShare, bx, by);
}

int VRHCAiMapAnalysis::GetClassBShare(int bx, int by) const
{
    return ReadByte(*classBShare, bx, by);
}

void VRHCAiMapAnalysis::Update(VRHCGame& game, int side)
{
    SetGrid(game);
    UpdateSightDensity(game, side);
    UpdateBuildingShare(game, side);
    UpdateStrength(game, side);
    UpdateHomeDistance(game, side);
    UpdateTerrainShares(game);
    landRegions.Build(game, side);
    UpdateScope(game, side);
    // The flags are gathered with OR below, so without this reset those of the previously updated
    // side would stay set.
    std::fill(std::begin(territoryPresence), std::end(territoryPresence), 0);
    for (int row = 0; row < mapHeight; ++row)
        for (int col = 0; col < mapWidth; ++col) {
            territoryPresence[TP_OWN] |= game.IsTerritoryOf(side, col, row) ? 1 : 0;
            territoryPresence[TP_HOSTILE] |= game.IsTerritoryHostile(side, col, row) ? 1 : 0;
            territoryPresence[TP_PACT] |= game.IsTerritoryOfPactPartner(side, col, row) ? 1 : 0;
        }
}

void VRHCAiMapAnalysis::UpdateSightDensity(const VRHCGame& game, int side)
{
    SetGrid(game);
    for (int layer = 0; layer < LAYERS; ++layer) {
        sight[layer].fill(0);
        for (int by = 0; by < blocksDown; ++by)
            for (int bx = 0; bx < blocksAcross; ++bx) {
                int firstCol, firstRow, lastCol, lastRow;
                GetBlockBounds(bx, by, firstCol, firstRow, lastCol, lastRow);
                // Without a visibility grid nothing counts as seen and the density is 0.
                int seen = 0;
                for (int row = firstRow; row <= lastRow; ++row)
                    for (int col = firstCol; col <= lastCol; ++col)
                        seen += game.visibilityGrid && game.visibilityGrid->IsVisibleToSide(side, col, row, layer);
                int hexes = (lastCol - firstCol + 1) * (lastRow - firstRow + 1);
                // Scaled to 0..15 and rounded down: 32 of 64 hexes give 7, 4 of 64 still give 0,
                // and 15 means that every hex is seen.
                WriteNibble(sight[layer], bx, by, seen * 15 / hexes);
            }
    }
}

void VRHCAiMapAnalysis::UpdateBuildingShare(const VRHCGame& game, int side)
{
    SetGrid(game);
    std::vector<int> all(static_cast<size_t>(GetBlockCount()));
    std::vector<int> allied(all.size());
    for (const BuildingRecord& building : game.map.buildings) {
        // The counters cover only the measured grid, so a building off it would index past their
        // end.
        if (building.col < 0 || building.row < 0 || building.col >= mapWidth || building.row >= mapHeight)
            continue;
        size_t index = static_cast<size_t>(ByteIndex(building.col / BLOCK_SIZE, building.row / BLOCK_SIZE));
        ++all[index];
        // The owner is stored as country + 1, with 0 for none, hence the test before subtracting.
        if (building.owner != 0 && game.IsAllied(side, building.owner - 1))
            ++allied[index];
    }
    buildingShare->fill(0);
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            size_t index = static_cast<size_t>(ByteIndex(bx, by));
            // 0 is kept for a block without buildings. Otherwise the value runs from 1 (none
            // allied) to 15 (all allied); 1 of 4 gives 14 / 4 + 1 = 4.
            WriteNibble(*buildingShare, bx, by, all[index] ? allied[index] * 14 / all[index] + 1 : 0);
        }
}

void VRHCAiMapAnalysis::AddToStrength(int kind, int bx, int by, int layer, int group, int amount)
{
    SetLayerStrength(kind, bx, by, layer, GetLayerStrength(kind, bx, by, layer) + amount);
    // A weapon whose type group lies beyond the table still counts in its layer.
    if (group < GROUPS)
        SetGroupStrength(kind, bx, by, group, GetGroupStrength(kind, bx, by, group) + amount);
}

void VRHCAiMapAnalysis::UpdateStrength(const VRHCGame& game, int side)
{
    SetGrid(game);
    // Cells are added to troop by troop, so each table must start from zero.
    for (int i = 0; i < SK_COUNT * LAYERS; ++i)
        layerStrength[i].fill(0);
    for (int i = 0; i < SK_COUNT * GROUPS; ++i)
        groupStrength[i].fill(0);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // While troops are being counted, the combined kind holds the allies alone; the side's own
        // strength is added after the loop.
        int kind = country == side ? SK_OWN : game.IsAllied(side, country) ? SK_OWN_AND_ALLIED : SK_OTHERS;
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
            if (!weapon || !IsTroopCounted(*troop) || weapon->layer >= LAYERS)
                continue;
            // Other countries' troops count only while the side can see them; own and allied
            // troops need no such test.
            if (kind == SK_OTHERS && !game.IsTroopVisibleTo(side, country, slot))
                continue;
            // Strength is counted in half steps rounded up, so 7 steps add 4 and a troop with a
            // single step still adds 1.
            AddToStrength(kind, troop->col / BLOCK_SIZE, troop->row / BLOCK_SIZE, weapon->layer, weapon->GetTypeGroup(),
                          (troop->GetStrengthSteps() + 1) / 2);
        }
    }
    // Folds the own strength into the combined tables. This must happen once, after all countries
    // are counted, or own troops would be added repeatedly.
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            for (int layer = 0; layer < LAYERS; ++layer)
                SetLayerStrength(SK_OWN_AND_ALLIED, bx, by, layer,
                                 GetLayerStrength(SK_OWN, bx, by, layer) + GetLayerStrength(SK_OWN_AND_ALLIED, bx, by, layer));
            for (int group = 0; group < GROUPS; ++group)
                SetGroupStrength(SK_OWN_AND_ALLIED, bx, by, group,
                                 GetGroupStrength(SK_OWN, bx, by, group) + GetGroupStrength(SK_OWN_AND_ALLIED, bx, by, group));
        }
}

void VRHCAiMapAnalysis::UpdateHomeDistance(const VRHCGame& game, int side)
{
    SetGrid(game);
    homeDistance->fill(0);
    HexPoint home = game.GetHomeHex(side);
    // A home hex with negative coordinates is taken as block 0, so the distance is then measured
    // from the map's corner.
    HexPoint homeBlock = GetBlockOf(std::max(home.col, 0), std::max(home.row, 0));
    // The span starts out inverted; if there are no buildings maxBx stays -1 and no block counts
    // as outside.
    int minBx = MAX_BLOCKS, minBy = MAX_BLOCKS, maxBx = -1, maxBy = -1;
    for (const BuildingRecord& building : game.map.buildings) {
        minBx = std::min(minBx, building.col / BLOCK_SIZE);
        maxBx = std::max(maxBx, building.col / BLOCK_SIZE);
        minBy = std::min(minBy, building.row / BLOCK_SIZE);
        maxBy = std::max(maxBy, building.row / BLOCK_SIZE);
    }
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            // The distance is counted in square rings of blocks, the larger of the two offsets: 3
            // across and 1 down is ring 3.
            int ring = std::min(std::max(std::abs(bx - homeBlock.col), std::abs(by - homeBlock.row)), 100);
            bool outside = maxBx >= 0 && (bx < minBx || bx > maxBx || by < minBy || by > maxBy);
            // With home on the map the ring is at most 31, so a reading of 100 or more marks a
            // block outside the rectangle around all buildings: ring 3 out there is stored as 103.
            // VRHCSightDensityRingVisitor relies on this.
            SetHomeDistance(bx, by, ring + (outside ? FAR_FROM_BUILDINGS : 0));
        }
}

void VRHCAiMapAnalysis::UpdateTerrainShares(const VRHCGame& game)
{
    SetGrid(game);
    classAShare->fill(0);
    classBShare->fill(0);
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            int firstCol, firstRow, lastCol, lastRow;
            GetBlockBounds(bx, by, firstCol, firstRow, lastCol, lastRow);
            int a = 0, b = 0;
            for (int row = firstRow; row <= lastRow; ++row)
                for (int col = firstCol; col <= lastCol; ++col) {
                    a += game.HexHasTerrainClassA(col, row);
                    b += game.HexHasTerrainClassB(col, row);
                }
            // Shares are whole percentages rounded down, so 16 of 64 hexes give 25. A clipped
            // block is measured against its own smaller hex count.
            int hexes = (lastCol - firstCol + 1) * (lastRow - firstRow + 1);
            size_t index = static_cast<size_t>(ByteIndex(bx, by));
            (*classAShare)[index] = static_cast<uint8_t>(a * 100 / hexes);
            (*classBShare)[index] = static_cast<uint8_t>(b * 100 / hexes);
        }
}

// Stance 0 opens the whole grid; the others begin with unowned and own territory. Stance 2 and
// player countries add civilian and allied ground, and player countries also add enemy ground. The
// move scope gets no more than that, while stance 2 then widens its target scope.
void VRHCAiMapAnalysis::UpdateScope(VRHCGame& game, int side)
{
    SetGrid(game);
    auto setAll = [this](uint8_t value) {
        memset(moveScope.get(), value, SCOPE_BYTES);
        memset(targetScope.get(), value, SCOPE_BYTES);
    };
    // Must come before the country table is indexed; a side outside it has no restriction at all.
    if (side < 0 || side >= COUNTRY_COUNT) {
        setAll(0xFF);
        return;
    }
    int stance = game.countryTables.countries[side].aiStance;
    bool person = game.IsPlayerCountry(side);
    // Overrides the stored stance, so a player country neither takes the unrestricted path of
    // stance 0 nor gets the wider target ring of stance 2.
    if (person)
        stance = 1;
    if (stance == 0 && !person) {
        setAll(0xFF);
        return;
    }
    setAll(0);
    bool widened = stance == 2 || person;
    for (int row = 0; row < mapHeight; ++row)
        for (int col = 0; col < mapWidth; ++col) {
            int owner = game.GetCell(col, row)->territoryOwner;
            bool open = owner == 0 || owner == side + 1;
            // The owner is checked against the country count before it is turned into a country
            // number for IsAllied.
            if (!open && widened)
                open = owner == CIVILIAN_TERRITORY || (owner <= COUNTRY_COUNT && game.IsAllied(side, owner - 1));
            if (!open && person)
                open = owner >= 1 && owner <= COUNTRY_COUNT && game.IsEnemy(side, owner - 1);
            if (!open)
                continue;
            // Both grids get the same hexes here, so the target scope always contains the move
            // scope once this pass is done.
            AddToScope(col, row, false);
            AddToScope(col, row, true);
        }
    if (stance != 2)
        return;
    // Balanced sides look for targets five hexes beyond the edge of the ground they keep to.
    for (int row = 0; row < mapHeight; ++row)
        for (int col = 0; col < mapWidth; ++col)
            if (IsHexInScope(col, row) && game.GetOccupancyCell(col, row)->borderMask != 0) {
                // The search is handed the target grid only. The loop tests the move scope, so
                // newly marked hexes do not become starting points and the margin stays at five.
                VRHCScopeMarkSearch around(targetScope.get());
                around.Run(col, row, 5);
            }
}

// Call this after the troop record has changed, passing its former position and steps. Layer and
// group are parameters because the troop may no longer exist. Only the own and combined tables are
// patched, so it suits troops of the side they were last built for.
void VRHCAiMapAnalysis::UpdateForMove(const VRHCGame& game, int country, int slot, int oldCol, int oldRow, int oldSteps,
                                      int layer, int group)
{
    HexPoint oldBlock = GetBlockOf(oldCol, oldRow);
    // Rounded just as in UpdateStrength, so that what is taken off equals what was counted.
    int removed = (oldSteps + 1) / 2;
    const TroopRecord* troop = game.GetTroop(country, slot);
    bool present = troop && IsTroopCounted(*troop);
    HexPoint newBlock = present ? GetBlockOf(troop->col, troop->row) : NO_HEX;
    int added = present ? (troop->GetStrengthSteps() + 1) / 2 : 0;
    if (present && newBlock == oldBlock) {
        // Within one block only the difference is applied: going from 10 steps to 7 gives 4 - 5 =
        // -1.
        added -= removed;
    } else {
        // Own strength is part of the combined tables too, so both kinds must change together.
        for (int kind : {SK_OWN, SK_OWN_AND_ALLIED}) {
            SetLayerStrength(kind, oldBlock.col, oldBlock.row, layer,
                             GetLayerStrength(kind, oldBlock.col, oldBlock.row, layer) - removed);
            if (group < GROUPS)
                SetGroupStrength(kind, oldBlock.col, oldBlock.row, group,
                                 GetGroupStrength(kind, oldBlock.col, oldBlock.row, group) - removed);
        }
    }
    // Also the exit for a troop that is gone, whose new block is NO_HEX and must not be used.
    if (added == 0)
        return;
    for (int kind : {SK_OWN, SK_OWN_AND_ALLIED})
        AddToStrength(kind, newBlock.col, newBlock.row, layer, group, added);
}
