// The three label passes over the finished hexes: place names, capitals, victory troops and
// transport targets.
#include "game.h"
#include "hex_marks.h"
#include "map_render.h"
#include "names.h"
#include <cstring>
#include <vector>

namespace {

constexpr int RULE_SIGHT = 3;
constexpr COLORREF SHADOW = RGB(32, 32, 32);

COLORREF SideColour(int index)
{
    const SideColor* colour = GetSideColor(index);
    // An index without a side colour falls back to mid grey, so callers need no check of their
    // own.
    return colour ? RGB(colour->red, colour->green, colour->blue) : RGB(128, 128, 128);
}

int LabelSize(int sizeSetting, int d)
{
    // Only the largest hexes, 48 pixels, get the larger font; both smaller zooms share one size.
    if (sizeSetting == 1)
        return d == 48 ? 18 : 12;
    return d == 48 ? 22 : 14;
}

// A bounded copy of a fixed-size name field.
std::string FieldText(const char* field, size_t size)
{
    // strnlen stops at the field's end, so a name that fills its field without a terminator isn't
    // read past it.
    return std::string(field, strnlen(field, size));
}

// A label centred on its hex, kept inside the map's left and right edges.
int LabelLeft(int x, int col, int d, int width, int mapWidth)
{
    // A 84 pixel label on column 0 with x 0 and d 32 would start at 16 - 42 = -26 and is moved to
    // 0.
    const int left = x + d / 2 - width / 2;
    const int mapLeft = x - col * d;
    const int mapRight = x + (mapWidth - col) * d;
    if (left < mapLeft)
        return mapLeft;
    if (left + width > mapRight)
        return mapRight - width;
    return left;
}

} // namespace

void MapRenderer::DrawShadowed(int left, int top, const std::string& text, COLORREF colour, int size)
{
    // The width is estimated from bytes, not characters: at size 14 each byte takes 8 pixels, so a
    // 6 byte name is 48 wide.
    const int width = static_cast<int>(text.size()) * (size / 2 + 1);
    auto box = [&](int dx, int dy) { return RECT{left + dx, top + dy, left + dx + width, top + dy + size}; };
    // The two shadows, offset along one diagonal, must come before the coloured text, or they
    // would cover it.
    blitter.Text(box(1, 1), text, SHADOW, size, false);
    blitter.Text(box(-1, -1), text, SHADOW, size, false);
    blitter.Text(box(0, 0), text, colour, size, false);
}

