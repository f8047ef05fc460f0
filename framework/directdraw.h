// qfCDirectDraw: a windowed DirectDraw screen with a back buffer and a table of id-addressed surfaces,
// falling back to GDI bitmaps silently when DirectDraw cannot make the screen.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <functional>
#include <string>
#include <vector>

class qfCBitmap;
class qfCWindow;

// Makes the bitmap of an image surface; null: a plain qfCBitmap.
typedef qfCBitmap* (*SurfaceBitmapFactory)(void* userData, int argument);

// Framework-wide: set by every device constructor (the program always passes windowed).
extern bool directDrawFullScreen;

// How often a busy, still-drawing or lost surface is tried before the call counts as failed.
inline constexpr int DD_MAX_ATTEMPTS = 200;

struct qfCDDScreen {
    qfCWindow* window = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawPalette* palette = nullptr;
    int width = 0;
    int height = 0;
    int tag = 0;
    qfCBitmap* gdiBack = nullptr;         // GDI mode only
    HGDIOBJ savedObject = nullptr;        // while the back bitmap's DC is handed out
    RECT destination{};                   // the client area: screen coordinates, client ones in GDI mode

    // The back buffer's memory; E_FAIL in GDI mode.
    HRESULT Lock(const RECT* rect, DDSURFACEDESC2* description);
    HRESULT Unlock(const RECT* rect);
};

enum SurfaceKind { SK_BLANK = 0, SK_IMAGE = 1, SK_IMAGE_WITH_KEY = 2 };

struct qfCDDSurface {
    std::string fileName;                 // empty for blank surfaces
    IDirectDrawSurface7* surface = nullptr;
    qfCBitmap* gdiBitmap = nullptr;       // GDI mode only; none for blank surfaces
    COLORREF key = 0;
    int id = 0;
    int width = 0;
    int height = 0;
    int archiveIndex = -1;                // -1: the picture is the BMP file itself
    int kind = SK_BLANK;
    SurfaceBitmapFactory factory = nullptr;
    void* userData = nullptr;
    int argument = 0;
    // A keyed picture drawn by cells: each cell's box of pixels other than the key, row by row (an
    // empty box: the cell is all key). Empty when the picture has no cells.
    int cellWidth = 0;
    int cellHeight = 0;
    int cellColumns = 0;
    std::vector<RECT> cellBounds;
    // While the device batches blits and holds this surface locked: its pixels and source key.
    BYTE* batchBits = nullptr;
    LONG batchPitch = 0;
    DWORD batchKeyLow = 0;
    DWORD batchKeyHigh = 0;
    bool batchHasKey = false;

    HRESULT Lock(const RECT* rect, DDSURFACEDESC2* description);
    HRESULT Unlock(const RECT* rect);
};

class qfCDirectDraw {
public:
    // Creates the DirectDraw object at once; throws qfCDirectDrawError 0 when that fails.
    qfCDirectDraw(qfCWindow* owner, bool fullScreen, bool emulationFirst);
    virtual ~qfCDirectDraw();
    qfCDirectDraw(const qfCDirectDraw&) = delete;
    qfCDirectDraw& operator=(const qfCDirectDraw&) = delete;

    virtual qfCDDScreen** GetScreens();

    // Releases screens, surfaces and the DirectDraw object: the device is in GDI mode afterwards.
    void ReleaseAll();
    // -1 for the back sizes: the screen's size. Falls back to GDI silently.
    void AddScreen(qfCWindow* window, int tag, int width, int height, int backWidth, int backHeight);

    void AddBlankSurface(int id, int width, int height);
    void AddBlankSurfaceWithKey(int id, int width, int height, COLORREF key);
    void AddImageSurface(const char* fileName, int id, SurfaceBitmapFactory factory, void* userData, int argument);
    void AddImageSurfaceWithKey(const char* fileName, int id, COLORREF key, SurfaceBitmapFactory factory,
                                void* userData, int argument);
    int RemoveSurface(int id);
    void RemoveSurfacesFrom(int id);
    int FindSurfaceIndex(int id) const;
    // Finds the drawn box of each cell of a keyed picture, so that a keyed blit of one cell (or of a part
    // of it) copies only that box: the edge pieces of a sheet fill a few pixels of their cells. Nothing in
    // GDI mode or when the picture cannot be read; the blits then copy whole cells.
    void FindKeyedCellBounds(int id, int cellWidth, int cellHeight);

    // Between these (they nest), blits between a 32-bit back buffer and sheets of its pixel format copy
    // the pixels in memory under one lock of the back buffer and of each sheet instead of a DirectDraw
    // call each: a full map redraw is thousands of small blits, and each call costs more than its pixels.
    // Every other call on the device lets the locks go first; a blit that cannot be copied so takes the
    // DirectDraw call, with its errors.
    void BeginBlitBatch();
    void EndBlitBatch();

