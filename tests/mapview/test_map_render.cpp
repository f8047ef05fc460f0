// The map renderer on a recording blitter: the blits of one hex's painter chain for a table of hex
// situations, and the render of a scrolled view that reuses the kept pixels.
#include "ai_map_analysis.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "map_render.h"
#include "map_sheets.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

// Blits as text: "sheet:col,row" for a whole d x d cell at the hex, else the rectangle and the place;
// "~" marks an unkeyed blit.
class RecordingBlitter : public MapBlitter {
public:
    explicit RecordingBlitter(int d) : d(d) {}

    // Keeps the raw numbers in blits and a readable line in log. With d 32, a source of
    // (96,0,128,32) drawn at the hex from sheet 0 becomes "0:3,0".
    void Blit(int sheet, int x, int y, const RECT& source, bool keyed) override
    {
        blits.push_back({sheet, x, y, source, keyed});
        std::string text = std::to_string(sheet) + ":";
        // The short form needs a whole cell, aligned to the cell grid and placed exactly at the
        // hex. Anything else is written as its rectangle with the offset from the hex, as in
        // "26:(4,0,8,4)@24,16".
        if (source.right - source.left == d && source.bottom - source.top == d && source.left % d == 0 &&
            source.top % d == 0 && x == hexX && y == hexY)
            text += std::to_string(source.left / d) + "," + std::to_string(source.top / d);
        else
            text += "(" + std::to_string(source.left) + "," + std::to_string(source.top) + "," +
                    std::to_string(source.right) + "," + std::to_string(source.bottom) + ")@" +
                    std::to_string(x - hexX) + "," + std::to_string(y - hexY);
        log.push_back(keyed ? text : "~" + text);
    }
    // Only the two sheet numbers are logged, so a wrong position or rectangle in a composition
    // would not show in these tests.
    void SheetToSheet(int target, int, int, int sheet, const RECT&, bool) override
    {
        log.push_back("compose " + std::to_string(sheet) + ">" + std::to_string(target));
    }
    void CopyToSheet(int sheet, int x, int y, const RECT& back) override
    {
        log.push_back("copy (" + std::to_string(back.left) + "," + std::to_string(back.top) + "," +
                      std::to_string(back.right) + "," + std::to_string(back.bottom) + ")>" + std::to_string(sheet) +
                      "@" + std::to_string(x) + "," + std::to_string(y));
    }
    void AddScratchSheet(int sheet, int width, int height) override
    {
        log.push_back("add " + std::to_string(sheet) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void RemoveSheet(int sheet) override { log.push_back("remove " + std::to_string(sheet)); }
    // Text goes to its own lists, which keeps the expected blit logs free of labels. The left edge
    // is kept to check centring and the outline's offsets.
    void Text(const RECT& box, const std::string& text, COLORREF, int, bool) override
    {
        texts.push_back(text);
        textLefts.push_back(box.left);
    }

    struct Record {
        int sheet;
        int x;
        int y;
        RECT source;
        bool keyed;
    };
    int d;
    // Origin for the offsets in log. DrawOne sets it to the hex's pixel; where it stays 0,0 the
    // offsets are plain client coordinates.
    int hexX = 0;
    int hexY = 0;
    std::vector<std::string> log;
    std::vector<Record> blits;
    std::vector<std::string> texts;
    std::vector<LONG> textLefts;
};

constexpr int HEX_COL = 3;
constexpr int HEX_ROW = 4;

// Fixture for the renderer tests. Its constructor turns optional drawing off so that a bare hex
// gives one ground blit, and each test switches on just what it examines.
class MapRenderTest : public ::testing::Test {
protected:
    MapRenderTest()
    {
        VRHCGame& game = fixture.game;
        // The renderer reads these grids: hexBitGrid says which hexes need painting, the other two
        // hold the jamming and interception marks set by some cases.
        game.hexBitGrid = std::make_unique<HexBitGrid>(FIXTURE_WIDTH, FIXTURE_HEIGHT);
        game.ecmGrid = std::make_unique<VRHCEcmGrid>(FIXTURE_WIDTH, FIXTURE_HEIGHT);
        game.interceptGrid = std::make_unique<VRHCInterceptGrid>(game, FIXTURE_WIDTH, FIXTURE_HEIGHT);
        game.settings.showUnitIcon = 0;
        game.settings.mapOnTroopNum = 0;
        game.settings.mapOnLabel = 0;
        game.settings.mapOnWinLabel = 0;
        game.view.options.layerMasks[MVL_SIGHT] = game.view.options.layerMasks[MVL_TROOPS] = 0xFF;
        game.view.options.smallMasks[MVO_JAMMING] = game.view.options.smallMasks[MVO_INTERCEPTION] = 0;
        game.view.options.switches[MVS_HEX_FRAME] = 0;
        game.view.options.switches[MVS_BORDERS] = 0;
        game.turn.state.viewpointCountry = 0;
        game.catalogue.specialTerrainIndices[9] = FT_SEA;   // no territory colour on the sea
        game.command.actingCountry = game.command.actingSlot = -1;
        // Rules 3, 31 and 38 are switched back on by the fog, interception and supply cases; off,
        // they keep those blits out of the other expected lists.
        fixture.SetRule(3, 0);
        fixture.SetRule(31, 0);
        fixture.SetRule(38, 0);
    }

    // Plain empty ground everywhere, each hex with its own terrain picture column, so that a painted
    // hex is known by its picture.
    void NumberEveryHex()
    {
        VRHCGame& game = fixture.game;
        game.map.buildings.clear();
        game.map.bridges.clear();
        for (int row = 0; row < FIXTURE_HEIGHT; ++row) {
            for (int col = 0; col < FIXTURE_WIDTH; ++col) {
                MapCellRecord& cell = fixture.Cell(col, row);
                cell = MapCellRecord{};
                // The picture number encodes the hex, so the scroll tests recover it from a
                // terrain blit: v % FIXTURE_WIDTH is the column and v / FIXTURE_WIDTH the row.
                cell.variant = static_cast<uint16_t>(col + row * FIXTURE_WIDTH);
                *game.GetOccupancyCell(col, row) = OccupancyCell{};
            }
        }
    }

    // The hex and its neighbours as plain, empty, ownerless ground.
    void ClearAround(int col, int row)
    {
        VRHCGame& game = fixture.game;
        // The neighbours are cleared too, because join masks and supply links depend on what lies
        // next to the hex.
        std::vector<HexPoint> hexes{{col, row}};
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction)
            hexes.push_back(game.GetNeighbourHex(col, row, direction));
        for (HexPoint hex : hexes) {
            // A direction that leads off the map yields no hex, and there is no cell to reset.
            if (hex.IsNone())
                continue;
            MapCellRecord& cell = fixture.Cell(hex.col, hex.row);
            cell = MapCellRecord{};
            cell.terrainId = FT_PLAINS;
            *game.GetOccupancyCell(hex.col, hex.row) = OccupancyCell{};
            // Marks are kept in the map's own array, apart from the cell record, so resetting the
            // cell does not remove them.
            game.map.marks[static_cast<size_t>(hex.col + hex.row * FIXTURE_WIDTH)] = 0;
        }
    }

    // Paints the test hex alone and returns the blit log in painting order. The 2000 x 2000 view
    // is large enough that nothing at this hex is cut at the client edges.
    std::vector<std::string> DrawOne(int d, bool night = false)
    {
        RecordingBlitter blitter(d);
        const MapViewGeometry view{d, 0, 0, 2000, 2000};
        const ViewPixel at = view.HexToPoint(HEX_COL, HEX_ROW);
        blitter.hexX = at.x;
        blitter.hexY = at.y;
        // DrawHex skips a hex whose bit is clear, so the bit is set before each drawing; otherwise
        // a second DrawOne could return an empty log.
        fixture.game.hexBitGrid->Set(HEX_COL, HEX_ROW);
        MapRenderer(fixture.game, blitter, view, night).DrawHex(at.x, at.y, HEX_COL, HEX_ROW);
        return blitter.log;
    }

    FixtureGame fixture;
};

using Blits = std::vector<std::string>;

} // namespace

