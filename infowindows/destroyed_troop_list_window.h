// VRHCDestroyedTroopListWindow: "全滅部隊表", the losses of one country as the viewpoint country saw
// them, sorted by one of four header buttons.
#pragma once
#include "control.h"
#include "info_window_frame.h"

// Declares the loss list's window and its list box: the window picks the country and hands it to
// the box, which reads the game's order as it paints. Both keep a reference to the game, which
// must outlive them.
inline constexpr const char* VRHC_DESTROYTROOPLISTWINDOW_CNAME = "VRHC_DESTROYTROOPLISTWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_DESTROYED_LIST = 1192;
inline constexpr UINT UM_DESTROYED_SHOW_COUNTRY = 1131;
inline constexpr int DESTROYED_LIST_ID = 1000;
// Four consecutive ids start here; an id less this value is the sort column, 0 to 3.
inline constexpr int DESTROYED_FIRST_HEADER_ID = 1001;
inline constexpr int DESTROYED_ROWS = 100;

class VRHCDestroyedTroopListBox : public qfCControl {
public:
    VRHCDestroyedTroopListBox(qfCWindow* parent, VRHCGame& game);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    // Written by the window's ShowCountry; -1 leaves the rows blank.
    int country = -1;

private:
    VRHCGame& game;
};

class VRHCDestroyedTroopListWindow : public VRHCInfoWindow {
public:
    // Creates and shows the window.
    VRHCDestroyedTroopListWindow(qfCWindow* parent, VRHCGame& game);

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    void ShowCountry(int country);
    void RefreshOrder();
    int GetCountry() const { return country; }
    HWND GetList() const;

private:
    void LimitSize(MINMAXINFO& info) const;
    void SnapHeight(WindowMessageRecord& message) const;
    int RowLimit() const;

    // Null until Create makes it, so code reached by early messages tests it first.
    VRHCDestroyedTroopListBox* list = nullptr;
    // Added to the list's width to give the fixed outer width.
    int frameWidth = 0;
    int frameHeight = 0;
    int country = -1;
};
