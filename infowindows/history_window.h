// VRHCHistoryWindow: the action history "履歴" of the running game as the viewing country may know
// it, in pages of ten turns, with its display-items window and its text export.
#pragma once
#include "info_window_frame.h"
#include <commctrl.h>
#include <cstdint>
#include <string>

class VRHCGame;
class VRHCDisplayItemsWindow;
class VRHCHistoryListView;

inline constexpr const char* VRHC_HISTORYWINDOW_CNAME = "VRHC_HISTORYWINDOW_CNAME";
inline constexpr const char* VRHC_HISTORYOPTIONWINDOW_CNAME = "VRHC_HISTORYOPTIONWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_HISTORY = 1208;
inline constexpr UINT UM_MAIN_TOGGLE_HISTORY_OPTIONS = 1209;
inline constexpr int HISTORY_LIST_ID = 1000;
inline constexpr int HISTORY_OPTIONS_BUTTON_ID = 1001;
inline constexpr int HISTORY_PAGE_LIST_ID = 1032;
inline constexpr int HISTORY_EXPORT_BUTTON_ID = 1033;
inline constexpr int HISTORY_FIRST_OPTION_ID = 1004;

class VRHCHistoryWindow : public VRHCInfoWindow {
public:
    // Creates and shows the window, and its display-items window hidden.
    VRHCHistoryWindow(qfCWindow* parent, VRHCGame& game);
    ~VRHCHistoryWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    // Appends the rows of records added since the last fill; rebuilds when the viewer, the display
    // option or the page changed.
    void Fill();
    void FillPages();
    void UpdateExportButton();
    // Asks for the file (or takes the given path), then writes every record the shown rows' viewer and
    // option allow, all turns.
    void ExportText(const std::string& chosenPath = "");
    void ToggleOptions();
    // The main window's half of the ">>" button.
    void ShowOptions(bool show);
    bool AreOptionsVisible() const;
    VRHCDisplayItemsWindow* GetOptionWindow() const { return options; }

    HWND GetList() const;
    int GetPage() const { return page; }
    // Record index of row i; -1 outside.
    int GetRowRecord(int row) const;

private:
    void SnapHeight(WindowMessageRecord& message);
    void Layout(int clientWidth, int clientHeight);
    void DrawRow(const DRAWITEMSTRUCT& item);

    VRHCHistoryListView* list = nullptr;
    VRHCDisplayItemsWindow* options = nullptr;
    int page = 0;
    int pageListTurn = -1;
    uint8_t shownMask = 0;
    uint32_t shownOption = 0;
    int examined = 0;
    int snapBase = 0;   // non-client height plus the list header
    HIMAGELIST rowHeightImages = nullptr;
};
