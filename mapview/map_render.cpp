// The whole view with scroll reuse and dirty bits, and one hex's painter chain.
#include "map_render.h"
#include "game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "map_analysis_overlay.h"
#include "map_sheets.h"
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int RULE_SIGHT = 3;
constexpr int RULE_STACKING = 17;
constexpr int RULE_INTERCEPTION = 31;
constexpr int RULE_SUPPLY_LINES = 38;
constexpr int PILLBOX_TERRAIN_ID = 50;
constexpr int SEA_SPECIAL_TERRAIN = 10;
constexpr int BRIDGE_PICTURE_BASE = 15;

// Without a bit grid each hex counts as dirty and SetDirty does nothing, so the renderer then
// repaints all it is asked to draw.
bool IsDirty(const VRHCGame& game, int col, int row)
{
    return !game.hexBitGrid || game.hexBitGrid->Test(col, row);
}

void SetDirty(VRHCGame& game, int col, int row, bool dirty)
{
    if (!game.hexBitGrid)
        return;
    if (dirty)
        game.hexBitGrid->Set(col, row);
    else
        game.hexBitGrid->Clear(col, row);
}

} // namespace

int TerrainJoinGroup(int terrainId)
{
    if ((terrainId >= 1 && terrainId <= 27) || (terrainId >= 50 && terrainId <= 52))
        return 1;
    if (terrainId >= 28 && terrainId <= 30)
        return 2;
    return 0;
}

bool HasQuickInfoAt(const VRHCGame& game, int col, int row)
{
    if (!game.IsOnMap(col, row))
        return false;
    if (game.GetQuickInfoMode() != 1)
        return game.GetEffectiveTerrainId(col, row) != 0;
    const int viewer = game.turn.state.viewpointCountry;
    if (viewer < 0 || viewer >= COUNTRY_COUNT)
        return false;
    std::vector<TroopRef> troops;
    // Visibility is asked troop by troop, so a hex holding nothing but unseen troops gives false
    // and does not betray them.
    game.GetHexTroops(col, row, troops);
    return std::any_of(troops.begin(), troops.end(),
                       [&](const TroopRef& troop) { return game.IsTroopVisibleTo(viewer, troop.code, troop.slot); });
}