// Compares the complete log of each situation, so an extra blit, a missing one or a change of
// order fails the case. The order matters because later blits cover earlier ones.
TEST_F(MapRenderTest, PainterChainBlitsForHexSituations)
{
    struct Case {
        const char* what;
        int d;
        bool night;
        // Runs on a cleared hex with the default options; whatever it changes outside the cleared
        // cells must be undone at the end of the loop below.
        std::function<void(FixtureGame&)> setUp;
        Blits expected;
    };
    // Expected entries follow from the set values. A coast mask of 0x21 has bits 0 and 5 set,
    // giving shore columns 0 and 5 of sheet 11; a territoryOwner of 2, which stands for country 1,
    // gives column 2 of sheet 10.
    const Case cases[] = {
        {"plain ground", 32, false, [](FixtureGame& f) { f.Cell(HEX_COL, HEX_ROW).variant = 3; }, {"0:3,0"}},
        {"plain ground with the hex frame", 32, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).variant = 3;
             // The frame is part of the terrain picture: the blit count stays at one and the
             // source moves from row 0 to row 1.
             f.game.view.options.switches[MVS_HEX_FRAME] = 1;
         },
         {"0:3,1"}},
        {"temporary bridge: the ground and its overlay kept by the record, then the bridge", 32, false,
         [](FixtureGame& f) {
             MapCellRecord& cell = f.Cell(HEX_COL, HEX_ROW);
             cell.terrainId = FT_BRIDGE;
             cell.variant = 2;
             // The record carries the covered ground: picture 4 gives "0:4,0", and overlay 0x42 is
             // kind 1 in the upper bits with picture 2 in the lower six, giving "10:2,2". The
             // cell's own variant 2 then selects the bridge column.
             f.game.map.bridges.push_back(BridgeRecord{HEX_COL, HEX_ROW, 10, {FT_PLAINS, 4, 0x42}});
         },
         {"0:4,0", "10:2,2", "3:2,0"}},
        {"bridge with a building of country 1, destroyed", 32, false,
         [](FixtureGame& f) {
             f.Terrain(FT_BRIDGE_BUILDING).picture = 11;
             // With launchDelay 0 the column in sheet 2 comes from the cell's variant, here 5
             // above the link base. Owner 2 is country 1, and a destroyed building of that country
             // uses row 11; the city of country 0 below uses row 10.
             f.Cell(HEX_COL, HEX_ROW).variant = FIXTURE_LINK_BASE + 5;
             BuildingRecord& bridge = f.AddBuilding(FT_BRIDGE_BUILDING, 2, HEX_COL, HEX_ROW);
             bridge.destroyed = 1;
             bridge.launchDelay = 0;
         },
         {"1:11,11", "2:5,11", "14:5,0"}},
        {"a building's link kind picks the bridge column", 32, false,
         [](FixtureGame& f) {
             f.Terrain(FT_BRIDGE_BUILDING).picture = 11;
             // A nonzero launchDelay takes the place of the cell's variant: 3 selects column 3 - 1
             // = 2. Owner 0 leaves both blits in row 0.
             f.AddBuilding(FT_BRIDGE_BUILDING, 0, HEX_COL, HEX_ROW).launchDelay = 3;
         },
         {"1:11,0", "2:2,0"}},
        {"destroyed city of country 0", 32, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).variant = 7;
             f.AddBuilding(FT_CITY, 1, HEX_COL, HEX_ROW).destroyed = 1;
         },
         {"1:7,10", "14:5,0"}},
        {"river overlay of kind 2", 32, false, [](FixtureGame& f) { f.Cell(HEX_COL, HEX_ROW).overlay = 2 << 6 | 5; },
         {"0:0,0", "10:5,3"}},
        {"river overlay fogged with the frame", 32, false,
         [](FixtureGame& f) {
             // Kind 7 with picture 5. Kinds 1 and 2 use rows 2 and 3, so kind 7 would be row 8 in
             // clear view; fog moves it five rows down to 13.
             f.Cell(HEX_COL, HEX_ROW).overlay = 7 << 6 | 5;
             f.game.view.options.switches[MVS_HEX_FRAME] = 1;
             f.SetRule(3, 1);
             // With rule 3 on, a viewpoint of 8 sees nothing here, so the ground comes from sheet
             // 4 instead of sheet 0.
             f.game.turn.state.viewpointCountry = 8;
         },
         {"4:0,1", "10:5,13"}},
        {"join masks at 48 pixels toward the same group", 48, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).terrainId = FT_FOREST;
             f.Cell(HEX_COL, HEX_ROW).variant = 10;
             // The neighbours get different pictures to show where the mask comes from: its column
             // is the neighbour's variant and its row the direction. West is direction 0 with 13,
             // giving "8:13,0"; east is direction 3 with 10, giving "8:10,3".
             const HexPoint west = f.game.GetNeighbourHex(HEX_COL, HEX_ROW, 0);
             f.Cell(west.col, west.row).terrainId = FT_MOUNTAIN;
             f.Cell(west.col, west.row).variant = 13;
             const HexPoint east = f.game.GetNeighbourHex(HEX_COL, HEX_ROW, 3);
             f.Cell(east.col, east.row).terrainId = FT_FOREST;
             f.Cell(east.col, east.row).variant = 10;
         },
         {"0:10,0", "8:13,0", "8:10,3"}},
        {"shore edges", 32, false, [](FixtureGame& f) { f.game.GetOccupancyCell(HEX_COL, HEX_ROW)->coastMask = 0x21; },
         {"0:0,0", "11:0,0", "11:5,0"}},
        {"territory of country 1", 32, false, [](FixtureGame& f) { f.Cell(HEX_COL, HEX_ROW).territoryOwner = 2; },
         {"0:0,0", "10:2,0"}},
        {"supply pattern with a pillbox at night, fogged", 32, true,
         [](FixtureGame& f) {
             f.SetRule(38, 1);
             f.game.settings.supplyLine = 1;
             f.SetRule(3, 1);
             f.game.turn.state.viewpointCountry = 8;
             f.Cell(HEX_COL, HEX_ROW).terrainId = 50;
             // The supply value is used directly as the column of sheet 15. The pillbox source
             // starts at x 48, which is no multiple of 32, so the log shows it as a rectangle
             // although it is a full cell.
             f.game.GetOccupancyCell(HEX_COL, HEX_ROW)->supplyLive = 6;
         },
         {"4:0,0", "15:6,0", "825:(48,192,80,224)@0,0"}},
        {"supply links toward a serving building", 32, false,
         [](FixtureGame& f) {
             f.SetRule(38, 1);
             f.game.settings.supplyLine = 1;
             const HexPoint east = f.game.GetNeighbourHex(HEX_COL, HEX_ROW, 3);
             // The building lies in direction 3 from the hex, and the link is drawn on the hex
             // itself with that direction as its column.
             f.AddBuilding(FT_CITY, 1, east.col, east.row).supplyFlags = BSF_VIEWER_LINE;
         },
         {"0:0,0", "16:3,0"}},
        {"known land mine", 32, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).mineKind = MINE_LAND;
             f.Cell(HEX_COL, HEX_ROW).mineKnownBy = 1;
         },
         {"0:0,0", "824:0,0"}},
        {"known sea mine", 32, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).mineKind = MINE_SEA;
             f.Cell(HEX_COL, HEX_ROW).mineKnownBy = 1;
         },
         {"0:0,0", "824:1,0"}},
        {"mine unknown to the viewer", 32, false,
         [](FixtureGame& f) {
             f.Cell(HEX_COL, HEX_ROW).mineKind = MINE_LAND;
             // The viewer is country 0: a value of 1 shows the mine to it, as in the two cases
             // above, while 2 does not.
             f.Cell(HEX_COL, HEX_ROW).mineKnownBy = 2;
         },
         {"0:0,0"}},
        {"jamming of another country and own interception", 32, false,
         [](FixtureGame& f) {
             f.game.view.options.smallMasks[MVO_JAMMING] = 4;
             f.game.view.options.smallMasks[MVO_INTERCEPTION] = 1;
             f.SetRule(31, 1);
             // Each set bit of the mask is one blit with the bit number as column: 0x3 gives
             // columns 0 and 1, and the interception's 0x4 gives column 2. Jamming is painted
             // before interception.
             f.game.ecmGrid->Mark(1, HEX_COL, HEX_ROW, true, 0x3, ZO_ENEMY);
             f.game.interceptGrid->Mark(0, HEX_COL, HEX_ROW, 3, true, 0x4, ZO_OWN);
         },
         {"0:0,0", "28:0,3", "28:1,3", "28:2,0"}},
        {"allied jamming only when allied is selected", 32, false,
         [](FixtureGame& f) {
             // Selection value 1 covers own jamming only, so a mark of an allied country leaves
             // just the ground.
             f.game.view.options.smallMasks[MVO_JAMMING] = 1;
             f.game.ecmGrid->Mark(2, HEX_COL, HEX_ROW, true, 0x8, ZO_ALLIED);
         },
         {"0:0,0"}},
        {"hex marks", 32, false,
         [](FixtureGame& f) {
             // Each of the four flags adds its own blit from sheet 14, so combined marks are
             // layered and none replaces another.
             f.game.map.marks[HEX_COL + HEX_ROW * FIXTURE_WIDTH] = HM_FAST_MOVE | HM_TARGET | HM_ROUTE | HM_BLINK;
         },
         {"0:0,0", "14:8,0", "14:1,0", "14:2,0", "14:4,0"}},
        {"border of country 1 toward the east, style 2", 32, false,
         [](FixtureGame& f) {
             f.game.view.options.switches[MVS_BORDERS] = 1;
             f.Cell(HEX_COL, HEX_ROW).territoryOwner = 2;
             // The style is stored per direction, here style 2 for direction 3. The border is
             // drawn for the direction set in borderMask, which also gives its column, 3.
             SetPackedNibble(f.Cell(HEX_COL, HEX_ROW), 3, 2);
             f.game.GetOccupancyCell(HEX_COL, HEX_ROW)->borderMask = 1 << 3;
         },
         {"0:0,0", "10:2,0", "823:3,6"}},
        {"a stack: the highest layer drawn, indicators for both", 32, false,
         [](FixtureGame& f) {
             // Icons are counted down the columns, 16 to each: 21 is column 21 / 16 = 1, row 21 %
             // 16 = 5. Only the fighter's icon is painted, while both troops get a 4 x 4
             // indicator.
             f.Weapon(FW_FIGHTER).typeIcon32 = 21;
             f.Weapon(FW_TANK).typeIcon32 = 2;
             f.PlaceTroop(0, 20, FW_TANK, HEX_COL, HEX_ROW);
             f.PlaceTroop(0, 21, FW_FIGHTER, HEX_COL, HEX_ROW);
         },
         {"0:0,0", "17:1,5", "26:(4,0,8,4)@24,16", "26:(12,0,16,4)@28,12"}},
        {"without stacking only layer 0's occupant, indicator by its weapon's layer", 32, false,
         [](FixtureGame& f) {
             f.SetRule(17, 0);
             f.Weapon(FW_TANK).typeIcon32 = 2;
             // Icon 2 of country 1 lies in row 2, four columns to the right of country 0's. The
             // indicator is the same as the tank's in the stack above.
             f.PlaceTroop(1, 20, FW_TANK, HEX_COL, HEX_ROW);
         },
         {"0:0,0", "17:4,2", "26:(12,0,16,4)@28,12"}},
        {"a troop in production shows through the mask with its turns", 32, false,
         [](FixtureGame& f) {
             f.Weapon(FW_TANK).typeIcon32 = 2;
             TroopRecord& tank = f.PlaceTroop(0, 20, FW_TANK, HEX_COL, HEX_ROW);
             // The icon and the mask are first composed on scratch sheet 25, which is then laid
             // over the ground as a single cell; drawing the mask straight onto the hex would
             // affect the ground too.
             tank.flags |= TF_IN_PRODUCTION;
             tank.productionTurns = 3;
         },
         {"0:0,0", "compose 17>25", "compose 24>25", "25:0,0", "27:(0,0,12,12)@0,11",
          "26:(12,0,16,4)@28,12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureGame& f = fixture;
        // Cases append buildings and bridges, so both lists are copied before setUp and put back
        // afterwards; a leftover entry would belong to a hex that the next case has cleared.
        const auto savedBuildings = f.game.map.buildings;
        const auto savedBridges = f.game.map.bridges;
        ClearAround(HEX_COL, HEX_ROW);
        const EnvironmentSettings savedSettings = f.game.settings;
        const MapViewOptions savedView = f.game.view.options;
        const RuleSetRecord savedRules = f.game.rules;
        c.setUp(f);
        // A non-fatal check, so that the restoring code below runs and the remaining cases are
        // tested after a mismatch.
        EXPECT_EQ(DrawOne(c.d, c.night), c.expected);
        f.game.settings = savedSettings;
        f.game.view.options = savedView;
        f.game.rules = savedRules;
        // Restored by hand because the viewpoint is part of the turn state, which the three saved
        // copies do not include. Weapon and terrain entries are not restored either, so a case
        // must set the icons and pictures it relies on.
        f.game.turn.state.viewpointCountry = 0;
        f.game.map.buildings = savedBuildings;
        f.game.map.bridges = savedBridges;
        // These are the slots and countries the cases place troops in; a case using another slot
        // has to be added here. The occupancy cells that refer to them are reset by the next
        // ClearAround.
        for (int slot : {20, 21})
            for (int country : {0, 1})
                if (TroopRecord* troop = f.game.GetTroop(country, slot))
                    *troop = TroopRecord{};
        f.game.ecmGrid->Clear();
        f.game.interceptGrid->Clear();
    }
}

