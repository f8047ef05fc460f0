// The map renderer's blitter on the map window's DirectDraw device: sheets into the back buffer, the
// scratch sheets, and text on the back buffer's DC.
#pragma once
#include "map_render.h"

class qfCDirectDraw;
class VRHCGame;

class SurfaceBlitter : public MapBlitter {
public:
    // Batches the blits to the back buffer for the blitter's life (see qfCDirectDraw::BeginBlitBatch).
    SurfaceBlitter(qfCDirectDraw& surfaces, const VRHCGame& game);
    ~SurfaceBlitter() override;

    void Blit(int sheet, int x, int y, const RECT& source, bool keyed) override;
    void SheetToSheet(int target, int x, int y, int sheet, const RECT& source, bool keyed) override;
    void CopyToSheet(int sheet, int x, int y, const RECT& back) override;
    void AddScratchSheet(int sheet, int width, int height) override;
    void RemoveSheet(int sheet) override;
    void BeginText() override;
    void EndText() override;
    void Text(const RECT& box, const std::string& text, COLORREF colour, int fontHeight, bool centred) override;

private:
    // The source cut to the sheet; false when nothing of it lies on the sheet or the sheet is absent.
    bool ClipToSheet(int sheet, RECT& source) const;

    qfCDirectDraw& surfaces;
    const VRHCGame& game;
    HDC textDC = nullptr;
    int textNesting = 0;
    HGDIOBJ savedFont = nullptr;
    int savedMode = 0;
};