// Works in a fixed order: shift the kept pixels, mark the hexes that scrolled in, run DrawHex over
// the range, then draw the labels on top. The marking needs the old values in last, so last is
// overwritten only at the end.
bool MapRenderer::RenderView(LastRender& last)
{
    const int d = view.d;
    // Rows overlap by a quarter of the hex size: at d = 48 a new row starts every 36 pixels. N and
    // M round up so that a partly visible last column or row is counted; a width of 100 at d = 48
    // gives N = 3.
    const int band = 3 * d / 4;
    const int W = view.width;
    const int H = view.height;
    const int N = (W + d - 1) / d;
    const int M = (H + band - 1) / band;

    // The pixels a scroll keeps move with one copy through a scratch sheet.
    if (last.Exists() && last.d == d && (last.c0 != view.c0 || last.r0 != view.r0)) {
        // Positive distances mean the view moved right or down. Going from c0 = 10 to 12 at d = 48
        // gives dx = 96: the kept part is read from x = 96 and written to x = 0. For dx = -96 it
        // is read from 0 and written to 96.
        const int dx = (view.c0 - last.c0) * d;
        const int dy = (view.r0 - last.r0) * band;
        const int keptWidth = W - std::abs(dx);
        const int keptHeight = H - std::abs(dy);
        // A jump of a full view or more leaves no pixels to keep, so the copy is skipped; the
        // marking below then covers the new range.
        if (keptWidth > 0 && keptHeight > 0) {
            const int fromX = std::max(dx, 0);
            const int fromY = std::max(dy, 0);
            // Source and destination overlap inside the back buffer, so the kept part goes out to
            // a separate sheet before it is written back.
            blitter.AddScratchSheet(SH_SCROLL, keptWidth, keptHeight);
            blitter.CopyToSheet(SH_SCROLL, 0, 0, RECT{fromX, fromY, fromX + keptWidth, fromY + keptHeight});
            blitter.Blit(SH_SCROLL, std::max(-dx, 0), std::max(-dy, 0), RECT{0, 0, keptWidth, keptHeight}, false);
            blitter.RemoveSheet(SH_SCROLL);
        }
    }

    // Only what scrolls in needs painting besides the marked hexes: the rest of the range kept its pixels.
    // Without a render at this size to keep from, the whole range is painted.
    if (game.hexBitGrid) {
        const bool kept = last.Exists() && last.d == d;
        for (int i = -1; i < M; ++i) {
            for (int j = -1; j < N; ++j) {
                const int col = view.c0 + j;
                const int row = view.r0 + i;
                // Tests the range the last render painted, which began one column and row before
                // its origin. With last.c0 = 10 and last.cols = 4 that is columns 9 to 12; after a
                // scroll to c0 = 11 the new range is 10 to 13, and only column 13 gets marked.
                const bool wasPainted = kept && row >= last.r0 - 1 && row < last.r0 - 1 + last.rows &&
                                        col >= last.c0 - 1 && col < last.c0 - 1 + last.cols;
                if (!wasPainted && game.IsOnMap(col, row))
                    game.hexBitGrid->Set(col, row);
            }
        }
    }

    // Starting at -1 covers the hexes that begin left of or above the view and still reach into
    // it.
    for (int i = -1; i < M; ++i) {
        for (int j = -1; j < N; ++j) {
            const int col = view.c0 + j;
            const int row = view.r0 + i;
            const ViewPixel at = view.HexToPoint(col, row);
            DrawHex(at.x, at.y, col, row);
            // A half-visible hex is painted again at the next render.
            const bool whole = at.x >= 0 && at.y >= 0 && at.x + d <= W && at.y + d <= H;
            SetDirty(game, col, row, !whole);
        }
    }

    blitter.BeginText();
    // The pass is the outermost loop, so a whole pass over the view is finished before the next
    // begins and later passes lie over earlier ones, even across neighbouring hexes.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = -1; i < M; ++i) {
            for (int j = -1; j < N; ++j) {
                const ViewPixel at = view.HexToPoint(view.c0 + j, view.r0 + i);
                DrawLabels(at.x, at.y, view.c0 + j, view.r0 + i, pass);
            }
        }
    }
    blitter.EndText();

    // Has to be compared before last is replaced. On the first render last.d is -1, so the result
    // is true.
    const bool moved = last.c0 != view.c0 || last.r0 != view.r0 || last.d != d;
    last = {view.c0, view.r0, d, N + 1, M + 1};
    return moved;
}

// DrawHex returns at once for a clean hex, so with a bit grid the caller must have set the hex's
// dirty bit, or only the labels are redrawn.
void MapRenderer::RenderHex(int col, int row)
{
    const int d = view.d;
    const ViewPixel at = view.HexToPoint(col, row);
    if (at.x > -d && at.y > -d && at.x < view.width + d && at.y < view.height + d) {
        DrawHex(at.x, at.y, col, row);
        // A hex that IsHexInView rejects keeps its dirty bit, so a later RenderView paints it
        // again.
        if (view.IsHexInView(col, row))
            SetDirty(game, col, row, false);
    }
    const int N = (view.width + d - 1) / d;
    blitter.BeginText();
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = -1; j < N; ++j) {
            const ViewPixel label = view.HexToPoint(view.c0 + j, row);
            DrawLabels(label.x, label.y, view.c0 + j, row, pass);
        }
    }
    blitter.EndText();
}

void MapRenderer::BlitSheet(int sheet, int x, int y, RECT source)
{
    // Clip to the client area, moving the destination with the cut edges.
    if (x < 0) {
        // x is negative here, so subtracting it moves the source edge to the right: at x = -10 the
        // first 10 source columns are dropped and drawing starts at 0.
        source.left -= x;
        x = 0;
    }
    if (y < 0) {
        source.top -= y;
        y = 0;
    }
    // Limits the source to the room left beside the destination: in a view 800 wide, a 48-pixel
    // cell at x = 780 is cut to 20 pixels.
    source.right = std::min<LONG>(source.right, source.left + (view.width - x));
    source.bottom = std::min<LONG>(source.bottom, source.top + (view.height - y));
    // A piece wholly outside the view ends up with an empty or inverted rectangle and must not
    // reach the blitter.
    if (source.right <= source.left || source.bottom <= source.top)
        return;
    blitter.Blit(sheet, x, y, source, !IsUnkeyedSheet(sheet));
}

