// VRHCMapThumbnail and VRHCMapBuildingSummary: the owner-drawn preview controls of the file dialogs
// and the set-up dialogs. Each renders once into an off-screen bitmap; WM_DRAWITEM only copies it.
#pragma once
#include "control.h"
#include <cstdint>

class VRHCGame;
struct MapHeaderRecord;

class VRHCMapThumbnail : public qfCControl {
public:
    VRHCMapThumbnail(qfCWindow* parent, int id, int x, int y, VRHCGame& game);
    ~VRHCMapThumbnail() override;

    // Source: the running game, or a header and 22-byte cells that the caller owns.
    void SetGameSource();
    void SetPreviewSource(const MapHeaderRecord* header, const uint8_t* cells);
    void SetMode(int buildings) { mode = buildings; }
    void SetHasData(bool value) { hasData = value; }
    void Paint();
    void Clear();
    void Refresh();   // repaint and invalidate
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    HBITMAP GetImage() const { return image; }

private:
    void DrawBlock(HDC target, HDC strips, int x, int y, int terrainRow, int kind, int ownerColumn, int pixels);

    VRHCGame& game;
    HBITMAP image = nullptr;
    bool hasData = false;
    int mode = 0;             // 0 terrain, 1 buildings
    bool fromGame = false;
    const MapHeaderRecord* header = nullptr;
    const uint8_t* cells = nullptr;
};

class VRHCMapBuildingSummary : public qfCControl {
public:
    VRHCMapBuildingSummary(qfCWindow* parent, int id, int x, int y, VRHCGame& game);
    ~VRHCMapBuildingSummary() override;

    void SetGameSource();
    void SetPreviewSource(const MapHeaderRecord* header, const uint8_t* cells);
    void Paint();
    void Clear();
    void Refresh();
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    HBITMAP GetImage() const { return image; }

private:
    void DrawGrid();

    VRHCGame& game;
    HBITMAP image = nullptr;
    bool fromGame = false;
    const MapHeaderRecord* header = nullptr;
    const uint8_t* cells = nullptr;
};