// The analysis shade lies over the ground and the area outlines and under the troops: its cell is the
// level's column in the family's row of the shade sheet; mode 0 draws nothing over the ground.
TEST_F(MapRenderTest, TheAnalysisShadeLiesBetweenTheGroundAndTheTroops)
{
    VRHCGame& game = fixture.game;
    ClearAround(HEX_COL, HEX_ROW);
    game.visibilityGrid = std::make_unique<VRHCVisibilityGrid>(game, FIXTURE_WIDTH, FIXTURE_HEIGHT);
    game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
    game.aiMapAnalysis->Update(game, 0);
    // Set after Update, so that the tested reading is this known 40 and not whatever the
    // measurement found.
    game.aiMapAnalysis->SetLayerStrength(SK_OTHERS, 0, 0, 3, 40);   // the hex's block, on the ground
    fixture.Weapon(FW_TANK).typeIcon32 = 2;
    fixture.PlaceTroop(0, 20, FW_TANK, HEX_COL, HEX_ROW);
    const Blits plain = DrawOne(32);
    // The 3 picks the layer whose strength was set above.
    game.view.analysisMapMode = 20 + 3;
    const Blits shaded = DrawOne(32);
    game.view.analysisMapMode = 0;
    // Guarantees that the insertion at index 1 below is valid and that something is painted after
    // the ground.
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "29:10,4"), 0);
    Blits expected = plain;
    // The shade must be the one difference: directly after the ground blit, with the other blits
    // unchanged and in the same order.
    expected.insert(expected.begin() + 1, "29:10,4");
    EXPECT_EQ(shaded, expected);
}

