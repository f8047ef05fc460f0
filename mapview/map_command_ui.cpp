// The map window's side of the command logic.
#include "map_command_ui.h"
#include "game.h"
#include "main_window_services.h"
#include "map_window.h"
#include "arm_change_dialog.h"
#include "command_availability.h"
#include "merge_dialog.h"
#include "message_box.h"
#include "panel_pick.h"
#include "weapon_menu.h"
#include "unit_command_window.h"
#include "unit_pick_dialog.h"
#include <cstdio>

namespace {

// A click of the person whose turn it is, on a map in play.
bool AcceptsPersonClicks(const VRHCGame* game, const VRHCMapWindow& map)
{
    // The null test comes first, since the turn logic's handlers may call this before a game
    // exists. A country handed over to delegated play gets no clicks even though it still counts
    // as a player country.
    return game && game->turn.gameRunning && game->view.inputEnabled && map.IsMapActive() &&
           game->IsPlayerCountry(game->turn.state.currentCountry) && !game->turnPlay.delegated;
}

// A person's click that may play the turn: in a remote game only the local player's.
bool AcceptsTurnClicks(const VRHCGame* game, const VRHCMapWindow& map)
{
    if (!AcceptsPersonClicks(game, map))
        return false;
    // A network game and a mail game both restrict clicks to the local player's country. In a game
    // on one machine each person's country passes, so several people can take turns at the same
    // window.
    const bool remote = game->IsNetworkGame() || game->remotePlay.mailGame;
    return !remote || game->turn.state.currentCountry == game->GetLocalPlayerCountry();
}

// The player's clicks in the action phase. It can't hold together with AcceptsProductionClicks,
// because both compare the same phase with different values.
bool AcceptsActionClicks(const VRHCGame* game, const VRHCMapWindow& map)
{
    return AcceptsTurnClicks(game, map) && game->turn.state.phase == FASE_ACTION;
}

// The production phase while the game waits for input.
bool AcceptsProductionClicks(const VRHCGame* game, const VRHCMapWindow& map)
{
    return AcceptsTurnClicks(game, map) && game->turn.state.phase == FASE_PRODUCT && game->command.waitingForPhase;
}

// The weapon menu's title: the shot's weapon for a missile shot, the weapon used otherwise.
int WeaponMenuTitleKind(int pickKind)
{
    // For example PK_FIRE_SLOT gives 0, PK_DESTROY_ARMAMENT 1 and PK_SELF_DESTRUCT_SLOT falls
    // through to 2.
    return pickKind == PK_FIRE_SLOT ? 0 : pickKind == PK_DESTROY_ARMAMENT ? 1 : 2;
}

} // namespace

// Only binds the reference, so the map window must outlive the controller. Nothing reacts to
// clicks until AddHandlers has run.
MapCommandController::MapCommandController(VRHCMapWindow& map) : map(map) {}

MapCommandController::~MapCommandController()
{
    // The window can be destroyed without this class being told, which leaves a dead handle here;
    // IsWindow filters that out.
    if (commandWindow && IsWindow(commandWindow))
        DestroyWindow(commandWindow);
}

