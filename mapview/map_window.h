// VRHCMapWindow: the child window of the main window in which the hex map is drawn and played. It is
// also the map window the game object and the rules reach through MapWindowServices.
#pragma once
#include "map_geometry.h"
#include "map_render.h"
#include "map_window_services.h"
#include "window.h"
#include <windows.h>
#include <functional>
#include <memory>

class qfCBitmap;
class qfCError;
class qfCDirectDraw;
class qfCEvent;
class VRHCGame;
class MapCommandController;

#define VRHC_MAPWINDOW_CNAME "VRHC_MAPWINDOW_CNAME"

// Private messages of the map window beside those the model posts (map_window_services.h).
enum MapWindowPrivateMessage : UINT {
    UM_MAP_SCROLL_TO = 1133,            // wParam: c0 | r0 << 16
    UM_MAP_BLINK_TROOP = 1134,          // wParam: troop code, lParam: slot
    UM_MAP_SHOT = 1135,                 // wParam: col | row << 16, lParam: a | b << 16
    UM_MAP_EXPLOSION = 1136,            // wParam: col | row << 16, lParam: sound | large << 16
    UM_MAP_TWO_HEX_EFFECT = 1137,       // wParam, lParam: the two hexes as col | row << 16
    UM_MAP_AREA_EFFECT = 1138,          // wParam: col | row << 16
    UM_MAP_REDRAW_HEX = 1140,           // wParam: col, lParam: row
    UM_MAP_END_GAME = 1141,
    UM_MAP_RELOAD_SHEETS = 1144,        // wParam: redraw flag
    UM_MAP_RELOAD_COLOURS = 1149,
    UM_MAP_RELOAD_UNITS = 1150,
    UM_MAP_SET_ZOOM = 1151,             // wParam: zoom 0..2
    UM_MAP_PANEL_SIDE = 1152,
    UM_MAP_KEY_SCROLL = 1153,           // wParam: virtual key
    UM_MAP_BEGIN_PLACEMENT = 1148,      // wParam: the campaign pool index
    UM_MAP_PRESENT = 1154,
};

// Sets the event of a map request, if there is one.
void SignalRequestEvent(qfCEvent* event);

class VRHCMapWindow : public qfCWindow, public MapWindowServices {
public:
    explicit VRHCMapWindow(qfCWindow* parent);
    ~VRHCMapWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    // Docks the window beside the information panel's place and lays it out again.
    void ApplyInfoPanelSide();
    void OnParentResize(int parentWidth, int parentHeight);
    void UpdateScreenPosition();

    // ---- sheets (map_sheets.cpp) ----
    // Makes the DirectDraw device with a back buffer of width x height, fills it with the background and
    // loads every sheet; a picture that cannot be read is reported once and leaves its group absent.
    void CreateSurfaces(int width, int height);
    // Each rebuild reads every picture of its group before it replaces the group: a picture that cannot be
    // read throws its framework error and leaves the previous sheets in place.
    void LoadOverlaySheet();
    // The developer's analysis shades at the current hex size (drawn, not read: it cannot fail).
    void LoadAnalysisSheet();
    void LoadTerrainSheets(int variant, bool force);
    void ReloadTerrainSheets(bool redraw);
    void LoadEffectSheets();
    void LoadUnitSheets();
    void LoadWeaponPictureSheet(int weaponId);
    static constexpr int OVERLAY_SHEET = 28;
    int GetLoadedSheetVariant() const { return loadedSheetVariant; }

    // ---- geometry (map_window_view.cpp) ----
    MapViewGeometry Geometry() const;
    ViewPixel HexToPoint(int col, int row) const { return Geometry().HexToPoint(col, row); }
    HexPoint HexFromPoint(int x, int y) const { return Geometry().HexFromPoint(x, y); }
    ViewExtent GetViewSize() const { return Geometry().GetViewSize(); }
    bool IsHexInView(int col, int row) const { return Geometry().IsHexInView(col, row); }
    void SetOrigin(int col, int row);
    void ClampOrigin();
    void UpdateScrollBars();
    void CenterOnHex(int col, int row, bool lockHeld);
    // Unit command window beside a hex, in client pixels; list popups beside a hex, in screen pixels.
    POINT PlaceCommandWindow(int col, int row) const;
    POINT PlacePopupBeside(int col, int row) const;