// Pass 0 draws ordinary place names, pass 1 names flagged as targets, and pass 2 capitals, troops
// and transport targets. Text drawn in a later pass covers that of an earlier one.
void MapRenderer::DrawLabels(int x, int y, int col, int row, int pass)
{
    const EnvironmentSettings& settings = game.settings;
    if ((!settings.mapOnLabel && !settings.mapOnWinLabel) || !game.IsOnMap(col, row))
        return;
    const int d = view.d;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    const TerrainRecord* buildingTerrain = building ? game.GetTerrain(building->terrainId) : nullptr;
    // The owner range is checked here because owner - 1 indexes the country table below.
    const bool capital = buildingTerrain && buildingTerrain->kind == TK_CAPITAL && building->owner >= 1 &&
                         building->owner <= COUNTRY_COUNT;

    if (pass == 2 && settings.mapOnWinLabel && capital) {
        const int size = LabelSize(settings.mapOnWinLabelSize, d);
        const std::string name = FieldText(game.countryTables.countries[building->owner - 1].name,
                                           sizeof game.countryTables.countries[0].name);
        const int width = static_cast<int>(name.size()) * (size / 2 + 1);
        const int left = LabelLeft(x, col, d, width, game.GetMapWidth());
        // In passes 0 and 1 a capital takes this branch as well, so its place name can be drawn in
        // addition to the country name. Place numbers start at 1, hence the index place - 1.
        DrawShadowed(left, y + d / 2 - size / 2, name, SideColour(building->owner), size);
    } else if (const int place = game.GetPlaceNameAt(col, row); place > 0 && place <= 1000) {
        const PlaceNameRecord& record = game.map.placeNames[static_cast<size_t>(place - 1)];
        const int target = record.targetFlag != 0 ? 1 : 0;
        const bool on = target ? settings.mapOnWinLabel : settings.mapOnLabel;
        // target is 0 or 1, so pass 2 never draws a place name.
        if (pass == target && on) {
            const int size = LabelSize(target ? settings.mapOnWinLabelSize : settings.mapOnLabelSize, d);
            DrawLabelText(x, y, col, FieldText(record.name, sizeof record.name).c_str(), target, size,
                          building ? building->owner : 0);
        }
    }
    if (pass != 2 || !settings.mapOnWinLabel)
        return;

    const int size = LabelSize(settings.mapOnWinLabelSize, d);
    // On a selected hex the acting troop's label is left out; other troops there keep theirs.
    const bool hideActing = (game.GetHexMark(col, row) & HM_SELECTED) != 0;
    const int viewer = game.turn.state.viewpointCountry;
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    // All labels of a hex share one position, so going backwards leaves the first troop's name on
    // top.
    for (auto it = troops.rbegin(); it != troops.rend(); ++it) {
        const TroopRecord* troop = game.GetTroop(it->code, it->slot);
        // Only troops with at least one of the three lowest condition bits set are labelled.
        if (!troop || !(troop->conditionFlags & 7))
            continue;
        if (hideActing && it->code == game.command.actingCountry && it->slot == game.command.actingSlot)
            continue;
        // Under this rule a viewpoint outside the country range sees no troop labels, and the
        // range test keeps such a value from reaching IsTroopVisibleTo.
        if (game.GetRuleOption(RULE_SIGHT) &&
            (viewer < 0 || viewer >= COUNTRY_COUNT || !game.IsTroopVisibleTo(viewer, it->code, it->slot)))
            continue;
        // Codes that differ by 100 share a colour: 3 and 103 both give side colour 4.
        DrawLabelText(x, y, col, FieldText(troop->name, sizeof troop->name).c_str(), 1, size, it->code % 100 + 1);
    }
    const OccupancyCell* occupancy = game.GetOccupancyCell(col, row);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // Bit n of the mark stands for country n, and side colours start at 1: a mark of 5 draws
        // labels in colours 1 and 3.
        if (occupancy->transportTargetMark >> country & 1)
            DrawLabelText(x, y, col, "", 2, size, country + 1);
    }
}

// Builds the label as two strings of the same layout: one with coloured symbols at both ends, one
// with wide blanks in their place. Type 0 has no symbols and therefore ignores colourIndex.
void MapRenderer::DrawLabelText(int x, int y, int col, const char* text, int type, int size, int colourIndex)
{
    std::string white;
    std::string coloured;
    if (type == 2) {
        coloured = std::string("■") + "輸送目標" + "■";
        white = std::string("　") + "輸送目標" + "　";
    } else if (type == 1) {
        coloured = std::string("★") + text + "★";
        white = std::string("　") + text + "　";
    } else {
        white = text;
    }
    const int d = view.d;
    // Both strings are placed by the width of the white one, so symbols and blanks must take the
    // same space.
    const int width = static_cast<int>(white.size()) * size / 2;
    const int left = LabelLeft(x, col, d, width, game.GetMapWidth());
    const int top = y + d / 2 - size / 2;
    auto box = [&](int dx, int dy) { return RECT{left + dx, top + dy, left + dx + width, top + dy + size}; };
    blitter.Text(box(1, 1), white, SHADOW, size, false);
    blitter.Text(box(-1, -1), white, SHADOW, size, false);
    if (!coloured.empty())
        blitter.Text(box(0, 0), coloured, SideColour(colourIndex), size, false);
    // White goes last and covers the coloured letters, while its blanks leave the coloured symbols
    // at both ends visible.
    blitter.Text(box(0, 0), white, RGB(255, 255, 255), size, false);
}
