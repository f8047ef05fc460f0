// VRHCTroopCommandWindow: the small shaped popup beside the chosen hex with one button per unit
// command, enabled from the rules' command mask; a click hands the command back to the map window.
#pragma once
#include "window.h"
#include <memory>

class qfCBitmap;
class qfCToolTip;
class VRHCGame;

#define VRHC_TROOPCOMMANDWINDOW_CNAME "VRHC_TROOPCOMMANDWINDOW_CNAME"

// Messages the window posts to the map window.
enum UnitCommandMessage : UINT {
    UM_MAP_COMMAND = 1131,          // wParam: the command code
    UM_MAP_MOVE_ONLY = 1142,        // the end-of-action button: the move to the chosen hex
    UM_MAP_BEGIN_GROUP_COMMAND = 1145,
    UM_MAP_CONFIRM_AUTO_MOVE = 1146,   // wParam: follow flag, lParam: code | slot << 16
    UM_MAP_CANCEL_COMMAND = 1147,
};

class VRHCTroopCommandWindow : public qfCWindow {
public:
    // (x, y): the map window's client point the window opens at.
    VRHCTroopCommandWindow(qfCWindow* mapWindow, VRHCGame& game, int x, int y, int country, int slot, int col,
                           int row, bool moved, bool afterMove);
    ~VRHCTroopCommandWindow() override;

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    void SetShadowRegion();

private:
    void PostToMap(UINT message, WPARAM wParam);

    VRHCGame& game;
    qfCWindow* mapWindow;
    std::unique_ptr<qfCBitmap> background;
    qfCToolTip* toolTip = nullptr;
    int country;
    int slot;
    int col;
    int row;
    POINT requested;
    bool moved;
    bool afterMove;
};