void MapRenderer::BlitCell(int sheet, int x, int y, int cellCol, int cellRow)
{
    const int d = view.d;
    // Sheets are addressed in cells of the current hex size: column 8, row 2 at d = 48 is the
    // rectangle (384, 96) to (432, 144).
    BlitSheet(sheet, x, y, RECT{cellCol * d, cellRow * d, cellCol * d + d, cellRow * d + d});
}

// With the sight rule off nothing is fogged. With it on, a missing visibility grid or a viewpoint
// outside the country range fogs the whole map instead of revealing it.
bool MapRenderer::IsFogged(int col, int row) const
{
    if (!game.GetRuleOption(RULE_SIGHT))
        return false;
    const int viewer = game.turn.state.viewpointCountry;
    if (viewer < 0 || viewer >= COUNTRY_COUNT || !game.visibilityGrid)
        return true;
    return !game.visibilityGrid->IsVisibleOnLayers(viewer, col, row, game.view.options.layerMasks[MVL_SIGHT]);
}

int MapRenderer::HexFrameRow() const
{
    return game.view.options.switches[MVS_HEX_FRAME] ? 1 : 0;
}

void MapRenderer::DrawHex(int x, int y, int col, int row)
{
    // RenderView calls this for its whole range, so this test is what limits the painting to
    // marked hexes.
    if (!IsDirty(game, col, row))
        return;
    if (!game.IsOnMap(col, row)) {
        // Outside the map a filler cell is painted, and the return keeps the painters below from
        // looking up a cell that does not exist.
        BlitCell(SH_EFFECTS, x, y, 8, 2);
        return;
    }
    const bool fogged = IsFogged(col, row);
    PaintTerrain(x, y, col, row, fogged);
    // The painters from here on draw over each other, so their order is the stacking order:
    // ground, patterns, building marks, outlines, troops, then hex marks and borders on top.
    const MapCellRecord* cell = game.GetCell(col, row);
    // A cell with this terrain gets no pattern from its own overlay value; for a temporary bridge,
    // PaintTerrain draws the one kept in the bridge record.
    if (cell->terrainId != TERRAIN_ID_BRIDGE)
        PaintOverlayPattern(x, y, cell->overlay, fogged);
    PaintTerritoryAndSupply(x, y, col, row, fogged);
    PaintBuildingMarks(x, y, col, row, fogged);
    PaintMines(x, y, col, row);
    PaintAreaOutlines(x, y, col, row);
    PaintAnalysisShade(x, y, col, row);
    PaintUnits(x, y, col, row, fogged);
    PaintHexMarks(x, y, col, row);
    PaintBorders(x, y, col, row);
}