    HRESULT BltToScreen(int screen, const POINT* destination, int id, const RECT* source, DWORD flags);
    HRESULT BltToScreenAlt(int screen, const POINT* destination, int id, const RECT* source, DWORD flags);
    void BltSurfaceToSurface(int destinationId, const POINT* destination, int sourceId, const RECT* source,
                             DWORD flags);
    void BltSurfaceToSurfaceAlt(int destinationId, const POINT* destination, int sourceId, const RECT* source,
                                DWORD flags);
    HRESULT BltScreenToSurface(int screen, const POINT* destination, int id, const RECT* backRect, DWORD flags);
    void Present(int screen);
    void PresentRect(int screen, const RECT* source);
    // Copies one part of the back buffer to the same place of the window (client pixels), unscaled.
    void PresentPart(int screen, const RECT& area);
    SIZE GetScreenSize(int screen) const;
    void SetScreenPosition(int x, int y);
    // Puts the screen where the window's client area starts, after the window was made or moved.
    void FollowClientOrigin(HWND window);
    void SetScreenExtent(int width, int height);
    HDC GetScreenDC(int screen);
    void ReleaseScreenDC(int screen, HDC dc);
    HDC GetSurfaceDC(int id);
    void ReleaseSurfaceDC(int id, HDC dc);
    // Mixes A and B into the destination (-1: the back buffer) by weight 0..16.
    void BlendSurfaces(int destinationId, const RECT* destination, int idA, const RECT* rectA, int idB,
                       const RECT* rectB, int weight, bool interlaced);
    void RecordDirtyRect(const RECT* rect);

    bool IsGdiMode() const { return directDraw == nullptr; }
    qfCDDSurface* GetSurface(int id) const;

protected:
    IDirectDraw7* directDraw = nullptr;
    std::vector<qfCDDScreen*> screens;
    std::vector<qfCDDSurface*> surfaces;
    IDirectDrawPalette* palette = nullptr;
    BYTE recordDirty = 0;
    RECT dirtyRects[100]{};
    int dirtyCount = 0;
    BYTE dirtyUsable = 1;
    RECT derivedRects[100]{};   // for derived devices
    int derivedValues[4]{};
    qfCWindow* owner = nullptr;
    BYTE emulationFirst = 0;
    BYTE fullScreen = 0;

private:
    // The batch: its depth, the back buffer's locked pixels and the sheets locked since.
    int batchDepth = 0;
    bool screenDCOut = false;
    BYTE* batchBack = nullptr;
    LONG batchBackPitch = 0;
    int batchBackWidth = 0;
    int batchBackHeight = 0;
    DDPIXELFORMAT batchFormat{};
    std::vector<qfCDDSurface*> batchLocked;
    // Copies a blit's pixels when the batch can; false leaves it to the DirectDraw call.
    bool BlitInMemory(const POINT& at, qfCDDSurface& surface, const RECT& source, DWORD flags);
    // The same for a copy of the back buffer into a sheet (the view's kept pixels when it scrolls).
    bool CopyFromBackInMemory(const POINT& at, qfCDDSurface& target, const RECT& backRect, DWORD flags);
    bool LockBatchBack();
    bool LockBatchSheet(qfCDDSurface& surface);
    void ReleaseBatchLocks();
    void CreateDirectDrawObject();
    void CreateScreen(qfCDDScreen& screen, int backWidth, int backHeight);
    void CreateGdiScreen(qfCDDScreen& screen);
    IDirectDrawSurface7* CreateSystemSurface(int width, int height);
    void AddSurface(qfCDDSurface* surface);
    void SetSourceKey(qfCDDSurface& surface);
    void LoadImage(qfCDDSurface& surface);
    qfCBitmap* LoadPicture(const qfCDDSurface& surface) const;
    void ReleaseSurface(qfCDDSurface* surface);
    void ReleaseScreen(qfCDDScreen* screen);
    qfCDDScreen* Screen() const { return screens.empty() ? nullptr : screens.front(); }
    // Repeats a DirectDraw call through busy, still-drawing and lost surfaces, within DD_MAX_ATTEMPTS.
    HRESULT Recover(const std::function<HRESULT()>& call, bool restoreScreen, qfCDDSurface* first,
                    qfCDDSurface* second, bool forDC);
    void RestoreScreen();
    void RestoreSurface(qfCDDSurface& surface);
    HRESULT BltToBack(const POINT* destination, qfCDDSurface& surface, const RECT* source, DWORD flags);
    void BlitToBitmap(qfCBitmap& target, const POINT* destination, qfCBitmap& source, const RECT* rect, DWORD flags,
                      COLORREF key);
};

// Repeats a DirectDraw call while its surface is still drawing or lost (restoreLost brings lost surfaces
// back), at most DD_MAX_ATTEMPTS times. A busy surface counts as done (the call is skipped), and so does
// DDERR_CANTCREATEDC for GetDC (forDC). Any other failure, or running out of attempts, throws
// qfCDirectDrawError 7.
HRESULT CallWithRecovery(const std::function<HRESULT()>& call, const std::function<void()>& restoreLost, bool forDC);

// Draws a bitmap (a part of it; 0 sizes mean the whole) stretched over the whole surface.
void DrawBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight);
// The surface's pixel value of a colour; -1 reads the present pixel (0, 0). -1 (all bits) on failure.
DWORD ColorToSurfacePixel(IDirectDrawSurface7* surface, COLORREF color);

// The arithmetic of BlendSurfaces, shared with its tests.
DWORD BlendMaskedPixel(DWORD a, DWORD b, int weight, DWORD redMask, DWORD greenMask, DWORD blueMask);
BYTE BlendChannel(BYTE a, BYTE b, int weight);
bool IsBlendRowWritten(int row, int weight, bool interlaced);
