// The per-hex grids.
#include "hex_grids.h"
#include "game.h"
#include "map_cell.h"
#include <algorithm>

namespace {

inline constexpr int RULE_LAYERED_SIGHT = 4;   // 索敵階層化

// Countries that own a bit in the grids: 0..7, 8 for civilians, up to the 16 bits of a sight mask.
bool IsMaskCountry(int country, int bits)
{
    // Callers pass the width of their mask, 16 or 8, so the shift by country that follows stays
    // inside the mask type.
    return country >= 0 && country < bits;
}

// The bits b of the countries allied with country (IsAllied), over the given number of bits.
uint32_t AlliedBits(const VRHCGame& game, int country, int bits)
{
    // If IsAllied holds for countries 2 and 5 only, the result is 0x04 | 0x20 = 0x24. The
    // country's own bit is in it only if IsAllied says so for the country with itself.
    uint32_t mask = 0;
    for (int other = 0; other < bits; ++other)
        if (game.IsAllied(country, other))
            mask |= 1u << other;
    return mask;
}

} // namespace

VRHCHexGridShape::VRHCHexGridShape(int mapWidth, int mapHeight)
{
    // A map holds at most 256 × 256 hexes; anything else is a damaged size, not a bigger map.
    width = std::clamp(mapWidth, 0, MAP_MAX_SIDE);
    // A negative side becomes 0, which leaves a grid without hexes where IsOnMap refuses each
    // position.
    height = std::clamp(mapHeight, 0, MAP_MAX_SIDE);
}

// ---- VRHCVisibilityGrid ----

VRHCVisibilityGrid::VRHCVisibilityGrid(const VRHCGame& owner, int mapWidth, int mapHeight)
    : VRHCHexGridShape(mapWidth, mapHeight), game(owner)
{
    // All six layers get their full size whatever the rule option says, because the option is read
    // at each call and TestBit addresses layers unfolded.
    for (std::vector<uint16_t>& layer : layers)
        layer.assign(static_cast<size_t>(GetHexCount()), 0);
}

int VRHCVisibilityGrid::FoldLayer(int layer) const
{
    if (layer < 0 || layer >= LAYERS)
        return -1;
    // Without the rule, layers 0 to 5 all share the storage of layer 0. The range check runs
    // first, so layer 6 yields -1 in both modes and callers must test for a negative result before
    // indexing.
    return game.GetRuleOption(RULE_LAYERED_SIGHT) ? layer : 0;
}

void VRHCVisibilityGrid::SetVisible(int country, int col, int row, int layer)
{
    int folded = FoldLayer(layer);
    if (folded < 0 || !IsOnMap(col, row) || !IsMaskCountry(country, 16))
        return;
    // On a map 10 hexes wide, column 3 of row 2 is element 23, and country 3 adds 0x0008 to it.
    // Bits of other countries stay.
    layers[folded][Index(col, row)] |= static_cast<uint16_t>(1u << country);
}

void VRHCVisibilityGrid::SetLayerAll(int layer)
{
    int folded = FoldLayer(layer);
    // Sets all 16 bits of each hex, whether or not a country uses them. Without layered sight, a
    // valid layer number of any value fills layer 0.
    if (folded >= 0)
        std::fill(layers[folded].begin(), layers[folded].end(), 0xFFFF);
}

void VRHCVisibilityGrid::ClearLayer(int layer)
{
    int folded = FoldLayer(layer);
    if (folded >= 0)
        std::fill(layers[folded].begin(), layers[folded].end(), 0);
}

void VRHCVisibilityGrid::KeepOnlyCountry(int country)
{
    // Only countries 0 to 7 keep their bit here, although SetVisible accepts up to 15. Any other
    // number gives a keep mask of 0 and empties the whole grid.
    uint16_t keep = country >= 0 && country <= 7 ? static_cast<uint16_t>(1u << country) : 0;
    for (std::vector<uint16_t>& layer : layers)
        for (uint16_t& mask : layer)
            mask &= keep;
}

void VRHCVisibilityGrid::ClearNonAllied(int country)
{
    // The mask is built once from the alliances as they stand now and applied to all six layers,
    // so a later change of alliance does not bring removed bits back.
    uint16_t keep = static_cast<uint16_t>(AlliedBits(game, country, 16));
    for (std::vector<uint16_t>& layer : layers)
        for (uint16_t& mask : layer)
            mask &= keep;
}