void MapRenderer::PaintTerrain(int x, int y, int col, int row, bool fogged)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    const int t = game.GetEffectiveTerrainId(col, row);
    const TerrainRecord* terrain = game.GetTerrain(t);
    const int kind = terrain ? terrain->kind : 0;
    const int v = cell->variant;
    const int f = HexFrameRow();
    // The fogged version of these sheets has a number 4 above the normal one, so the sheet
    // constants must keep that distance.
    const int fog = fogged ? 4 : 0;
    const BuildingRecord* building = game.GetBuildingAt(col, row);

    if (kind == TK_TEMPORARY_BRIDGE) {
        const int index = game.FindBridgeAt(col, row);
        if (const BridgeRecord* bridge = index >= 0 ? game.GetBridge(index) : nullptr) {
            // The record keeps the ground the bridge stands on: its picture and its overlay.
            BlitCell(SH_TERRAIN + fog, x, y, bridge->reserved9[1], f);
            PaintOverlayPattern(x, y, bridge->reserved9[2], fogged);
        }
        BlitCell(SH_TEMP_BRIDGES + fog, x, y, v, f);
    } else if (kind == TK_BRIDGE && building) {
        // Building sheets have one row per owner, with the damaged versions nine rows further
        // down: owner 3 uses row 3 when intact and row 12 when not.
        const int band = building->owner + (building->IsIntact() ? 0 : 9);
        const TerrainRecord* underneath = game.GetTerrain(TERRAIN_ID_BRIDGE_BUILDING);
        BlitCell(SH_BUILDINGS + fog, x, y, underneath ? underneath->picture : 0, band);
        // A nonzero launchDelay of a bridge building selects the column directly, counted from 1.
        // When it is zero, the column is the cell's variant relative to the catalogue entry for
        // bridges. PaintBridgeCell repeats this choice and must stay in step with it.
        const int bridgeColumn = building->launchDelay != 0
                                     ? building->launchDelay - 1
                                     : v - game.catalogue.specialTerrainIndices[BRIDGE_PICTURE_BASE - 1];
        BlitCell(SH_BRIDGES + fog, x, y, bridgeColumn, band);
    } else if (building && kind > TK_TEMPORARY_BRIDGE) {
        BlitCell(SH_BUILDINGS + fog, x, y, v, building->owner + (building->IsIntact() ? 0 : 9));
    } else {
        BlitCell(SH_TERRAIN + fog, x, y, v, f);
    }

    const int d = view.d;
    // Join pieces are drawn at 48 pixels only, over the edge to each neighbour of the same join
    // group, which softens the seam between the two pictures.
    if (d == 48) {
        const int group = TerrainJoinGroup(t);
        for (int i = 0; group != 0 && i < HEX_DIRECTIONS; ++i) {
            const HexPoint next = game.GetNeighbourHex(col, row, i);
            if (next.IsNone() || TerrainJoinGroup(game.GetEffectiveTerrainId(next.col, next.row)) != group)
                continue;
            // The neighbour's picture selects the column and the direction selects the row; the
            // versions with a hex frame start 6 * 48 = 288 pixels lower. Direction 2 with the
            // frame on reads from y = 96 + 288 = 384.
            const int neighbourPicture = game.GetCell(next.col, next.row)->variant;
            BlitSheet(fogged ? SH_JOINS_FOG : SH_JOINS, x, y,
                      RECT{48 * neighbourPicture, 48 * i + 6 * f * d, 48 * neighbourPicture + 48,
                           48 * i + 6 * f * d + 48});
        }
    }
    const OccupancyCell* occupancy = game.GetOccupancyCell(col, row);
    for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        // The shift binds tighter than the bitwise and, so this tests bit i, one bit for each
        // direction.
        if (occupancy->coastMask >> i & 1)
            BlitCell(fogged ? SH_SHORE_FOG : SH_SHORE, x, y, i, f);
    }
}

void MapRenderer::PaintOverlayPattern(int x, int y, int overlay, bool fogged)
{
    // The low six bits are the pattern and the bits above them the kind. An overlay of 133 is
    // pattern 5 of kind 2, which lies in row 3; with the hex frame it is row 7, and with fog as
    // well row 15. Kind 3 falls back to row 1.
    const int pattern = overlay & 0x3F;
    const int kind = overlay >> 6;
    if (pattern == 0)
        return;
    const int row = (kind <= 2 ? 1 + kind : 1) + (HexFrameRow() ? 4 : 0) + (fogged ? 8 : 0);
    BlitCell(SH_ROADS, x, y, pattern, row);
}

void MapRenderer::PaintTerritoryAndSupply(int x, int y, int col, int row, bool fogged)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    const OccupancyCell* occupancy = game.GetOccupancyCell(col, row);
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    const int t = game.GetEffectiveTerrainId(col, row);
    const int d = view.d;
    // Uses row 0 of each group of four in the roads sheet, the row PaintOverlayPattern never
    // selects. Hexes with a building and the special sea terrain get no owner tint.
    if (cell->territoryOwner != 0 && !building && t != game.catalogue.specialTerrainIndices[SEA_SPECIAL_TERRAIN - 1])
        BlitCell(SH_ROADS, x, y, cell->territoryOwner, (HexFrameRow() ? 4 : 0) + (fogged ? 8 : 0));

    if (!game.GetRuleOption(RULE_SUPPLY_LINES) || !game.settings.supplyLine)
        return;
    const int pattern = occupancy->supplyLive;
    if (pattern != 0 && !building) {
        BlitCell(SH_SUPPLY, x, y, pattern, 0);
        if (t == PILLBOX_TERRAIN_ID) {
            // The three sizes lie side by side in the sheet: 48 pixels wide from 0, 32 from 48 and
            // 16 from 80.
            const int px = d == 16 ? 80 : d == 32 ? 48 : 0;
            // Rows are d high, and night adds four, fog two and the hex frame one. At d = 32 by
            // night, with the frame and without fog, the source starts at y = 160.
            const int py = (night ? 4 * d : 0) + (fogged ? 2 * d : 0) + (HexFrameRow() ? d : 0);
            BlitSheet(SH_PILLBOX, x, y, RECT{px, py, px + d, py + d});
        }
    }
    // A building on the viewer's line draws no links itself; the hexes around it draw the piece
    // pointing towards it, so each link is painted from the outer side.
    if (building && (building->supplyFlags & BSF_VIEWER_LINE))
        return;
    for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        const HexPoint next = game.GetNeighbourHex(col, row, i);
        const BuildingRecord* neighbour = next.IsNone() ? nullptr : game.GetBuildingAt(next.col, next.row);
        if (neighbour && (neighbour->supplyFlags & BSF_VIEWER_LINE))
            BlitCell(SH_SUPPLY_LINKS, x, y, i, 0);
    }
}