// The dirty bit governs hexes on the map only. Column -1 has no bit, yet it is painted with the
// background tile.
TEST_F(MapRenderTest, ACleanHexIsNotPaintedAndAnOffMapHexGetsTheTile)
{
    RecordingBlitter blitter(32);
    const MapViewGeometry view{32, 0, 0, 2000, 2000};
    fixture.game.hexBitGrid->Clear(HEX_COL, HEX_ROW);
    MapRenderer renderer(fixture.game, blitter, view, false);
    renderer.DrawHex(0, 0, HEX_COL, HEX_ROW);
    EXPECT_TRUE(blitter.log.empty());
    renderer.DrawHex(0, 0, -1, 3);
    EXPECT_EQ(blitter.log, (Blits{"14:8,2"}));
}

TEST_F(MapRenderTest, BlitsAreCutToTheClientArea)
{
    RecordingBlitter blitter(32);
    const MapViewGeometry view{32, 0, 0, 100, 50};
    MapRenderer renderer(fixture.game, blitter, view, false);
    // Cell 2,0 has its source at x 64 to 96. Ten pixels hang over on the left, so the source
    // starts at 74 and the blit at x 0; of the rows from y 40, just 10 fit above 50.
    renderer.BlitCell(SH_TERRAIN, -10, 40, 2, 0);
    // From x 90 only 10 columns fit before 100, so the source ends at 74; five rows lie above the
    // client, so it starts at 5.
    renderer.BlitCell(SH_TERRAIN, 90, -5, 2, 0);
    renderer.BlitCell(SH_TERRAIN, 100, 0, 2, 0);   // wholly outside: nothing
    renderer.BlitCell(SH_SAVE_ONE, 0, 0, 0, 0);    // the scratch copies go without key
    ASSERT_EQ(blitter.blits.size(), 3u);
    EXPECT_EQ(blitter.blits[0].x, 0);
    EXPECT_EQ(blitter.blits[0].source.left, 74);
    EXPECT_EQ(blitter.blits[0].source.bottom, 10);
    EXPECT_EQ(blitter.blits[1].source.top, 5);
    EXPECT_EQ(blitter.blits[1].source.right, 74);
    EXPECT_FALSE(blitter.blits[2].keyed);
}