// Each handler captures this, so the controller must stay alive and in place as long as the map
// window can dispatch messages. Handlers that return 1 set message.result themselves; a return of
// 0 leaves the message to the window.
void MapCommandController::AddHandlers()
{
    map.SetMessageHandler(WM_LBUTTONDOWN, [this](WindowMessageRecord& message) {
        VRHCGame* game = GetGame();
        map.HideQuickInfo(false);
        const bool placing = map.IsPlacementMode();
        if (game && (placing || AcceptsPersonClicks(game, map))) {
            // The casts to short keep the sign of the coordinates: a pixel one step left of the
            // client area arrives as 0xFFFF and must become -1, not 65535.
            HexPoint hex = map.HexFromPoint(static_cast<short>(LOWORD(message.lParam)),
                                            static_cast<short>(HIWORD(message.lParam)));
            // Placement mode counts as having no command, so a placement click updates the panel
            // even while a command is under way.
            const int state = logic.IsActive() && !placing ? logic.GetState() : MS_NONE;
            // While a route is planned or the command window is open, clicks leave the information
            // panel as it is.
            if (game->IsOnMap(hex.col, hex.row) && state != MS_ROUTE && state != MS_COMMAND_WINDOW)
                ShowClickInPanel(*game, hex, state != MS_NONE);
            // Placement ends here even for a click off the map, so it never falls through to the
            // production or action handling below.
            if (placing) {
                if (game->IsOnMap(hex.col, hex.row))
                    map.OnPlacementClick(hex.col, hex.row);
                return 0;
            }
        }
        // The game may still be null at this point; both Accepts functions test it before the
        // branches dereference it.
        if (AcceptsProductionClicks(game, map)) {
            HexPoint hex = map.HexFromPoint(static_cast<short>(LOWORD(message.lParam)),
                                            static_cast<short>(HIWORD(message.lParam)));
            if (game->IsOnMap(hex.col, hex.row))
                map.OnProductionClick(hex.col, hex.row);
        } else if (AcceptsActionClicks(game, map)) {
            HexPoint hex = map.HexFromPoint(static_cast<short>(LOWORD(message.lParam)),
                                            static_cast<short>(HIWORD(message.lParam)));
            logic.OnActionClick(*game, hex.col, hex.row);
        }
        return 0;   // the window's own handling (ending a drag) follows
    });
    map.SetMessageHandler(WM_RBUTTONDOWN, [this](WindowMessageRecord& message) {
        VRHCGame* game = GetGame();
        // Without a command to step back from, or with input off as during a message box, the
        // right click is left to the window.
        if (!game || !logic.IsActive() || !game->view.inputEnabled)
            return 0;
        logic.CancelCommandStep(*game);
        message.result = 0;
        return 1;
    });
    map.SetMessageHandler(UM_MAP_COMMAND, [this](WindowMessageRecord& message) {
        // wParam carries the command code. The message counts as handled even when there is no
        // game.
        if (VRHCGame* game = GetGame())
            logic.DispatchCommand(*game, static_cast<int>(message.wParam));
        message.result = 0;
        return 1;
    });
    map.SetMessageHandler(UM_MAP_MOVE_ONLY, [this](WindowMessageRecord& message) {
        if (VRHCGame* game = GetGame())
            logic.ExecuteMoveOnly(*game);
        message.result = 0;
        return 1;
    });
    map.SetMessageHandler(UM_MAP_BEGIN_GROUP_COMMAND, [this](WindowMessageRecord& message) {
        if (VRHCGame* game = GetGame())
            logic.BeginCommandForCurrentTroop(*game);
        message.result = 0;
        return 1;
    });
    map.SetMessageHandler(UM_MAP_CONFIRM_AUTO_MOVE, [this](WindowMessageRecord& message) {
        // wParam holds the follow value, and lParam packs the troop code in its low word and the
        // slot in its high word.
        if (VRHCGame* game = GetGame())
            logic.ConfirmAutoMove(*game, static_cast<int>(message.wParam), LowWord(static_cast<int32_t>(message.lParam)),
                                  HighWord(static_cast<int32_t>(message.lParam)));
        message.result = 0;
        return 1;
    });
    map.SetMessageHandler(UM_MAP_CANCEL_COMMAND, [this](WindowMessageRecord& message) {
        if (VRHCGame* game = GetGame())
            logic.CancelCommand(*game);
        message.result = 0;
        return 1;
    });
}

// The window is closed before the logic forgets its state. Clearing panelTroop keeps the first
// click in the next game from continuing after a troop of the last one.
void MapCommandController::Reset()
{
    CloseCommandWindow();
    logic.Reset();
    panelTroop = {-1, -1, -1};
}

HWND MapCommandController::GetCommandWindow() const
{
    return commandWindow && IsWindow(commandWindow) ? commandWindow : nullptr;
}

int MapCommandController::Box(const std::string& text, const char* caption, UINT style)
{
    // Questions are shown with the map's hover and clicks off.
    VRHCGame* game = GetGame();
    // The old value is saved and put back instead of simply setting 1, so input that was already
    // off stays off after the answer.
    uint8_t saved = game ? game->view.inputEnabled : 0;
    if (game)
        game->view.inputEnabled = 0;
    int answer = ShowMessageBox(map.GetHandle(), text.c_str(), caption, style);
    if (game)
        game->view.inputEnabled = saved;
    return answer;
}

bool MapCommandController::Ask(const std::string& text, const char* caption)
{
    // Any answer other than Yes, including a box that failed to open, counts as No.
    return Box(text, caption, MB_YESNO) == IDYES;
}

void MapCommandController::Notify(const std::string& text, const char* caption)
{
    Box(text, caption, MB_OK);
}

void MapCommandController::OpenCommandWindow(int col, int row, bool moved, bool airDrop)
{
    // Closing first keeps at most one command window open; without it the old handle would be
    // overwritten and that window could no longer be closed from here.
    CloseCommandWindow();
    VRHCGame* game = GetGame();
    if (!game)
        return;
    POINT at = map.PlaceCommandWindow(col, row);
    // Only the window's handle is kept, not the object, so later access goes through the handle
    // and nothing here deletes the object.
    auto* window = new VRHCTroopCommandWindow(&map, *game, at.x, at.y, game->command.actingCountry, game->command.actingSlot, col,
                                              row, moved, airDrop);
    commandWindow = window->GetHandle();
}

void MapCommandController::CloseCommandWindow()
{
    // Clearing the handle afterwards makes a second call harmless.
    if (HWND window = GetCommandWindow())
        DestroyWindow(window);
    commandWindow = nullptr;
}

void MapCommandController::ShowCommandWindow(bool show)
{
    // SW_SHOWNA shows the window without activating it, so the keyboard focus stays where it was.
    if (HWND window = GetCommandWindow())
        ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
}

void MapCommandController::Redraw()
{
    map.Refresh();
}

