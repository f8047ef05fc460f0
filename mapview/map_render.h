// Filling the map's back buffer: the whole view with scroll reuse, one hex with its painter chain, the
// troop icons and the three label passes. Everything is drawn through a MapBlitter, so the drawing
// runs on DirectDraw sheets in the window and on a recording blitter in the tests.
#pragma once
#include "map_geometry.h"
#include <windows.h>
#include <string>

class VRHCGame;
struct MapCellRecord;

class MapBlitter {
public:
    virtual ~MapBlitter() = default;
    // Draws a part of a sheet at (x, y) of the back buffer; keyed leaves the sheet's key colour out.
    virtual void Blit(int sheet, int x, int y, const RECT& source, bool keyed) = 0;
    // Draws a part of one sheet into another at (x, y).
    virtual void SheetToSheet(int target, int x, int y, int sheet, const RECT& source, bool keyed) = 0;
    // Copies a rectangle of the back buffer into a sheet at (x, y).
    virtual void CopyToSheet(int sheet, int x, int y, const RECT& back) = 0;
    virtual void AddScratchSheet(int sheet, int width, int height) = 0;
    virtual void RemoveSheet(int sheet) = 0;
    // Text on the back buffer in a game font of that pixel height (regular weight), transparent, from
    // the box's top-left corner or centred in it; between BeginText and EndText, which nest.
    virtual void BeginText() {}
    virtual void EndText() {}
    virtual void Text(const RECT& box, const std::string& text, COLORREF colour, int fontHeight, bool centred) = 0;
};

// The last full render: origin and hex size, -1 when there is none.
struct LastRender {
    int c0 = -1;
    int r0 = -1;
    int d = -1;
    int cols = 0;   // the painted range: columns c0 - 1 .. c0 + cols - 2, rows likewise
    int rows = 0;
    bool Exists() const { return d != -1; }
};

class MapRenderer {
public:
    MapRenderer(VRHCGame& game, MapBlitter& blitter, const MapViewGeometry& view, bool nightSheets)
        : game(game), blitter(blitter), view(view), night(nightSheets)
    {
    }

    // The whole view; true when the origin or hex size differs from the last render (the caller then
    // has the information panel redrawn).
    bool RenderView(LastRender& last);
    // One hex and the labels of its row.
    void RenderHex(int col, int row);
    // The painter chain of one dirty hex whose cell starts at (x, y).
    void DrawHex(int x, int y, int col, int row);
    void DrawTroop(int x, int y, int code, int slot, bool fromUnitsPainter);
    void DrawLabels(int x, int y, int col, int row, int pass);
    void DrawLabelText(int x, int y, int col, const char* text, int type, int size, int colourIndex);

    // Clips the source to the client area and blits it (the scratch copies without key).
    void BlitSheet(int sheet, int x, int y, RECT source);
    void BlitCell(int sheet, int x, int y, int cellCol, int cellRow);
    bool IsFogged(int col, int row) const;

private:
    int HexFrameRow() const;   // f / d
    void PaintTerrain(int x, int y, int col, int row, bool fogged);
    void PaintOverlayPattern(int x, int y, int overlay, bool fogged);
    void PaintTerritoryAndSupply(int x, int y, int col, int row, bool fogged);
    void PaintBuildingMarks(int x, int y, int col, int row, bool fogged);
    void PaintMines(int x, int y, int col, int row);
    void PaintAreaOutlines(int x, int y, int col, int row);
    void PaintAnalysisShade(int x, int y, int col, int row);
    void PaintUnits(int x, int y, int col, int row, bool fogged);
    void PaintHexMarks(int x, int y, int col, int row);
    void PaintBorders(int x, int y, int col, int row);
    void PaintBridgeCell(int x, int y, int col, int row, bool fogged);
    void PaintLayerIndicators(int x, int y, int mask);
    void PaintDigitPiece(int x, int y, int pieceLeft);
    bool CountsAsVisible(int code, int slot) const;
    void PaintTroopIcon(int x, int y, int code, int slot, bool fromUnitsPainter);
    void PaintTroopMarks(int x, int y, int code, int slot, bool fromUnitsPainter);
    void DrawShadowed(int left, int top, const std::string& text, COLORREF colour, int size);

    VRHCGame& game;
    MapBlitter& blitter;
    MapViewGeometry view;
    bool night;
};

// Whether hovering over the hex shows quick information: with troops only, a troop the viewing country
// sees there; otherwise any terrain but id 0. False off the map.
bool HasQuickInfoAt(const VRHCGame& game, int col, int row);

// The join group of a terrain id at the largest size: 1 land, 2 the second group, 0 none.
int TerrainJoinGroup(int terrainId);