// One column right at 32 pixels: the kept area moves by one copy, and only the new column, the hexes
// half visible before and the rows cut at the edges are painted.
TEST_F(MapRenderTest, ScrollingOneColumnReusesTheKeptPixels)
{
    VRHCGame& game = fixture.game;
    NumberEveryHex();
    // Ten whole hexes and half of the next, 336 pixels wide. Rows are 24 pixels apart, so row 7
    // starts at 168 and shows 8 of its pixels at height 176.
    const int W = 10 * 32 + 16;
    const int H = 7 * 24 + 8;
    LastRender last;
    // The first render needs every hex marked to fill the view; it also records in last the origin
    // and size that the scrolled render compares with.
    game.hexBitGrid->SetAll();
    RecordingBlitter first(32);
    EXPECT_TRUE(MapRenderer(game, first, MapViewGeometry{32, 0, 0, W, H}, false).RenderView(last));
    EXPECT_EQ(last.c0, 0);
    EXPECT_EQ(last.d, 32);

    RecordingBlitter scrolled(32);
    EXPECT_TRUE(MapRenderer(game, scrolled, MapViewGeometry{32, 1, 0, W, H}, false).RenderView(last));
    // Moving right by one hex keeps 336 - 32 = 304 columns. They go through scratch sheet 30,
    // since source and target overlap, and return without key so that pixels of the key colour are
    // copied as well.
    ASSERT_GE(scrolled.log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scrolled.log.begin(), scrolled.log.begin() + 4),
              (Blits{"add 30 304x176", "copy (32,0,336,176)>30@0,0", "~30:(0,0,304,176)@0,0", "remove 30"}));
    std::set<std::pair<int, int>> painted;
    int offMapTiles = 0;
    for (const auto& blit : scrolled.blits) {
        // Terrain blits are turned back into hexes through the picture number; the set ignores a
        // hex painted twice.
        if (blit.sheet == SH_TERRAIN) {
            const int v = blit.source.left / 32;
            painted.insert({v % FIXTURE_WIDTH, v / FIXTURE_WIDTH});
        } else if (blit.sheet == SH_EFFECTS) {
            ++offMapTiles;
        }
    }
    // Odd rows lie half a hex further right: their column 11 starts at the client's right edge.
    std::set<std::pair<int, int>> expected;
    for (int col = 0; col <= 10; ++col)
        expected.insert({col, 7});   // the row cut at the bottom
    // In even rows column 10 was cut at x 320 before the scroll and column 11 now appears there.
    // In odd rows column 10 used to start at 336, outside the client, and now starts at 304.
    for (int row = 0; row <= 6; ++row) {
        expected.insert({10, row});  // half visible before
        if (row % 2 == 0)
            expected.insert({11, row});  // the new column
    }
    EXPECT_EQ(painted, expected);
    // Row -1 is odd and so shifted by 16: its tiles start at x -16 and run to 304 in steps of 32,
    // which makes 11.
    EXPECT_EQ(offMapTiles, 11);      // the row above the map
    // Rendering again at the same origin copies nothing and paints only what is still cut.
    RecordingBlitter again(32);
    EXPECT_FALSE(MapRenderer(game, again, MapViewGeometry{32, 1, 0, W, H}, false).RenderView(last));
    // The scratch sheet's removal stands for a copy, so none in the log means that no pixels were
    // moved.
    EXPECT_EQ(std::count(again.log.begin(), again.log.end(), "remove 30"), 0);
}

