// VRHCMapWindow: the child window of the main window in which the hex map is drawn and played.
#pragma once
#include "map_geometry.h"
#include "window.h"
#include <windows.h>

class qfCDirectDraw;
class qfCEvent;
class VRHCGame;

#define VRHC_MAPWINDOW_CNAME "VRHC_MAPWINDOW_CNAME"

class VRHCMapWindow : public qfCWindow {
public:
    explicit VRHCMapWindow(qfCWindow* parent);
    ~VRHCMapWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    // Docks the window beside the information panel's place and lays it out again.
    void ApplyInfoPanelSide();
    void OnParentResize(int parentWidth, int parentHeight);
    void UpdateScreenPosition();
    // Makes the DirectDraw device with a back buffer of width x height and fills it with the background.
    void CreateSurfaces(int width, int height);
    // The interception and jamming overlays, one row per custom colour entry 0..3. A picture that
    // cannot be read throws its framework error and leaves the previous sheet in place.
    void LoadOverlaySheet();
    static constexpr int OVERLAY_SHEET = 28;

    // Geometry in client pixels for the game's zoom and the current origin.
    MapViewGeometry Geometry() const;
    ViewPixel HexToPoint(int col, int row) const { return Geometry().HexToPoint(col, row); }
    HexPoint HexFromPoint(int x, int y) const { return Geometry().HexFromPoint(x, y); }
    ViewExtent GetViewSize() const { return Geometry().GetViewSize(); }
    bool IsHexInView(int col, int row) const { return Geometry().IsHexInView(col, row); }
    void GetView(POINT& origin, SIZE& size) const;
    void SetOrigin(int col, int row);

    void ClampOrigin();
    void UpdateScrollBars();
    // Unit command window beside a hex, in client pixels; list popups beside a hex, in screen pixels.
    POINT PlaceCommandWindow(int col, int row) const;
    POINT PlacePopupBeside(int col, int row) const;

    // The event the next reset sets and forgets.
    static void SetResetDoneEvent(qfCEvent* event);
    static qfCEvent* TakeResetDoneEvent();
    // The one map window of the process, or null.
    static VRHCMapWindow* Current() { return current; }

    qfCDirectDraw* GetSurfaces() const { return surfaces; }
    CRITICAL_SECTION& DrawingLock() { return drawingLock; }

private:
    int PanelOffset(const VRHCGame& game) const;
    int WorkAreaWidth() const;
    POINT ClientScreenOrigin() const;
    void FillBackground();

    RECT client{};
    int c0 = 0;
    int r0 = 0;
    int lastRenderedCol = -1;
    int lastRenderedRow = -1;
    int lastRenderedSize = -1;
    BYTE loadedSheetVariant = 0;
    BYTE mapActive = 0;
    BYTE drawingEnabled = 1;
    int nonClientWidth = 0;
    int nonClientHeight = 0;
    UINT wheelMessage = 0;
    BYTE updatingScrollBars = 0;
    qfCDirectDraw* surfaces = nullptr;
    CRITICAL_SECTION drawingLock;

    static VRHCMapWindow* current;
    static qfCEvent* resetDoneEvent;
};
