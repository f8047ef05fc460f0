// The per-hex grids of the game in play: sight, interception and jamming per country, and redraw bits.
#pragma once
#include <cstdint>
#include <vector>

class VRHCGame;

// Every grid is sized to the map it was made for and indexed col + row × width; hexes off that map
// are ignored by the setters and read as empty (HexBitGrid: as set) by the tests.
class VRHCHexGridShape {
public:
    VRHCHexGridShape(int width, int height);
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsOnMap(int col, int row) const { return col >= 0 && row >= 0 && col < width && row < height; }
    int GetHexCount() const { return width * height; }

protected:
    int Index(int col, int row) const { return col + row * width; }

    int32_t width;
    int32_t height;
};

// Which countries see each hex, per altitude layer; without rule option 4 every layer argument is 0.
class VRHCVisibilityGrid : public VRHCHexGridShape {
public:
    static constexpr int LAYERS = 6;

    VRHCVisibilityGrid(const VRHCGame& game, int width, int height);

    void SetVisible(int country, int col, int row, int layer);
    void SetLayerAll(int layer);
    void ClearLayer(int layer);
    void KeepOnlyCountry(int country);
    void ClearNonAllied(int country);
    bool IsVisibleToSide(int country, int col, int row, int layer) const;
    bool IsVisibleOnLayers(int country, int col, int row, int layerMask) const;
    bool TestBit(int bit, int col, int row, int layer) const;   // the raw bit, layer not folded

private:
    int FoldLayer(int layer) const;   // -1 for a layer outside 0..5

    const VRHCGame& game;
    std::vector<uint16_t> layers[LAYERS];
};

// Outline arrays of the interception and jamming overlays.
enum ZoneOutline { ZO_OWN = 0, ZO_ALLIED = 1, ZO_ENEMY = 2, ZO_COUNT = 3 };

// Which countries intercept at each hex, per target layer (0..5) and missile class (6, 7).
class VRHCInterceptGrid : public VRHCHexGridShape {
public:
    static constexpr int ZONES = 8;

    VRHCInterceptGrid(const VRHCGame& game, int width, int height);

    void Mark(int country, int col, int row, int index, bool withDisplay, int32_t outlineBits, int outline);
    void Clear();
    bool IsEnemyZone(int country, int col, int row, int index) const;
    uint8_t GetZoneMask(int col, int row, int index) const;
    uint8_t GetDisplayMask(int col, int row) const;
    int32_t GetOutline(int col, int row, int outline) const;

private:
    const VRHCGame& game;
    std::vector<uint8_t> zones[ZONES];
    std::vector<uint8_t> displays[ZONES];
    std::vector<int32_t> outlines[ZO_COUNT];
};

// Which countries' jamming covers each hex.
class VRHCEcmGrid : public VRHCHexGridShape {
public:
    VRHCEcmGrid(int width, int height);

    void Mark(int country, int col, int row, bool withDisplay, int32_t outlineBits, int outline);
    void Clear();
    bool IsCovered(int country, int col, int row) const;
    uint8_t GetDisplayMask(int col, int row) const;
    int32_t GetOutline(int col, int row, int outline) const;

private:
    std::vector<uint8_t> zone;
    std::vector<uint8_t> display;
    std::vector<int32_t> outlines[ZO_COUNT];
};

// One bit per hex: the hexes the map window still has to redraw.
class HexBitGrid : public VRHCHexGridShape {
public:
    HexBitGrid(int width, int height);

    void Set(int col, int row);
    void Clear(int col, int row);
    bool Test(int col, int row) const;
    void SetAll();

private:
    std::vector<uint8_t> bits;
};
