// VRHCMapThumbnail and VRHCMapBuildingSummary: the owner-drawn preview controls of the file dialogs
// and the set-up dialogs. Each renders once into an off-screen bitmap; WM_DRAWITEM only copies it.
#pragma once
#include "control.h"
#include <cstdint>

class VRHCGame;
struct MapHeaderRecord;

// The base of both: a disabled owner-drawn button over an off-screen picture of its source.
class VRHCMapPreviewControl : public qfCControl {
public:
    VRHCMapPreviewControl(qfCWindow* parent, int id, int x, int y, int width, int height, int imageHeight,
                          VRHCGame& game);
    ~VRHCMapPreviewControl() override;

    // Source: the running game, or a header and 22-byte cells that the caller owns.
    void SetGameSource();
    void SetPreviewSource(const MapHeaderRecord* header, const uint8_t* cells);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    HBITMAP GetImage() const { return image; }

protected:
    VRHCGame& game;
    HBITMAP image = nullptr;
    int imageWidth;
    int imageHeight;
    bool fromGame = false;
    const MapHeaderRecord* header = nullptr;
    const uint8_t* cells = nullptr;
};

class VRHCMapThumbnail : public VRHCMapPreviewControl {
public:
    VRHCMapThumbnail(qfCWindow* parent, int id, int x, int y, VRHCGame& game);

    void SetMode(int buildings) { mode = buildings; }
    void SetHasData(bool value) { hasData = value; }
    void Paint();
    void Clear();
    void Refresh();   // repaint and invalidate

private:
    void DrawBlock(HDC target, HDC strips, int x, int y, int terrainRow, int kind, int ownerColumn, int pixels);

    bool hasData = false;
    int mode = 0;             // 0 terrain, 1 buildings
};

class VRHCMapBuildingSummary : public VRHCMapPreviewControl {
public:
    VRHCMapBuildingSummary(qfCWindow* parent, int id, int x, int y, VRHCGame& game);

    void Paint();
    void Clear();
    void Refresh();

private:
    void DrawGrid();
};
