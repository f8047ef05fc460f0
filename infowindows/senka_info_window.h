// VRHCSenkaInfoWindow: the battle results sheet "戦果表", a small floating window that prints the
// viewing country's running figures over its background picture.
#pragma once
#include "info_window_frame.h"
#include <memory>

class qfCBitmap;
class VRHCGame;

inline constexpr const char* VRHC_SENKAINFOWINDOW_CNAME = "VRHC_SENKAINFOWINDOW_CNAME";
inline constexpr UINT UM_MAIN_CLOSE_SENKA_INFO = 1170;

class VRHCSenkaInfoWindow : public VRHCInfoWindow {
public:
    // Creates the window at once; a missing background leaves it blank.
    VRHCSenkaInfoWindow(qfCWindow* parent, VRHCGame& game);
    ~VRHCSenkaInfoWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;

    // Prints the figures into the sheet from the clean background.
    void Redraw();
    HBITMAP GetSheet() const;

private:
    std::unique_ptr<qfCBitmap> sheet;
    std::unique_ptr<qfCBitmap> clean;
};
