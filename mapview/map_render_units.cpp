// The units painter of a hex and one troop's icon with its marks.
#include "game.h"
#include "hex_marks.h"
#include "map_render.h"
#include "map_sheets.h"
#include <algorithm>
#include <cstdio>

namespace {

constexpr int RULE_SIGHT = 3;
constexpr int RULE_STACKING = 17;
constexpr int OWN_PICTURE_NUMBER = 20000;

bool IsShotHidden(const VRHCGame& game, int mark, int code, int slot)
{
    // Code and slot must both match, because a slot number is unique only within its code.
    return (mark & HM_SHOT) && game.view.shotTroop[0] == code && game.view.shotTroop[1] == slot;
}

// Gives -1 for a missing troop or weapon. Callers have to test for that before they shift by the
// result.
int WeaponLayer(const VRHCGame& game, int code, int slot)
{
    const TroopRecord* troop = game.GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    return weapon ? weapon->GetLayer() : -1;
}

// An occupant of the layer, or failing that its pending occupant.
bool LayerTroop(const VRHCGame& game, int col, int row, int layer, TroopRef& troop)
{
    return game.GetOccupant(col, row, layer, troop) || game.GetPendingOccupant(col, row, layer, troop);
}

} // namespace

bool MapRenderer::CountsAsVisible(int code, int slot) const
{
    if (!game.GetRuleOption(RULE_SIGHT))
        return true;
    const int viewer = game.turn.state.viewpointCountry;
    // With the sight rule on and no valid viewing country, no troop counts as visible, in line
    // with IsFogged, which fogs the map in that case.
    return viewer >= 0 && viewer < COUNTRY_COUNT && game.IsTroopVisibleTo(viewer, code, slot);
}

void MapRenderer::PaintLayerIndicators(int x, int y, int mask)
{
    for (int j = 0; j < ALTITUDE_LAYERS; ++j) {
        if (!(mask >> j & 1))
            continue;
        // The marks fill columns of three, top to bottom. Layer 4 goes to column 1, row 1: at 32
        // pixels that is (x + 28, y + 16), taken from source x = 16; at 48 pixels it is (x + 42, y
        // + 25), taken from source x = 20.
        if (view.d == 32)
            BlitSheet(SH_LAYER_MARKS, x + 24 + 4 * (j / 3), y + 12 + 4 * (j % 3), RECT{4 * j, 0, 4 * j + 4, 4});
        else if (view.d == 48)
            BlitSheet(SH_LAYER_MARKS, x + 36 + 6 * (j / 3), y + 19 + 6 * (j % 3), RECT{5 * j, 4, 5 * j + 5, 9});
    }
}

void MapRenderer::PaintBridgeCell(int x, int y, int col, int row, bool fogged)
{
    // A ship under a bridge: the deck is drawn again through the bridge mask over the ship.
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building)
        return;
    const int d = view.d;
    // Row and column are worked out as in PaintTerrain, so that the deck laid over the ship
    // matches the one already painted beneath it.
    const int band = building->owner + (building->IsIntact() ? 0 : 9);
    const int bridgeColumn = building->launchDelay != 0
                                 ? building->launchDelay - 1
                                 : game.GetCell(col, row)->variant - game.catalogue.specialTerrainIndices[14];
    const RECT cell{bridgeColumn * d, band * d, bridgeColumn * d + d, band * d + d};
    // The first copy is made without a key, so it overwrites whatever the shared scratch sheet
    // held before; the mask then goes over it, and the result is blitted to the view.
    blitter.SheetToSheet(SH_COMPOSE, 0, 0, fogged ? SH_BRIDGES_FOG : SH_BRIDGES, cell, false);
    blitter.SheetToSheet(SH_COMPOSE, 0, 0, SH_BRIDGE_MASK, RECT{0, 0, d, d}, true);
    BlitSheet(SH_COMPOSE, x, y, RECT{0, 0, d, d});
    // The deck also covers the outlines painted earlier in the chain, so they are drawn once more.
    PaintAreaOutlines(x, y, col, row);
}

