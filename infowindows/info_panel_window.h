// VRHCInfoPanelWindow: the 216-pixel panel docked beside the map: the minimap with the view frame, the
// toggles of what the map draws, the header of the side being played and the unit and terrain panes.
// It draws onto one back bitmap and copies it to the screen.
#pragma once
#include "minimap.h"
#include "window.h"
#include <windows.h>

class VRHCGame;
class qfCBitmap;

inline constexpr const char* VRHC_INFOPANELWINDOW_CNAME = "VRHC_INFOPANELWINDOW_CNAME";

// Messages the main window, the map window and the turn thread's requests post to the panel.
enum InfoPanelMessage : UINT {
    UM_CHILD_REBUILD = 1129,
    UM_CHILD_REDRAW = 1130,
    UM_PANEL_START = 1131,
    UM_PANEL_SHOW_UNIT = 1132,      // wParam country (100 + country: missile), lParam slot; -1 blanks
    UM_PANEL_RESHOW_UNIT = 1133,
    UM_PANEL_SHOW_HEX = 1134,       // wParam column, lParam row; -1 blanks
    UM_PANEL_RESHOW_HEX = 1135,
    UM_PANEL_CLEAR = 1136,
    UM_PANEL_SYNC_SIGHT_BUTTONS = 1137,
    UM_PANEL_SYNC_UNIT_BUTTONS = 1138,
    UM_PANEL_HEADER = 1139,
    UM_PANEL_SYNC_ECM_BUTTONS = 1140,
    UM_PANEL_SYNC_INTERCEPT_BUTTONS = 1141,
    UM_PANEL_DEFENCE_LINE = 1142,   // wParam non-zero: only when the unit stands on the shown hex
    UM_PANEL_PLACE = 1143,
};

// What the panel's toggle rows ask of the main window: wParam is the bit of the row's mask.
enum InfoPanelToggleRequest : UINT {
    UM_MAIN_TOGGLE_SIGHT_LAYER = 1176,
    UM_MAIN_TOGGLE_UNIT_LAYER = 1177,
    UM_MAIN_TOGGLE_ECM_AREA = 1181,
    UM_MAIN_TOGGLE_INTERCEPT_AREA = 1182,
};

enum InfoPanelButtonId {
    IPB_MODE_FIRST = 1000,        // 1000..1002
    IPB_SIGHT_FIRST = 1004,       // 1004..1009
    IPB_UNIT_LAYER_FIRST = 1010,  // 1010..1015
    IPB_ECM_FIRST = 1016,         // 1016..1018
    IPB_INTERCEPT_FIRST = 1019,   // 1019..1021
};

class InfoPaneText;
struct TroopRecord;
struct WeaponRecord;
struct TerrainRecord;
struct BuildingRecord;

class VRHCInfoPanelWindow : public qfCWindow {
public:
    explicit VRHCInfoPanelWindow(qfCWindow* parent);
    ~VRHCInfoPanelWindow() override;

    // The panel while its window exists, else null.
    static VRHCInfoPanelWindow* Current() { return current; }

    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // Docks at the left or right edge (LeftInfoPanel) and shows itself when FixedInfoPanel is set.
    void Place();
    void SetHeight(int height);
    // Shown without FixedInfoPanel while the pointer nears the map's edge, and hidden again.
    void ShowFloating(bool show);

    const MinimapLayout& GetMinimapLayout() const { return layout; }
    int GetMinimapMode() const { return mode; }
    bool IsDragging() const { return dragging; }
    int GetShownUnitCountry() const { return unitCountry; }
    int GetShownUnitSlot() const { return unitSlot; }
    int GetShownHexColumn() const { return hexCol; }

private:
    bool Create() override;
    void BuildBackground(bool keepDrawn);
    void CreateButtons();
    void Start();
    void Clear();
    void LayoutMinimap();
    void RenderMinimap();
    void DrawViewFrame();
    void FreeMinimap();
    void SetRowPushed(int firstId, int count, int mask, bool enable);
    void SetMode(int newMode);
    void OnToggle(int id);
    // A click on the unit picture opens the detail window of the troop shown.
    void OpenShownTroopDetail(int x, int y);
    bool OnMouse(UINT msg, int x, int y);
    void UpdateDrag(int x, int y);

    // Panes (info_panel_panes.cpp).
    void DrawHeader();
    void ShowUnit(int country, int slot);
    void ShowHex(int col, int row);
    void DrawDefenceLine(bool onlyOnShownHex);
    void DrawTypeIcon(InfoPaneText& text, const WeaponRecord& weapon, int row, int x, int y);
    void DrawUnitSummary(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon, int country, int dy);
    void DrawUnitMembers(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon, int country, int dy);
    void DrawArmamentRows(InfoPaneText& text, const TroopRecord& troop, const WeaponRecord& weapon, bool simple);
    void DrawStrengthRows(InfoPaneText& text, const TerrainRecord& terrain, const BuildingRecord* building, int col,
                          int row);
    // A 64-pixel bar of the parts picture: `filled` pixels of the filled row, then the empty track.
    void DrawBar(InfoPaneText& text, int x, int y, int filled, int filledRow);
    // Copies the cached clean strip over its place in the back bitmap.
    void BlankStrip(int strip, int top, int bottom);
    void InvalidatePanel(int left, int top, int right, int bottom);

    static VRHCInfoPanelWindow* current;
    VRHCGame* game = nullptr;
    int unitCountry = -1;
    int unitSlot = -1;
    int hexCol = -1;
    int hexRow = -1;
    int mode = 0;
    MinimapLayout layout;
    HBITMAP minimap = nullptr;
    HBITMAP minimapFramed = nullptr;
    bool dragging = false;
    int dragCol = 0;
    int dragRow = 0;
    HBITMAP back = nullptr;
    int backWidth = 0;
    int backHeight = 0;
    HBITMAP strips[3] = {};   // header, unit pane, terrain pane
    int stripTop[3] = {};
    qfCBitmap* panelParts = nullptr;
};