    // ---- drawing (map_window_draw.cpp) ----
    void RenderView(bool lockHeld);
    void RenderHex(int col, int row);
    void DrawHex(int x, int y, int col, int row);
    void DrawTroop(int x, int y, int code, int slot, bool fromUnitsPainter);
    void Present(bool lockHeld = false);
    // Presents only a part of the client area: a one-hex change does not copy the whole view.
    void PresentArea(const RECT& area, bool lockHeld = false);
    // The pixels a hex's repaint may change: its row's band across the view.
    RECT HexRowBand(int col, int row) const;
    void Refresh();
    void ScrollTo(int col, int row);
    void ResetForGame();
    void EndGameView();
    void FillBackground();
    bool IsMapActive() const { return mapActive != 0; }
    bool HasQuickInfoAt(int col, int row) const;
    const LastRender& GetLastRender() const { return lastRender; }

    // ---- messages and scrolling (map_window_messages.cpp) ----
    void ScrollByKey(int key);
    void ScrollByBar(int bar, int request, int thumb);
    // A weapon popup of the command logic, owned by the window until its menu loop ends (at most three);
    // false when three are open.
    bool AddWeaponPopup(HMENU menu);
    bool HasWeaponPopup() const;
    // Set while one of the command logic's list popups is open: its items are wider.
    void SetListPopupOpen(bool open) { listPopupOpen = open; }

    // ---- the mouse outside command states (map_window_input.cpp) ----
    // Hover: a new hex under the pointer arms the quick-info popup beside it.
    void OnHoverMove(int x, int y);
    void OnHoverTimer();
    void BuildQuickInfo(int col, int row);
    // Hides a shown popup; the view is rendered again unless the screen is kept.
    void HideQuickInfo(bool keepScreen);
    bool IsQuickInfoShown() const { return quickInfoShown; }
    POINT GetQuickInfoPlace() const { return quickInfoAt; }
    // The production phase's click on a hex; true when troops were made.
    bool OnProductionClick(int col, int row);
    // Shift and the right button with the developer switch on; false when the popup is not for now.
    bool OpenDeveloperPopup(int x, int y, WPARAM keys);
    void OnDeveloperCommand(int command);

    // ---- the campaign deployment's placement mode (map_window_placement.cpp) ----
    void BeginPlacement(int poolIndex);
    void OnPlacementClick(int col, int row);
    // Leaves the mode and tells the deployment window the result (1 placed or tried, 0 given up).
    void EndPlacement(int result);
    bool IsPlacementMode() const { return placementMode; }

    // ---- the seam the model calls (map_window_services.cpp, map_animations.cpp) ----
    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AnimateExplosionAtHex(int col, int row, int sound, int large) override;
    void AnimateLevelIcon(const LevelChangeRecord& record, qfCEvent* event) override;
    void AnimateShotAtHex(int col, int row, int a, int b) override;
    void AnimateTwoHexEffect(int col, int row, int col2, int row2) override;
    void AnimateAreaEffect(int col, int row) override;
    void CenterAndBlinkHex(int col, int row) override;
    // Blinks the hex of a troop on the map; anything else is ignored.
    void BlinkTroop(int code, int slot);
    void GetView(POINT& origin, SIZE& size) override;
    void PostRefresh(qfCEvent* event) override;
    void RedrawHex(int col, int row) override;
    void RedrawNow() override;
    void SetResetDoneEvent(qfCEvent* event) override;
    void UpdateNightSheets() override;
    int RunAttackConfirm(CombatPairRecord& pair, int movedFirst, int mode) override;
    void RunBuildingNotice(int kind, const BuildingRecord& after, const BuildingRecord& before) override;
    void RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore) override;
    void RunGameOverNotice(int country, int kind) override;
    void RunOccupationNotice(const BuildingRecord& captured, const BuildingRecord& before) override;

    // The event the next reset sets and forgets.
    static qfCEvent* TakeResetDoneEvent();
    // The one map window of the process, or null.
    static VRHCMapWindow* Current() { return current; }
    static int GetSystemMajorVersion() { return systemMajorVersion; }

    qfCDirectDraw* GetSurfaces() const { return surfaces; }
    // The command logic of a person's action phase (map_command_ui.cpp).
    MapCommandController& Commands() { return *commands; }
    CRITICAL_SECTION& DrawingLock() { return drawingLock; }
    // How often a failed sheet rebuild was reported (once per window).
    int GetSheetFailureReports() const { return sheetFailureReports; }

