// VRHCTroopListWindow: "部隊表", every troop slot of one country in up to ten sortable columns, with
// details, rename, show on the map, disband and renumbering, and its display-items window.
#pragma once
#include "control.h"
#include "info_window_frame.h"
#include <cstdint>
#include <vector>

class VRHCDisplayItemsWindow;

inline constexpr const char* VRHC_TROOPLISTWINDOW_CNAME = "VRHC_TROOPLISTWINDOW_CNAME";
inline constexpr const char* VRHC_TROOPLISTOPTIONWINDOW_CNAME = "VRHC_TROOPLISTOPTIONWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_TROOP_LIST = 1161;
inline constexpr UINT UM_MAIN_TOGGLE_TROOP_LIST_OPTIONS = 1210;
inline constexpr UINT UM_TROOPLIST_SHOW_COUNTRY = 1131;
inline constexpr UINT UM_TROOPLIST_LAYOUT = 1132;
inline constexpr UINT UM_TROOPLIST_RENUMBER_DONE = 1133;
inline constexpr UINT UM_TROOPLIST_REFRESH = 1134;
inline constexpr int TROOP_LIST_ID = 1000;
inline constexpr int TROOP_LIST_FIRST_HEADER_ID = 1001;
inline constexpr int TROOP_LIST_DETAILS_ID = 1011;
inline constexpr int TROOP_LIST_RENAME_ID = 1012;
inline constexpr int TROOP_LIST_SHOW_ID = 1013;
inline constexpr int TROOP_LIST_DISBAND_ID = 1014;
inline constexpr int TROOP_LIST_COUNT_ID = 1015;
inline constexpr int TROOP_LIST_OPTIONS_BUTTON_ID = 1021;
inline constexpr int TROOP_LIST_FIRST_OPTION_ID = 1022;
inline constexpr int TROOP_LIST_RENUMBER_ID = 1033;

// The owner-drawn rows of a country's sorted troop list; forwards its renumber drop-down's close-up.
// In campaign mode the rows are campaign pool entries by the owner's order list, every column shown.
class VRHCTroopListBox : public qfCControl {
public:
    VRHCTroopListBox(qfCWindow* parent, int controlId, VRHCGame& game);
    VRHCTroopListBox(qfCWindow* parent, int controlId, VRHCGame& game, const std::vector<int32_t>& poolOrder);
    ~VRHCTroopListBox() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

    int country = -1;
    uint32_t option = 0xFFFFFFFFu;   // the effective display option

private:
    VRHCGame& game;
    const std::vector<int32_t>* poolOrder = nullptr;
    HBITMAP rowBitmap = nullptr;
};

class VRHCTroopListWindow : public VRHCInfoWindow {
public:
    // Creates and shows the window, and its display-items window hidden.
    VRHCTroopListWindow(qfCWindow* parent, VRHCGame& game);

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    void ShowCountry(int country);
    void SortByColumn(int key, bool atCreation = false);
    void LayoutColumns();
    void UpdateButtons();
    void ShowOptions(bool show);
    bool AreOptionsVisible() const;
    VRHCDisplayItemsWindow* GetOptionWindow() const { return options; }

    HWND GetList() const;
    int GetCountry() const { return country; }
    bool IsDescending() const { return descending; }
    // The troop reference of row i, or -1.
    int32_t GetRowTroop(int row) const;
    int GetSelectedSlot() const;   // the selected row's slot when it is a troop in play, else -1
    // Renumbering starts from the selected row as a click in the number column would.
    void BeginRenumber();
    void FinishRenumber();

    void ShowDetails();
    void Rename();
    void ShowOnMap();
    void Disband();

private:
    void LimitSize(MINMAXINFO& info) const;
    void SnapHeight(WindowMessageRecord& message) const;
    void PlaceControls(int clientWidth, int clientHeight);
    void UpdateCountLabel();
    int WindowWidth() const;
    bool WaitsForPlayerHere() const;

    VRHCTroopListBox* list = nullptr;
    VRHCDisplayItemsWindow* options = nullptr;
    HWND renumber = nullptr;
    int country = -1;
    bool descending = false;
    int renumberSlot = -1;
    SIZE frame{};   // window size minus client size
};
