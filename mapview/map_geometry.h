// The map view's pixel <-> hex geometry: hex cells, view size, origin clamp, scroll bars and popups.
// Pure arithmetic, so the window and the tests share one definition of where a hex lies on screen.
#pragma once
#include "references.h"

// Hex cell size in pixels for a zoom setting; a zoom outside 0..2 (a damaged setting) draws at 32.
int HexSizeForZoom(int zoom);

struct ViewPixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const ViewPixel&, const ViewPixel&) = default;
};

struct ViewExtent {
    int cols = 0;
    int rows = 0;
    friend bool operator==(const ViewExtent&, const ViewExtent&) = default;
};

// One view of the map: hex size d, origin (c0, r0) and the client area's width and height.
// All divisions truncate toward zero; rows lie 3d/4 apart and odd rows are shifted right by d/2.
struct MapViewGeometry {
    int d = 32;
    int c0 = 0;
    int r0 = 0;
    int width = 0;
    int height = 0;

    // Top-left corner of the hex's d x d cell; the shift follows the parity of the absolute row.
    ViewPixel HexToPoint(int col, int row) const;
    // The hex under a client pixel (x, y >= 0). The result may lie off the map: a point in the half
    // hex at the left edge of an odd row gives column c0 - 1. Callers test it against the map.
    HexPoint HexFromPoint(int x, int y) const;
    // Whole hexes that fit in the client area.
    ViewExtent GetViewSize() const;
    bool IsHexInView(int col, int row) const;
};

// Keeps the origin inside a map of mapCols x mapRows for a view of view.cols x view.rows hexes:
// a map smaller than the view in a direction is centred (negative origin), else the origin stays
// between 0 and map - view.
HexPoint ClampViewOrigin(HexPoint origin, ViewExtent view, int mapCols, int mapRows);

// The origin that puts (col, row) in the middle of the view, before clamping.
HexPoint CenteredViewOrigin(int col, int row, ViewExtent view);

// Range, page and position of one scroll bar (set with the disable-no-scroll option).
struct ScrollBarParameters {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    friend bool operator==(const ScrollBarParameters&, const ScrollBarParameters&) = default;
};

// A map smaller than the view gets the disabled form: position 0, maximum 1, page 2.
ScrollBarParameters ScrollBarFor(int mapCount, int viewCount, int origin);

// Popup widths beside a hex: the unit command window and the small list popups.
inline constexpr int COMMAND_WINDOW_WIDTH = 152;
inline constexpr int SIDE_POPUP_WIDTH = 96;

// x of a popup popupWidth wide beside a hex whose cell starts at hexX (client or screen pixels),
// hexScreenX being the same point on the screen: right of the cell, or left of the hex's own x when
// it would pass the work area's right edge.
int PopupXBesideHex(int hexX, int hexScreenX, int d, int popupWidth, int workAreaWidth);
