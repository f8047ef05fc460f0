// The unit command window: its buttons from the command mask, its drop-shadow shape, and the
// commands it hands back to the map window.
#include "unit_command_window.h"
#include "dc.h"
#include "bitmap.h"
#include "command_availability.h"
#include "control.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "main_window_services.h"
#include "map_commands.h"
#include "shadow_region.h"
#include "skin_button.h"
#include "work_area.h"

namespace {

// Builds a popup of command buttons and turns clicks into messages for the map. The constructor
// loads the picture and calls Create, which places the window, adds the buttons from the command
// mask, cuts the shape and shows it last. OnCommand then maps a button id back to its command
// code, while OnMessage handles painting, dragging and cancelling by right button. The body size
// here is the part of the shape without its shadow.
constexpr int BODY_WIDTH = 168;
constexpr int BODY_HEIGHT = 208;

} // namespace

VRHCTroopCommandWindow::VRHCTroopCommandWindow(qfCWindow* map, VRHCGame& game, int x, int y, int country, int slot,
                                               int col, int row, bool moved, bool afterMove)
    : qfCWindow(VRHC_TROOPCOMMANDWINDOW_CNAME, map, 0), game(game), mapWindow(map), country(country), slot(slot),
      col(col), row(row), requested{x, y}, moved(moved), afterMove(afterMove)
{
    // The picture comes before Create, which already shows the window. background is set only
    // after a successful load, so WM_PAINT can test it for null.
    try {
        std::string path;
        auto picture = std::make_unique<qfCBitmap>();
        picture->LoadFromFile(BuildDataPath(path, "com_bg.bmp", DF_BMP).c_str(), 0);
        background = std::move(picture);
    } catch (qfCError* error) {
        // Without its picture the window works unpainted.
        delete error;
    }
    deleteOnDestroy = 1;
    Create();
}

// Defined here because unique_ptr needs the complete qfCBitmap, which the header only declares.
VRHCTroopCommandWindow::~VRHCTroopCommandWindow() = default;

bool VRHCTroopCommandWindow::Create()
{
    title = "行動";
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = nullptr;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The requested point is in the map's client area, but a popup is placed in screen
    // coordinates.
    POINT at = requested;
    ClientToScreen(mapWindow->GetHandle(), &at);
    x = at.x;
    y = at.y;
    width = UNIT_COMMAND_CLIENT_WIDTH;
    height = UNIT_COMMAND_CLIENT_HEIGHT;
    if (!qfCWindow::Create())
        return false;
    if (game.settings.troopCommandFix)
        RestorePlacement(VRHC_TROOPCOMMANDWINDOW_CNAME, false, false);
    // Reads the position back, as it may differ from the requested one by now, and fits the fixed
    // size into the work area from there.
    RECT placed{};
    GetWindowRect(handle, &placed);
    MoveInWorkArea(placed.left, placed.top, UNIT_COMMAND_CLIENT_WIDTH, UNIT_COMMAND_CLIENT_HEIGHT, FALSE, WAF_WHOLE);

    toolTip = new qfCToolTip(this);
    // A zero initial delay brings the tips up without a wait.
    SendMessageA(toolTip->GetHandle(), TTM_SETDELAYTIME, TTDT_INITIAL, 0);

    uint32_t mask = GetCommandWindowMask(game, country, slot, col, row, moved, afterMove);
    const TroopRecord* troop = game.GetTroop(country, slot);
    for (const CommandButtonPlace& place : LayoutCommandButtons(game, mask)) {
        qfCWindow* button = nullptr;
        if (place.wide) {
            button = new VRHCCommandButton(this, place.face, place.id, place.x, place.y);
        } else {
            auto* numbered = new VRHCNumberedCommandButton(this, place.face, place.id, place.x, place.y);
            // The fire button counts down the launch delay of a loaded slot (the last one wins).
            for (int weaponSlot = 0; troop && place.code == CMD_FIRE && weaponSlot < 5; ++weaponSlot)
                if (troop->ammunition[weaponSlot] > 0 && troop->launchDelays[weaponSlot] > 0) {
                    numbered->showNumber = 1;
                    numbered->number = troop->launchDelays[weaponSlot];
                }
            button = numbered;
        }
        EnableWindow(button->GetHandle(), place.enabled);
        toolTip->AddTool(button->GetHandle(), place.tooltip);
    }
    // The style lacks WS_VISIBLE, so the region and buttons are ready before the next call shows
    // the window.
    SetShadowRegion();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return true;
}

void VRHCTroopCommandWindow::SetShadowRegion()
{
    // Windows owns the region after this call, so it must not be deleted or reused here.
    SetWindowRgn(handle,
                 CreateDitheredShadowRegion(BODY_WIDTH, BODY_HEIGHT, UNIT_COMMAND_CLIENT_WIDTH,
                                            UNIT_COMMAND_CLIENT_HEIGHT, 8, 8),
                 TRUE);
}

void VRHCTroopCommandWindow::PostToMap(UINT message, WPARAM wParam)
{
    PostMessageA(mapWindow->GetHandle(), message, wParam, 0);
}

int VRHCTroopCommandWindow::OnCommand(WindowMessageRecord& message, int id, int)
{
    // The end-of-action button has its own message and bypasses the command codes.
    if (id == END_ACTION_BUTTON) {
        PostToMap(UM_MAP_MOVE_ONLY, 0);
        message.result = 0;
        return 1;
    }
    // The full mask lets any button's id be found without working out the mask of the opening
    // again. Returning 0 leaves an unknown id unhandled.
    for (const CommandButtonPlace& place : LayoutCommandButtons(game, ~0u))
        if (place.id == id) {
            game.services.mainWindow->PostMapCommand(place.code);
            message.result = 0;
            return 1;
        }
    return 0;
}

int VRHCTroopCommandWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        if (background)
            dc.DrawBitmap(0, 0, background->GetHandle(),
                          RECT{0, 0, UNIT_COMMAND_CLIENT_WIDTH, UNIT_COMMAND_CLIENT_HEIGHT});
        message.result = 0;
        return 1;
    }
    // Claims the erasing as done, since WM_PAINT covers the client area; this avoids flicker.
    case WM_ERASEBKGND:
        message.result = 1;
        return 1;
    // Calling the whole body a caption lets the user drag it anywhere, and makes right presses
    // there arrive as WM_NCRBUTTONDOWN.
    case WM_NCHITTEST:
        message.result = HTCAPTION;
        return 1;
    case WM_MOVING:
        // Windows uses the changed rectangle as the drag position, so the window stops at the work
        // area's edge.
        if (auto* rect = reinterpret_cast<RECT*>(message.lParam))
            ClampRectToWorkArea(*rect);
        message.result = TRUE;
        return 1;
    case WM_CLOSE:
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDOWN:
        game.services.mainWindow->PostMapCommand(CMD_CANCEL);
        message.result = 0;
        return 1;
    // A right press on a button goes to that child; the window hears of it only through this
    // notification.
    case WM_PARENTNOTIFY:
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN)
            game.services.mainWindow->PostMapCommand(CMD_CANCEL);
        return 0;
    case WM_DESTROY:
        // The place is saved whatever troopCommandFix says; that setting only decides whether
        // Create restores it.
        SavePlacement(VRHC_TROOPCOMMANDWINDOW_CNAME);
        return 0;
    default:
        return 0;
    }
}
