// VRHCConditionInfoWindow: the situation chart "状況表", a floating window with one tab per per-turn
// statistic and one toggle per country over the chart of the statistic's course.
#pragma once
#include "info_window_frame.h"
#include <cstdint>

class VRHCGame;
class qfCBitmapButton;

inline constexpr const char* VRHC_CONDITIONINFOWINDOW_CNAME = "VRHC_CONDITIONINFOWINDOW_CNAME";
inline constexpr const char* VRHC_CONDITIONINFOPAGEWINDOW_CNAME = "VRHC_CONDITIONINFOPAGEWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_CONDITION_INFO = 1168;
inline constexpr int CONDITION_TAB_CONTROL_ID = 1000;
inline constexpr int CONDITION_FIRST_COUNTRY_ID = 1001;

// The page under the tabs: shows the chart bitmap and hands its children's commands to the window.
class VRHCConditionInfoPageWindow : public qfCWindow {
public:
    VRHCConditionInfoPageWindow(qfCWindow* parent, HBITMAP chart);
    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

private:
    HBITMAP chart;
};

class VRHCConditionInfoWindow : public VRHCInfoWindow {
public:
    VRHCConditionInfoWindow(qfCWindow* parent, VRHCGame& game);
    ~VRHCConditionInfoWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;

    uint8_t GetShownMask() const { return shown; }
    uint8_t GetAllowedMask() const { return allowed; }
    HBITMAP GetChart() const { return chart; }
    HWND GetPage() const;
    // The tab every chart window opens on during this run.
    static int SelectedTab();

private:
    void UpdateAllowed();
    void DrawChart();
    void RefreshPage();

    HBITMAP chart = nullptr;
    VRHCConditionInfoPageWindow* page = nullptr;
    qfCBitmapButton* buttons[8] = {};
    uint8_t shown = 0xFF;
    uint8_t allowed = 0xFF;
};
