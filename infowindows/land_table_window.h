// The terrain tables' windows: one design, three members that differ in rows, cells and messages.
#pragma once
#include "info_window_frame.h"
#include "land_tables.h"
#include <vector>

// Each name is also the key under which the window's position is read, so changing one loses the
// stored position.
inline constexpr const char* VRHC_LANDMOVELISTWINDOW_CNAME = "VRHC_LANDMOVELISTWINDOW_CNAME";
inline constexpr const char* VRHC_LANDAVOIDLISTWINDOW_CNAME = "VRHC_LANDAVOIDLISTWINDOW_CNAME";
inline constexpr const char* VRHC_LANDTRANSPORTLISTWINDOW_CNAME = "VRHC_LANDTRANSPORTLISTWINDOW_CNAME";
// Each table passes its own number to the base class as its close message.
inline constexpr UINT UM_MAIN_CLOSE_LAND_MOVE_LIST = 1134;
inline constexpr UINT UM_MAIN_CLOSE_LAND_AVOID_LIST = 1188;
inline constexpr UINT UM_MAIN_CLOSE_LAND_TRANSPORT_LIST = 1185;
inline constexpr int LAND_TABLE_LIST_ID = 1000;
inline constexpr int LAND_TABLE_CORNER_ID = 1002;

// All behaviour lives here; the derived classes only supply the table kind, names, sheet and close
// message. The constructor is protected, so a table is made through one of them.
class VRHCLandTableWindow : public VRHCInfoWindow {
public:
    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    ~VRHCLandTableWindow() override;

    // The head plus 20 pixels a row, without the scroll bar: all 11 carrier rows give 96 + 220 =
    // 316.
    int GetRowsHeight() const { return 96 + 20 * static_cast<int>(rows.size()); }
    HWND GetList() const { return GetDlgItem(handle, LAND_TABLE_LIST_ID); }
    // Null until Create has composed the labels. The window keeps ownership, so callers must not
    // delete the bitmap.
    HBITMAP GetLabels() const { return labels; }

protected:
    VRHCLandTableWindow(LandTableKind kind, const char* className, const char* caption, const char* sheetName,
                        UINT closeMessage, qfCWindow* parent, VRHCGame& game);

private:
    void ComposeLabels();
    void DrawColumn(const DRAWITEMSTRUCT& item);
    void SnapWidth(RECT& rect, WPARAM edge) const;

    LandTableKind kind;
    // Kept as pointers, not copies, so the strings must outlive the window; the derived classes
    // pass constants and literals.
    const char* className;
    const char* caption;
    // Move types or carrier rows in display order; the values can skip numbers, so they differ
    // from positions.
    std::vector<int> rows;
    HBITMAP sheet = nullptr;
    HBITMAP labels = nullptr;
    SIZE frame{};   // the frame, its height with the horizontal scroll bar's
};

class VRHCLandMoveListWindow : public VRHCLandTableWindow {
public:
    VRHCLandMoveListWindow(qfCWindow* parent, VRHCGame& game);
};

class VRHCLandAvoidListWindow : public VRHCLandTableWindow {
public:
    VRHCLandAvoidListWindow(qfCWindow* parent, VRHCGame& game);
};

class VRHCLandTransportListWindow : public VRHCLandTableWindow {
public:
    VRHCLandTransportListWindow(qfCWindow* parent, VRHCGame& game);
};