// What scrolls in or is uncovered by a wider view is painted though nothing marked it before: the
// render marks it, and no hex beyond the view is touched.
TEST_F(MapRenderTest, HexesThatComeIntoViewArePaintedWithoutMarks)
{
    VRHCGame& game = fixture.game;
    NumberEveryHex();
    const int W = 10 * 32 + 16;
    const int H = 7 * 24 + 8;
    struct Case { const char* name; MapViewGeometry next; std::set<std::pair<int, int>> expected; };
    // Both cases bring in column 11 in even rows only: at x 320 after the scroll, at x 352 in the
    // view widened to 368. In odd rows it starts exactly at the right edge and stays outside.
    const Case cases[] = {
        {"one column scrolled in", {32, 1, 0, W, H}, {{11, 0}, {11, 2}, {11, 4}, {11, 6}}},
        {"a wider view", {32, 0, 0, W + 32, H}, {{11, 0}, {11, 2}, {11, 4}, {11, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that the second does not reuse pixels remembered from
        // the first.
        LastRender last;
        game.hexBitGrid->SetAll();
        RecordingBlitter first(32);
        MapRenderer(game, first, MapViewGeometry{32, 0, 0, W, H}, false).RenderView(last);
        // Beyond the painted range (columns -1..10, rows -1..7) nothing is marked now.
        for (int row = 0; row < FIXTURE_HEIGHT; ++row)
            for (int col = 0; col < FIXTURE_WIDTH; ++col)
                if (col > 10 || row > 7)
                    game.hexBitGrid->Clear(col, row);
        RecordingBlitter next(32);
        MapRenderer(game, next, c.next, false).RenderView(last);
        std::set<std::pair<int, int>> painted;
        for (const auto& blit : next.blits)
            if (blit.sheet == SH_TERRAIN) {
                const int v = blit.source.left / 32;
                painted.insert({v % FIXTURE_WIDTH, v / FIXTURE_WIDTH});
            }
        // Only the newly visible hexes are required; hexes cut at the edges may be painted again
        // as well.
        for (const auto& hex : c.expected)
            EXPECT_EQ(painted.count(hex), 1u) << hex.first << "," << hex.second;
        // Beyond the painted range nothing was marked.
        for (int row = 0; row < FIXTURE_HEIGHT; ++row)
            EXPECT_FALSE(game.hexBitGrid->Test(FIXTURE_WIDTH - 1, row)) << row;
    }
}

// A place name is centred on its hex but starts at the map's left edge when it would pass it; a troop
// with a victory condition gets its name between stars in its side's colour, over a white layer.
TEST_F(MapRenderTest, LabelsKeepInsideTheMapAndMarkVictoryTroops)
{
    VRHCGame& game = fixture.game;
    game.settings.mapOnLabel = 1;
    game.settings.mapOnLabelSize = 0;
    game.settings.mapOnWinLabel = 1;
    PlaceNameRecord place{};
    strcpy(place.name, "渡し場");   // six bytes: 42 pixels at the 14-pixel size
    const int index = game.AddPlaceName(place);
    ASSERT_GE(index, 0);
    const MapViewGeometry view{32, 0, 0, 2000, 2000};
    struct Case {
        int col;
        std::vector<LONG> lefts;
    };
    // A 42-pixel name is centred at the hex's middle less 21. In column 5 that is 160 + 16 - 21 =
    // 155; in column 0 it is -5, which is moved to 0. The outline is drawn first at +1 and -1,
    // then the name at its own place.
    for (const Case& c : {Case{0, {1, -1, 0}}, Case{5, {156, 154, 155}}}) {
        ClearAround(c.col, 2);
        // Stored one higher than the index, because the cleared value 0 has to mean that the hex
        // has no name.
        game.GetOccupancyCell(c.col, 2)->placeName = static_cast<uint16_t>(index + 1);
        RecordingBlitter blitter(32);
        const ViewPixel at = view.HexToPoint(c.col, 2);
        MapRenderer renderer(game, blitter, view, false);
        renderer.DrawLabels(at.x, at.y, c.col, 2, 1);   // a plain place name belongs to pass 0
        EXPECT_TRUE(blitter.texts.empty());
        renderer.DrawLabels(at.x, at.y, c.col, 2, 0);
        EXPECT_EQ(blitter.texts, (std::vector<std::string>(3, "渡し場")));
        EXPECT_EQ(blitter.textLefts, c.lefts) << "column " << c.col;
    }

    ClearAround(HEX_COL, HEX_ROW);
    TroopRecord& tank = fixture.PlaceTroop(0, 20, FW_TANK, HEX_COL, HEX_ROW);
    strcpy(tank.name, "T");
    tank.conditionFlags = 1;
    RecordingBlitter blitter(32);
    const ViewPixel at = view.HexToPoint(HEX_COL, HEX_ROW);
    MapRenderer(game, blitter, view, false).DrawLabels(at.x, at.y, HEX_COL, HEX_ROW, 2);
    // The wide spaces take the place of the stars, so each layer has the same length and the
    // letters coincide. The stars are drawn in the third layer, and the last one repaints the name
    // between them.
    EXPECT_EQ(blitter.texts, (std::vector<std::string>{"　T　", "　T　", "★T★", "　T　"}));
    tank = TroopRecord{};
}

// Troops and terrain have separate switches, and either one is enough. Each row of the table
// changes one condition, so a failing row points to the check that broke.
TEST_F(MapRenderTest, QuickInformationNeedsASeenTroopOrTerrainOtherThanZero)
{
    VRHCGame& game = fixture.game;
    ClearAround(HEX_COL, HEX_ROW);
    // The neighbour has both a forest and a tank, while the test hex keeps terrain 0 and no troop.
    // The row with viewer 8 therefore also shows that the forest does not count while only troops
    // are switched on.
    fixture.Cell(HEX_COL + 1, HEX_ROW).terrainId = FT_FOREST;
    fixture.PlaceTroop(0, 20, FW_TANK, HEX_COL + 1, HEX_ROW);
    struct Case {
        bool troops, land;
        int viewer, col;
        bool expected;
    };
    const Case cases[] = {
        {true, false, 0, HEX_COL + 1, true},    // a troop the viewer sees
        {true, false, 0, HEX_COL, false},       // troops only, none here
        {true, false, 8, HEX_COL + 1, false},   // nobody views
        {false, true, 0, HEX_COL, false},       // terrain 0
        {false, true, 0, HEX_COL + 1, true},
        {true, true, 0, -1, false},             // off the map
    };
    for (const Case& c : cases) {
        game.settings.showQuickTroop = c.troops;
        game.settings.showQuickLand = c.land;
        game.turn.state.viewpointCountry = static_cast<int8_t>(c.viewer);
        EXPECT_EQ(HasQuickInfoAt(game, c.col, HEX_ROW), c.expected)
            << c.troops << c.land << " viewer " << c.viewer << " column " << c.col;
    }
    *game.GetTroop(0, 20) = TroopRecord{};
}