// At 16 pixels neither branch applies and nothing is drawn, so a caller that forgets the size
// check does no harm.
void MapRenderer::PaintDigitPiece(int x, int y, int pieceLeft)
{
    // Pieces of the digit sheet: 10 x 10 from y = 0 at 32 pixels, 10 x 12 from y = 10 at 48.
    if (view.d == 32)
        BlitSheet(SH_DIGITS, x, y, RECT{pieceLeft, 0, pieceLeft + 10, 10});
    else if (view.d == 48)
        BlitSheet(SH_DIGITS, x, y, RECT{pieceLeft, 10, pieceLeft + 10, 22});
}

void MapRenderer::PaintBuildingMarks(int x, int y, int col, int row, bool fogged)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building)
        return;
    const int d = view.d;
    const int markX = x + (d == 48 ? 19 : 12);
    if (d >= 32 && !fogged && building->CountGarrison() > 0)
        PaintDigitPiece(markX, y + 2, 100);
    if (!building->IsIntact())
        BlitCell(SH_EFFECTS, x, y, 5, 0);
    if (d >= 32 && !fogged && building->launchesLeft != 0) {
        // Piece 1 starts at 0 and piece 10 at 90, so larger counts are capped at 10; 11 would
        // otherwise land on the garrison mark at 100. The number is drawn at the same place as
        // that mark and therefore lies over it.
        const int m = std::min<int>(building->launchesLeft, 10);
        PaintDigitPiece(markX, y + 2, 10 * m - 10);
    }
}

void MapRenderer::PaintMines(int x, int y, int col, int row)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    const int viewer = game.turn.state.viewpointCountry;
    // mineKnownBy has one bit per country. The range check on the viewer must come before the
    // shift, which is undefined for a negative count.
    if (cell->mineKind == MINE_NONE || viewer < 0 || viewer >= COUNTRY_COUNT || !(cell->mineKnownBy >> viewer & 1))
        return;
    BlitCell(SH_MINES, x, y, cell->mineKind == MINE_LAND ? 0 : 1, 0);
}

namespace {

// Which outline pieces of one overlay a hex shows, for the viewer v with alliance mask A (v included).
struct OutlinePieces {
    int32_t others = 0;
    int32_t ownAndAllied = 0;
};

// Bit 1 of the selection asks for the viewer's own areas, 2 for allied ones and 4 for those of
// others. Each outline is fetched only if the display mask m names a country of that group at this
// hex. With v = 2 and allies = 6, own is 4 and alliedOnly is 2, so m = 9 counts for the others
// alone.
template <typename Grid>
OutlinePieces SelectOutlines(const Grid& grid, int col, int row, int selection, int v, int allies)
{
    OutlinePieces pieces;
    const int m = grid.GetDisplayMask(col, row);
    if (selection == 0 || m == 0)
        return pieces;
    const int own = 1 << v;
    const int alliedOnly = allies & ~own;
    if ((selection & 4) && (m & ~allies))
        pieces.others = grid.GetOutline(col, row, ZO_ENEMY);
    if (selection & 3) {
        int shown = 0;
        int32_t bits = 0;
        if (selection & 2) {
            shown |= alliedOnly;
            if (m & alliedOnly)
                bits |= grid.GetOutline(col, row, ZO_ALLIED);
        }
        if ((selection & 1) && (m & own)) {
            shown |= own;
            bits |= grid.GetOutline(col, row, ZO_OWN);
        }
        if (m & shown)
            pieces.ownAndAllied = bits;
    }
    return pieces;
}

} // namespace