// Draws at most one troop icon per hex and collects the layers of the others as indicator bits. A
// preview of the acting troop comes first; if none is drawn, the occupants are searched.
void MapRenderer::PaintUnits(int x, int y, int col, int row, bool fogged)
{
    const int mark = game.GetHexMark(col, row);
    const int troopLayers = game.view.options.layerMasks[MVL_TROOPS];
    const bool stacking = game.GetRuleOption(RULE_STACKING) != 0;
    const int actingCountry = game.command.actingCountry;
    const int actingSlot = game.command.actingSlot;
    int indicators = 0;
    int drawnCode = -1;
    int drawnSlot = -1;
    int drawnLayer = -1;

    if ((mark & (HM_TROOP | HM_MISSILE)) && actingCountry >= 0) {
        // The acting troop is previewed at its chosen destination.
        const int code = actingCountry + ((mark & HM_MISSILE) ? 100 : 0);
        // Beside a preview the other visible troops get an indicator but no icon. The acting troop
        // is left out here since its own layer is added once it is drawn.
        if (stacking) {
            for (int j = 0; j < ALTITUDE_LAYERS; ++j) {
                TroopRef other{};
                if ((troopLayers >> j & 1) && LayerTroop(game, col, row, j, other) &&
                    !(other.code == code && other.slot == actingSlot) && CountsAsVisible(other.code, other.slot))
                    indicators |= 1 << j;
            }
        }
        const TroopRecord* troop = game.GetTroop(code, actingSlot);
        // If the acting troop is unused or hidden as shot, drawnCode stays -1 and the search
        // through the occupants below runs after all.
        if (troop && troop->IsUsed() && !IsShotHidden(game, mark, code, actingSlot)) {
            DrawTroop(x, y, code, actingSlot, true);
            drawnLayer = WeaponLayer(game, code, actingSlot);
            if (drawnLayer >= 0)
                indicators |= 1 << drawnLayer;
            drawnCode = code;
            drawnSlot = actingSlot;
        }
    }
    if (drawnCode < 0) {
        // On the hex marked as selected the acting troop is skipped, so a troop standing beneath
        // it can show instead.
        const bool hideActing = (mark & HM_SELECTED) != 0;
        // Without stacking only layer index 0 is looked up, so the index says nothing about the
        // troop's altitude and the weapon's layer is used instead. With stacking the index itself
        // is the layer.
        const int layers = stacking ? ALTITUDE_LAYERS : 1;
        for (int i = 0; i < layers; ++i) {
            TroopRef troop{};
            if (!LayerTroop(game, col, row, i, troop))
                continue;
            if (hideActing && troop.code == actingCountry && troop.slot == actingSlot)
                continue;
            if (!CountsAsVisible(troop.code, troop.slot) || IsShotHidden(game, mark, troop.code, troop.slot))
                continue;
            const int w = WeaponLayer(game, troop.code, troop.slot);
            if (w < 0 || !(troopLayers >> w & 1))
                continue;
            indicators |= 1 << (stacking ? i : w);
            // The first troop that passes all the tests, the one with the lowest layer index,
            // supplies the icon; later ones only add their indicator bit.
            if (drawnCode < 0) {
                drawnCode = troop.code;
                drawnSlot = troop.slot;
                drawnLayer = stacking ? i : w;
            }
        }
        if (drawnCode >= 0)
            DrawTroop(x, y, drawnCode, drawnSlot, true);
    }
    // Must follow DrawTroop, because the deck has to cover the ship. The layer indicators come
    // after this and so stay visible on the deck.
    if (drawnCode >= 0 && (drawnLayer == AL_SEA || drawnLayer == AL_UNDERWATER)) {
        const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
        if (terrain && terrain->kind == TK_BRIDGE)
            PaintBridgeCell(x, y, col, row, fogged);
    }
    if (view.d >= 32)
        PaintLayerIndicators(x, y, indicators);
}