bool VRHCVisibilityGrid::IsVisibleToSide(int country, int col, int row, int layer) const
{
    int folded = FoldLayer(layer);
    if (folded < 0 || !IsOnMap(col, row))
        return false;
    // One common bit is enough: a hex mask of 0x0024 against an alliance mask of 0x0004 leaves
    // 0x0004, so the side sees the hex.
    return (layers[folded][Index(col, row)] & game.GetAllianceMask(country)) != 0;
}

bool VRHCVisibilityGrid::IsVisibleOnLayers(int country, int col, int row, int layerMask) const
{
    // Without layered sight all sightings are in layer 0, so layerMask is ignored and even a mask
    // of 0 gets the answer of that layer.
    if (!game.GetRuleOption(RULE_LAYERED_SIGHT))
        return IsVisibleToSide(country, col, row, 0);
    // Bit n of layerMask asks for layer n: 0x05 tests layers 0 and 2. Bits from 6 upwards have no
    // effect, and the first layer that is seen ends the search.
    for (int layer = 0; layer < LAYERS; ++layer)
        if ((layerMask >> layer & 1) && IsVisibleToSide(country, col, row, layer))
            return true;
    return false;
}

bool VRHCVisibilityGrid::TestBit(int bit, int col, int row, int layer) const
{
    // The layer is used as given. The setters write to layer 0 alone while the rule is off, so
    // asking for layer 3 then does not find what they set.
    if (layer < 0 || layer >= LAYERS || !IsOnMap(col, row) || !IsMaskCountry(bit, 16))
        return false;
    return (layers[layer][Index(col, row)] >> bit & 1) != 0;
}

// ---- VRHCInterceptGrid ----

VRHCInterceptGrid::VRHCInterceptGrid(const VRHCGame& owner, int mapWidth, int mapHeight)
    : VRHCHexGridShape(mapWidth, mapHeight), game(owner)
{
    size_t count = static_cast<size_t>(GetHexCount());
    for (int i = 0; i < ZONES; ++i) {
        zones[i].assign(count, 0);
        displays[i].assign(count, 0);
    }
    for (std::vector<int32_t>& outline : outlines)
        outline.assign(count, 0);
}

// Marks accumulate by OR until Clear, so overlapping zones of several countries share a hex. The
// zone bit is recorded in any case; the display and outline data only when withDisplay is set.
void VRHCInterceptGrid::Mark(int country, int col, int row, int index, bool withDisplay, int32_t outlineBits,
                             int outline)
{
    if (index < 0 || index >= ZONES || !IsOnMap(col, row) || !IsMaskCountry(country, 8))
        return;
    int hex = Index(col, row);
    uint8_t bit = static_cast<uint8_t>(1u << country);
    zones[index][hex] |= bit;
    if (withDisplay) {
        displays[index][hex] |= bit;
        // An outline number outside 0 to 2 skips just the outline. These arrays are not split by
        // index, so edges marked for different indexes merge into one value per hex.
        if (outline >= 0 && outline < ZO_COUNT)
            outlines[outline][hex] |= outlineBits;
    }
}

void VRHCInterceptGrid::Clear()
{
    for (int i = 0; i < ZONES; ++i) {
        std::fill(zones[i].begin(), zones[i].end(), 0);
        std::fill(displays[i].begin(), displays[i].end(), 0);
    }
    for (std::vector<int32_t>& outline : outlines)
        std::fill(outline.begin(), outline.end(), 0);
}

bool VRHCInterceptGrid::IsEnemyZone(int country, int col, int row, int index) const
{
    // Removes the allied countries and looks for a remainder: zone mask 0x06 with allied bits 0x02
    // leaves 0x04, an enemy zone. Off the map or with a bad index the zone mask is 0, so the
    // answer is false.
    return (GetZoneMask(col, row, index) & ~AlliedBits(game, country, 8)) != 0;
}

uint8_t VRHCInterceptGrid::GetZoneMask(int col, int row, int index) const
{
    if (index < 0 || index >= ZONES || !IsOnMap(col, row))
        return 0;
    return zones[index][Index(col, row)];
}