void MapRenderer::PaintAreaOutlines(int x, int y, int col, int row)
{
    const int v = game.turn.state.viewpointCountry;
    if (v >= 0 && v < COUNTRY_COUNT) {
        // The viewer's own bit is added because SelectOutlines treats whatever lies outside this
        // mask as others; without it the viewer's own area could be drawn as foreign.
        const int allies = game.GetAllianceMask(v) | 1 << v;
        auto draw = [&](const OutlinePieces& pieces, int othersRow, int ownRow) {
            // Each set bit from 0 to 27 draws the sheet column of that number; the row tells the
            // overlay and the side apart.
            for (int b = 0; b < 28; ++b) {
                if (pieces.others >> b & 1)
                    BlitCell(SH_OVERLAY, x, y, b, othersRow);
                if (pieces.ownAndAllied >> b & 1)
                    BlitCell(SH_OVERLAY, x, y, b, ownRow);
            }
        };
        if (game.ecmGrid)
            draw(SelectOutlines(*game.ecmGrid, col, row, game.view.options.smallMasks[MVO_JAMMING], v, allies), 3, 2);
        if (game.GetRuleOption(RULE_INTERCEPTION) && game.interceptGrid)
            draw(SelectOutlines(*game.interceptGrid, col, row, game.view.options.smallMasks[MVO_INTERCEPTION], v, allies), 1,
                 0);
    }
    // Stands outside the viewpoint check, so the route shows without a valid viewing country too.
    if (game.GetHexMark(col, row) & HM_ROUTE)
        BlitCell(SH_EFFECTS, x, y, 8, 0);
}

void MapRenderer::PaintAnalysisShade(int x, int y, int col, int row)
{
    const int mode = game.view.analysisMapMode;
    if (mode == AMM_NONE || !game.aiMapAnalysis)
        return;
    const AnalysisShade shade = GetAnalysisShade(*game.aiMapAnalysis, mode, col, row);
    if (shade.Drawn())
        BlitCell(SH_ANALYSIS, x, y, shade.level, shade.family);
}

void MapRenderer::PaintHexMarks(int x, int y, int col, int row)
{
    const int mark = game.GetHexMark(col, row);
    // The three movement marks exclude each other, and the first that matches wins. The marks in
    // the table below are independent and may pile up on one hex, later entries on top.
    if (mark & HM_MOVE)
        BlitCell(SH_EFFECTS, x, y, 0, 0);
    else if (mark & HM_FAST_MOVE)
        BlitCell(SH_EFFECTS, x, y, 1, 0);
    else if (mark & HM_MOVE_INTERCEPTED)
        BlitCell(SH_EFFECTS, x, y, 6, 0);
    const struct {
        int bit;
        int cellCol;
        int cellRow;
    } marks[] = {
        {HM_TARGET, 2, 0}, {HM_TARGET_4, 3, 0}, {HM_TARGET_2, 1, 3},      {HM_TARGET_3, 0, 3},
        {HM_BLINK, 4, 0},  {HM_AUTO_ROUTE, 9, 0}, {HM_AUTO_LEG_END, 9, 1}, {HM_GROUP, 8, 0},
    };
    for (const auto& entry : marks) {
        if (mark & entry.bit)
            BlitCell(SH_EFFECTS, x, y, entry.cellCol, entry.cellRow);
    }
}

void MapRenderer::PaintBorders(int x, int y, int col, int row)
{
    if (!game.view.options.switches[MVS_BORDERS])
        return;
    const MapCellRecord* cell = game.GetCell(col, row);
    const OccupancyCell* occupancy = game.GetOccupancyCell(col, row);
    const int owner = cell->territoryOwner;
    // Owner 0 has no band, as its row would come out negative. The upper limit admits one owner
    // number beyond COUNTRY_COUNT.
    if (owner == 0 || owner > COUNTRY_COUNT + 1)
        return;
    for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        // Each direction has its own four-bit style. Owner 3 with style 2 uses row 4 * 2 + 2 = 10.
        const int style = GetPackedNibble(*cell, i);
        // A band holds four styles; a damaged style would reach into the next owner's band.
        if ((occupancy->borderMask >> i & 1) && style < 4)
            BlitCell(SH_BORDERS, x, y, i, 4 * (owner - 1) + style);
    }
}
