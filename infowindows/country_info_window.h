// VRHCCountryInfoWindow: the country table "陣営情報", a floating window over the main window showing
// the eight countries' figures, alliances and pacts; a click on a country's anthem edits it.
#pragma once
#include "info_window_frame.h"

class qfCComboBox;

inline constexpr const char* VRHC_COUNTRYINFOWINDOW_CNAME = "VRHC_COUNTRYINFOWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_COUNTRY_INFO = 1163;
inline constexpr int COUNTRY_INFO_ANTHEM_LIST_ID = 1009;

// The country whose anthem cell holds client point (x, y), -1 outside every anthem cell; whether that
// country is in play is not asked.
int CountryInfoAnthemCellAt(int x, int y, bool simpleMode);

class VRHCCountryInfoWindow : public VRHCInfoWindow {
public:
    VRHCCountryInfoWindow(qfCWindow* parent, VRHCGame& game);
    ~VRHCCountryInfoWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    HBITMAP GetDrawing() const { return drawing; }
    int GetEditedCountry() const { return edited; }
    HWND GetAnthemList() const;

private:
    void LoadBackgrounds();
    void DrawLabels();
    void DrawColumns();
    void Refresh();
    void ClickAnthem(int x, int y);
    void ApplyAnthem();

    HBITMAP drawing = nullptr;
    HBITMAP clean = nullptr;
    qfCComboBox* anthemList = nullptr;
    int edited = -1;
};