uint8_t VRHCInterceptGrid::GetDisplayMask(int col, int row) const
{
    if (!IsOnMap(col, row))
        return 0;
    uint8_t mask = 0;
    // Merges all eight indexes, so the result tells which countries show a zone on the hex but not
    // for which index.
    for (const std::vector<uint8_t>& display : displays)
        mask |= display[Index(col, row)];
    return mask;
}

int32_t VRHCInterceptGrid::GetOutline(int col, int row, int outline) const
{
    if (outline < 0 || outline >= ZO_COUNT || !IsOnMap(col, row))
        return 0;
    return outlines[outline][Index(col, row)];
}

// ---- VRHCEcmGrid ----

VRHCEcmGrid::VRHCEcmGrid(int mapWidth, int mapHeight) : VRHCHexGridShape(mapWidth, mapHeight)
{
    size_t count = static_cast<size_t>(GetHexCount());
    zone.assign(count, 0);
    display.assign(count, 0);
    for (std::vector<int32_t>& outline : outlines)
        outline.assign(count, 0);
}

// Works like the interception grid's Mark, but with a single zone per hex and therefore no index
// to check.
void VRHCEcmGrid::Mark(int country, int col, int row, bool withDisplay, int32_t outlineBits, int outline)
{
    if (!IsOnMap(col, row) || !IsMaskCountry(country, 8))
        return;
    int hex = Index(col, row);
    uint8_t bit = static_cast<uint8_t>(1u << country);
    zone[hex] |= bit;
    if (withDisplay) {
        display[hex] |= bit;
        if (outline >= 0 && outline < ZO_COUNT)
            outlines[outline][hex] |= outlineBits;
    }
}

void VRHCEcmGrid::Clear()
{
    std::fill(zone.begin(), zone.end(), 0);
    std::fill(display.begin(), display.end(), 0);
    for (std::vector<int32_t>& outline : outlines)
        std::fill(outline.begin(), outline.end(), 0);
}

bool VRHCEcmGrid::IsCovered(int country, int col, int row) const
{
    if (!IsOnMap(col, row) || !IsMaskCountry(country, 8))
        return false;
    // Tests the country's own bit alone; cover given by an ally does not count here.
    return (zone[Index(col, row)] >> country & 1) != 0;
}

uint8_t VRHCEcmGrid::GetDisplayMask(int col, int row) const
{
    return IsOnMap(col, row) ? display[Index(col, row)] : 0;
}

int32_t VRHCEcmGrid::GetOutline(int col, int row, int outline) const
{
    if (outline < 0 || outline >= ZO_COUNT || !IsOnMap(col, row))
        return 0;
    return outlines[outline][Index(col, row)];
}

// ---- HexBitGrid ----

HexBitGrid::HexBitGrid(int mapWidth, int mapHeight)
    : VRHCHexGridShape(mapWidth, mapHeight), bits(static_cast<size_t>((GetHexCount() + 7) / 8), 0)
{
}

void HexBitGrid::Set(int col, int row)
{
    if (!IsOnMap(col, row))
        return;
    int hex = Index(col, row);
    // Eight hexes share a byte, lowest bit first: hex 13 is byte 13 >> 3 = 1, bit 13 & 7 = 5, so
    // 0x20 is set.
    bits[hex >> 3] |= static_cast<uint8_t>(1u << (hex & 7));
}

void HexBitGrid::Clear(int col, int row)
{
    if (!IsOnMap(col, row))
        return;
    int hex = Index(col, row);
    // The complement is made as an int and cut back to a byte: for hex 13 that is 0xDF, which
    // clears bit 5 and keeps the seven neighbours.
    bits[hex >> 3] &= static_cast<uint8_t>(~(1u << (hex & 7)));
}

bool HexBitGrid::Test(int col, int row) const
{
    if (!IsOnMap(col, row))
        return true;
    int hex = Index(col, row);
    return (bits[hex >> 3] >> (hex & 7) & 1) != 0;
}

void HexBitGrid::SetAll()
{
    // Also sets the spare bits of the last byte. With 10 hexes, 6 of the 16 bits belong to no hex;
    // they are not read, as IsOnMap keeps each index below the hex count.
    std::fill(bits.begin(), bits.end(), 0xFF);
}