private:
    int PanelOffset(const VRHCGame& game) const;
    int WorkAreaWidth() const;
    POINT ClientScreenOrigin() const;
    int CurrentHexSize() const;
    int CurrentNightVariant() const;
    void LoadPlainSheet(int id, const char* name, COLORREF key);
    void LoadAllSheets();
    // Runs a sheet rebuild from a handler: a framework error is reported once and never escapes.
    void RebuildSheets(const std::function<void()>& rebuild);
    void ReportSheetFailure(qfCError* error);
    bool CanScroll() const;
    void SetScrolledOrigin(int bar, int position);
    void OnMouseMove(WindowMessageRecord& message);
    void FollowPanelEdge(VRHCGame& game, int x);
    // Forgets the popup of the game shown before, its picture and the hover that armed it.
    void DropQuickInfo();
    void BeginDrag(int x, int y);
    void EndDrag();
    int OnPaint(WindowMessageRecord& message);
    int OnMenuItemMessage(WindowMessageRecord& message);
    void DestroyWeaponPopups();
    int OnEraseBackground(WindowMessageRecord& message);
    int OnPrivateMessage(WindowMessageRecord& message);
    void ReleasePendingRequests();
    // Draws one frame of an effect strip at a hex and presents it.
    void DrawEffectFrame(int sheet, int startX, int startY, int frame, int x, int y);
    bool PrepareEffectHex(int col, int row);
    // Plays an effect at a hex under the drawing lock, when the hex can be shown.
    void PlayEffectAtHex(int col, int row, const std::function<void(VRHCGame& game)>& play);
    void RepaintHexes(const HexPoint* hexes, int count);
    void PlayOverSavedHexes(const HexPoint* hexes, int count, int saveSheet, int stripSheet, int startX, int startY);

    RECT client{};
    int c0 = 0;
    int r0 = 0;
    LastRender lastRender;
    BYTE loadedSheetVariant = 0;
    BYTE mapActive = 0;
    BYTE drawingEnabled = 1;
    BYTE skipNextPaint = 0;
    bool dragging = false;
    POINT dragStart{};
    POINT dragOrigin{};
    HCURSOR dragSavedCursor = nullptr;
    int nonClientWidth = 0;
    int nonClientHeight = 0;
    UINT wheelMessage = 0;
    BYTE updatingScrollBars = 0;
    qfCDirectDraw* surfaces = nullptr;
    std::unique_ptr<qfCBitmap> quickInfoPicture;
    HexPoint hoverHex{-1, -1};
    bool hoverTimerRunning = false;
    bool quickInfoShown = false;
    POINT quickInfoAt{};
    POINT developerPoint{};
    bool placementMode = false;
    int placementIndex = 0;
    void DrawQuickInfoPopup();
    bool QuickInfoAllowed() const;
    int sheetFailureReports = 0;
    HMENU weaponPopups[3] = {};
    bool listPopupOpen = false;
    CRITICAL_SECTION drawingLock;
    std::unique_ptr<MapCommandController> commands;

    static VRHCMapWindow* current;
    static qfCEvent* resetDoneEvent;
    static HHOOK keyboardHook;
    static int systemMajorVersion;
};