void MapRenderer::PaintTroopIcon(int x, int y, int code, int slot, bool fromUnitsPainter)
{
    const TroopRecord* troop = game.GetTroop(code, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return;
    const int d = view.d;
    // Reduces a missile code to its country: 103 becomes 3.
    const int c = code % 100;
    const bool unitIcons = game.settings.showUnitIcon != 0;
    int sheet = SH_UNITS;
    int cellCol = 0;
    int cellRow = 0;
    // Type icons are used when unit icons are switched off, and this branch also takes 16-pixel
    // unit icons that have no picture sheet of their own.
    if (!unitIcons || (d == 16 && weapon->miniIcon16 < OWN_PICTURE_NUMBER)) {
        int n = d == 16 ? (unitIcons ? weapon->miniIcon16 : weapon->typeIcon16)
                        : d == 48 ? weapon->typeIcon48 : weapon->typeIcon32;
        // From OWN_PICTURE_NUMBER on, the number selects a sheet of its own with one row per
        // country. Below 100 it is a cell in the country's block, which starts at column 4 * c: n
        // = 37 for country 2 is column 10, row 5. From 100 on, row 0 is shared by all countries.
        if (n >= OWN_PICTURE_NUMBER) {
            sheet = SH_WEAPON_PICTURES + n;
            cellRow = c;
        } else if (n < 100) {
            cellCol = 4 * c + n / 16;
            cellRow = n % 16;
        } else {
            cellCol = n - 100;
        }
        // PaintTroopMarks draws nothing at 16 pixels, so at that size a separate sheet is what
        // shows that the troop has acted.
        if (sheet == SH_UNITS && d == 16 && fromUnitsPainter && troop->HasFlag(TF_ACTED))
            sheet = SH_UNITS_ACTED;
    } else {
        const int n = d == 16 ? weapon->miniIcon16 : d == 48 ? weapon->miniIcon48 : weapon->miniIcon32;
        if (n < OWN_PICTURE_NUMBER) {
            // Each country has 99 sheets, and the last two digits count columns from 1: n = 205
            // for country 1 gives SH_UNIT_PICTURES + 100, column 4.
            sheet = SH_UNIT_PICTURES - 1 + 99 * c + n / 100;
            cellCol = n % 100 - 1;
        } else {
            sheet = SH_WEAPON_PICTURES + n;
            cellRow = c;
        }
    }
    // A number that is a multiple of 100, zero included, gives column -1 and means there is no
    // icon to draw.
    if (cellCol < 0)
        return;
    const RECT cell{cellCol * d, cellRow * d, cellCol * d + d, cellRow * d + d};
    if (troop->HasFlag(TF_IN_PRODUCTION)) {
        // A troop in production shows through the mask: composed in the scratch sheet first.
        blitter.SheetToSheet(SH_COMPOSE, 0, 0, sheet, cell, false);
        blitter.SheetToSheet(SH_COMPOSE, 0, 0, SH_BRIDGE_MASK, RECT{0, 0, d, d}, true);
        BlitSheet(SH_COMPOSE, x, y, RECT{0, 0, d, d});
    } else {
        BlitSheet(sheet, x, y, cell);
    }
}

void MapRenderer::PaintTroopMarks(int x, int y, int code, int slot, bool fromUnitsPainter)
{
    const TroopRecord* troop = game.GetTroop(code, slot);
    const int d = view.d;
    if (!troop || d < 32)
        return;
    const int px = x + (d == 32 ? 12 : 19);
    const bool inProduction = troop->HasFlag(TF_IN_PRODUCTION);
    const bool acted = troop->HasFlag(TF_ACTED);
    if (inProduction) {
        BlitSheet(SH_PRODUCTION, x, y + (d - 10) / 2, RECT{0, 0, 12, 12});
        char turns[16];
        snprintf(turns, sizeof turns, "%d", troop->productionTurns);
        const int top = y + (d - 12) / 2;
        const RECT box{x, top, x + d, top + d};
        blitter.BeginText();
        // The black copies shifted by one pixel to either side must come first; the white text
        // then lies on top and stays readable on any ground.
        blitter.Text(RECT{box.left - 1, box.top - 1, box.right - 1, box.bottom - 1}, turns, RGB(0, 0, 0), 12, true);
        blitter.Text(RECT{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, turns, RGB(0, 0, 0), 12, true);
        blitter.Text(box, turns, RGB(255, 255, 255), 12, true);
        blitter.EndText();
    } else if (game.settings.mapOnTroopNum) {
        // Counts the nonzero member entries. One member shows the piece at 0, ten or more the
        // piece at 90, and none draws nothing.
        const int members = static_cast<int>(std::count_if(std::begin(troop->members), std::end(troop->members),
                                                           [](uint8_t member) { return member != 0; }));
        if (members >= 1)
            PaintDigitPiece(x, y + (d == 32 ? 14 : 24), 10 * std::min(members, 10) - 10);
    }
    const int statusY = y + (d == 32 ? 20 : 34);
    // The acted mark replaces the other two, but only for the units painter. Otherwise automatic
    // movement wins over unit membership, since they share one place. A troop in production that
    // has acted shows none of the three there.
    if (!fromUnitsPainter || !acted) {
        if (troop->autoMoveFlag != 0)
            PaintDigitPiece(px, statusY, 120);
        else if (troop->myUnitId > 0)
            PaintDigitPiece(px, statusY, 130);
    } else if (!inProduction) {
        PaintDigitPiece(px, statusY, 110);
    }
    if (troop->HasFlag(TF_CARRYING))
        PaintDigitPiece(px, y + 2, 100);
    // PaintUnits draws the indicators for the whole hex itself; for other callers the troop's own
    // layer is added here.
    if (!fromUnitsPainter) {
        const int layer = WeaponLayer(game, code, slot);
        if (layer >= 0)
            PaintLayerIndicators(x, y, 1 << layer);
    }
}

void MapRenderer::DrawTroop(int x, int y, int code, int slot, bool fromUnitsPainter)
{
    // The marks are painted second because they lie on top of the icon.
    PaintTroopIcon(x, y, code, slot, fromUnitsPainter);
    PaintTroopMarks(x, y, code, slot, fromUnitsPainter);
}
