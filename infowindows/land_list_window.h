// VRHCLandListWindow: the terrain list "地形情報", one row per terrain of the catalogue with its tile,
// name and the property columns chosen in its display-items window.
#pragma once
#include "info_window_frame.h"
#include <cstdint>

class VRHCDisplayItemsWindow;

// Window class names are process-wide strings, so the list and its option window each need their
// own.
inline constexpr const char* VRHC_LANDLISTWINDOW_CNAME = "VRHC_LANDLISTWINDOW_CNAME";
inline constexpr const char* VRHC_LANDLISTOPTIONWINDOW_CNAME = "VRHC_LANDLISTOPTIONWINDOW_CNAME";
// These message numbers lie above WM_USER (1024), outside the range Windows keeps for its own
// messages.
inline constexpr UINT UM_MAIN_CLOSE_LAND_LIST = 1132;
inline constexpr UINT UM_MAIN_TOGGLE_LAND_LIST_OPTION = 1211;
inline constexpr UINT UM_LANDLIST_OPTIONS_CHANGED = 1131;
// Control ids need to be unique only among the children of one parent, so 1000 can also serve the
// terrain tables' list box.
inline constexpr int LAND_LIST_BOX_ID = 1000;
inline constexpr int LAND_LIST_OPTIONS_BUTTON_ID = 1003;
inline constexpr int LAND_LIST_FIRST_OPTION_ID = 1004;

class VRHCLandListWindow : public VRHCInfoWindow {
public:
    VRHCLandListWindow(qfCWindow* parent, VRHCGame& game);
    ~VRHCLandListWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int GetListWidth() const;
    HBITMAP GetComposed() const { return composed; }
    // Looks the child up on each call, so it gives null until a list box with this id exists.
    HWND GetList() const { return GetDlgItem(handle, LAND_LIST_BOX_ID); }
    HWND GetOptions() const;
    bool AreOptionsVisible() const;
    void ShowOptions(bool show);

private:
    void ComposeHeader();
    void BuildOptions(bool show);
    void Layout(int clientWidth, int clientHeight);
    void ApplyOptions();
    // Changes the caller's rectangle in place; nothing in this object changes, as the method is
    // const.
    void SnapHeight(RECT& rect, WPARAM edge) const;
    void DrawRow(const DRAWITEMSTRUCT& item);

    HBITMAP source = nullptr;
    HBITMAP composed = nullptr;
    VRHCDisplayItemsWindow* options = nullptr;
    uint32_t shownMask = 0;
    SIZE frame{};
};