bool MapCommandController::PickEntry(int mode, const std::vector<int32_t>& first, const std::vector<int32_t>& second,
                                     int32_t& chosen)
{
    VRHCGame* game = GetGame();
    if (!game)
        return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The dialog is placed 130 pixels left of the cursor at the same height: a cursor at (500,
    // 300) gives (370, 300).
    return RunUnitPickDialog(&map, *game, mode, POINT{cursor.x - 130, cursor.y}, first, second, chosen);
}

// Shows the slots as a popup at the cursor and waits for the choice. When it returns false, chosen
// is left unchanged.
bool MapCommandController::PickSlot(int kind, const std::vector<int>& slots, int& chosen)
{
    VRHCGame* game = GetGame();
    if (!game || slots.empty())
        return false;
    // The owner-drawn weapon menu: the map window measures and draws its items and frees it when the
    // menu loop ends.
    game->ClearPopupPairs();
    // The pairs were cleared just before, so entries left from an earlier popup can't be taken for
    // this menu's items.
    HMENU menu = PopupMenu::CreateWeaponMenu(*game, slots, WeaponMenuTitleKind(kind));
    if (!menu)
        return false;
    // Until the map window accepts the menu it belongs to this method, which must destroy it on
    // failure. After success it must not be destroyed here.
    if (!map.AddWeaponPopup(menu)) {
        DestroyMenu(menu);
        return false;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the item's id instead of sending WM_COMMAND; a menu
    // closed without a choice returns 0.
    const int picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, map.GetHandle(), nullptr);
    int code = 0;
    int slot = 0;
    // An item's id minus POPUP_PAIR_FIRST_ID is its pair index, so the first id itself looks up
    // index 0. Only the pair's slot is passed on.
    if (picked < static_cast<int>(POPUP_PAIR_FIRST_ID) ||
        !game->GetPopupPair(picked - static_cast<int>(POPUP_PAIR_FIRST_ID), code, slot))
        return false;
    chosen = slot;
    return true;
}

int MapCommandController::RunAttackDialog(CombatPairRecord& pair, int moved)
{
    return map.RunAttackConfirm(pair, moved, 0);
}

bool MapCommandController::RunMemberDialog(int code, HexPoint partner, int partnerSlot, int& members)
{
    VRHCGame* game = GetGame();
    if (!game)
        return false;
    const HexPoint commandHex = logic.GetCommandHex();
    // A merge needs the partner's slot and a split the partner hex, so each ignores the other
    // argument. Any code except CMD_MERGE opens the split dialog.
    if (code == CMD_MERGE)
        return RunMergeDialog(&map, *game, game->command.actingCountry, game->command.actingSlot, partnerSlot, commandHex, members);
    return RunSplitDialog(&map, *game, game->command.actingCountry, game->command.actingSlot, commandHex, partner, members);
}

bool MapCommandController::RunRearmDialog(int& pack)
{
    VRHCGame* game = GetGame();
    // Without a game the && stops before the dialog and pack stays untouched.
    return game && RunArmChangeDialog(&map, *game, game->command.actingCountry, game->command.actingSlot, -1, pack);
}

void MapCommandController::CommandModeEntered()
{
    if (VRHCGame* game = GetGame())
        game->services.mainWindow->NotifyCommandModeEntered();
}

void MapCommandController::CommandModeLeft()
{
    if (VRHCGame* game = GetGame())
        game->services.mainWindow->NotifyCommandModeLeft();
}

void MapCommandController::GroupSelectionCancelled()
{
    if (VRHCGame* game = GetGame())
        game->services.mainWindow->PostRequest(UM_MAIN_CANCEL_GROUP, 0, 0);
}

void MapCommandController::PostFollowTarget(int follow, int32_t entry)
{
    if (VRHCGame* game = GetGame())
        game->services.mainWindow->PostRequest(UM_MAIN_GROUP_TARGET, static_cast<WPARAM>(follow), static_cast<LPARAM>(entry));
}

void MapCommandController::ShowClickInPanel(VRHCGame& game, HexPoint hex, bool commandActive)
{
    std::vector<TroopRef> troops;
    game.GetHexTroops(hex.col, hex.row, troops);
    MainWindowServices& main = *game.services.mainWindow;
    // During a command, a click on an empty hex keeps the troop already shown. Without a command
    // the choice runs on an empty hex too.
    if (!troops.empty() || !commandActive) {
        // The previous choice goes in and the new one is stored, which lets repeated clicks on a
        // stack step through its troops.
        TroopRef shown = ChoosePanelTroop(game, hex.col, hex.row, panelTroop, game.turn.state.viewpointCountry,
                                          game.view.options.layerMasks[0]);
        panelTroop = shown;
        main.ShowUnitInPanel(shown.code, shown.slot);
    }
    main.ShowHexInPanel(hex.col, hex.row);
    main.UpdatePanelDefence(1);
}

// Shows a troop at the logic's request without touching panelTroop, so the stepping by clicks goes
// on from the last clicked troop.
void MapCommandController::ShowUnitInPanel(int code, int slot)
{
    if (VRHCGame* game = GetGame())
        game->services.mainWindow->ShowUnitInPanel(code, slot);
}
