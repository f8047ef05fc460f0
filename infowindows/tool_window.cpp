// VRHCToolWindow: creation and placement, the buttons and both message sets.
#include "tool_window.h"
#include "dc.h"
#include "bitmap.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "ini.h"
#include "main_window_services.h"
#include "map_sheets.h"
#include "skin_button.h"
#include "tool_window_states.h"
#include "work_area.h"

namespace {

// Latch buttons: id, face, x, y.
struct LatchPlace {
    int id, face, x, y;
};
// The face number selects the button's picture and the id is what OnCommand receives. The gap at y
// = 32 in the two columns is taken by the zoom buttons.
const LatchPlace LATCH_BUTTONS[] = {
    {TB_NEXT_TROOP, 0, 4, 4},      {TB_NEXT_BUILDING, 1, 84, 4},   {TB_HEX_FRAME, 2, 4, 56},
    {TB_LABELS, 3, 84, 56},        {TB_BORDERS, 4, 4, 80},         {TB_SUPPLY_LINES, 5, 84, 80},
    {TB_WEAPON_LIST, 6, 4, 108},   {TB_LAND_LIST, 7, 84, 108},     {TB_TROOP_LIST, 8, 4, 132},
    {TB_COUNTRY_INFO, 9, 84, 132}, {TB_CONDITION_INFO, 10, 4, 156}, {TB_RULE_INFO, 11, 84, 156},
};

// The requests of the buttons that simply pass a click on.
struct ButtonRequest {
    int id;
    UINT request;
};
// OnCommand looks a clicked id up here, posts its request and flips the button. The next, zoom and
// end buttons are not listed, because each group is handled before the search.
const ButtonRequest TOGGLE_REQUESTS[] = {
    {TB_TROOP_LIST, UM_MAIN_TOGGLE_TROOP_LIST},     {TB_COUNTRY_INFO, UM_MAIN_TOGGLE_COUNTRY_INFO},
    {TB_CONDITION_INFO, UM_MAIN_TOGGLE_CONDITION_INFO}, {TB_RULE_INFO, UM_MAIN_TOGGLE_RULE_INFO},
    {TB_WEAPON_LIST, UM_MAIN_TOGGLE_WEAPON_LIST},   {TB_LAND_LIST, UM_MAIN_TOGGLE_LAND_LIST},
    {TB_HEX_FRAME, UM_MAIN_TOGGLE_HEX_FRAME},       {TB_LABELS, UM_MAIN_TOGGLE_MAP_LABELS},
    {TB_BORDERS, UM_MAIN_TOGGLE_BORDERS},           {TB_SUPPLY_LINES, UM_MAIN_TOGGLE_SUPPLY_LINES},
};

// The window-exists messages and the button each sets.
const ButtonRequest WINDOW_STATE_MESSAGES[] = {
    {TB_WEAPON_LIST, UM_TOOL_WEAPON_LIST},       {TB_LAND_LIST, UM_TOOL_LAND_LIST},
    {TB_COUNTRY_INFO, UM_TOOL_COUNTRY_INFO},     {TB_TROOP_LIST, UM_TOOL_TROOP_LIST},
    {TB_CONDITION_INFO, UM_TOOL_CONDITION_INFO}, {TB_RULE_INFO, UM_TOOL_RULE_INFO},
};

// These are enabled and disabled as one group by UpdateInfoButtons.
const int INFO_BUTTONS[] = {TB_TROOP_LIST, TB_COUNTRY_INFO, TB_CONDITION_INFO, TB_RULE_INFO, TB_WEAPON_LIST, TB_LAND_LIST};

constexpr int RULE_PRODUCTION = 33;
constexpr int RULE_SUPPLY_LINES = 38;
constexpr int CLICK_SOUND = 15;

} // namespace

VRHCToolWindow::VRHCToolWindow(qfCWindow* parent) : qfCWindow(VRHC_TOOLWINDOW_CNAME, parent, 0)
{
    game = GetGame();
    // A background that can't be loaded leaves the pointer null; the window is still created and
    // WM_PAINT just draws nothing.
    try {
        std::string path;
        auto picture = std::make_unique<qfCBitmap>();
        picture->LoadFromFile(BuildDataPath(path, "tool_bg.bmp", DF_BMP).c_str(), 0);
        background = std::move(picture);
    } catch (qfCError* error) {
        delete error;
    }
    // Comes last, because Create already reads game for the settings and the button states.
    Create();
}

VRHCToolWindow::~VRHCToolWindow() = default;

bool VRHCToolWindow::Create()
{
    title = "ツール";
    // WS_CLIPCHILDREN keeps the background painting from drawing over the buttons.
    style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    windowClass.hbrBackground = nullptr;
    const bool left = game && game->settings.leftInfoPanel;
    RECT frame{0, 0, TOOL_CLIENT_WIDTH, TOOL_CLIENT_HEIGHT};
    // Enlarges the client size to the size of the whole window for this style, so that the client
    // area comes out exactly as the buttons and the shape expect.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The position comes from the settings file. Without an entry the window starts at x = 216 if
    // the information panel is on the left, otherwise one scroll bar's width from the edge.
    x = qfCIniEntry(INI_WINDOW_INFO, (std::string(VRHC_TOOLWINDOW_CNAME) + "WindowPosLeft").c_str())
            .ReadInt(left ? 216 : GetSystemMetrics(SM_CXVSCROLL));
    y = qfCIniEntry(INI_WINDOW_INFO, (std::string(VRHC_TOOLWINDOW_CNAME) + "WindowPosTop").c_str()).ReadInt(0);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    if (!qfCWindow::Create())
        return false;
    MoveInWorkArea(x, y, width, height, TRUE, WAF_WHOLE);
    // The order matters: UpdatePhaseButtons finds the buttons by id, so they must exist first, and
    // the window is shown only when the states and the shape are set.
    CreateButtons();
    UpdatePhaseButtons();
    SetShadowRegion();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return true;
}

void VRHCToolWindow::CreateButtons()
{
    // No pointers to the buttons are kept here; the other methods find them again through
    // GetDlgItem with their id.
    for (const LatchPlace& place : LATCH_BUTTONS)
        new VRHCToolLatchButton(this, place.face, place.id, place.x, place.y);
    // Places the three buttons at x = 44, 84 and 124. Their ids must be consecutive, as OnCommand
    // and UpdateScale also count from TB_ZOOM_16.
    for (int i = 0; i < 3; ++i)
        new VRHCToolButton40(this, i, TB_ZOOM_16 + i, 44 + 40 * i, 32);
    // Both end buttons take the same place, so only one of them may be shown at a time;
    // UpdatePhaseButtons chooses which.
    new VRHCToolButton160(this, 0, TB_END_ACTION, 4, 188);
    new VRHCToolButton160(this, 1, TB_END_PRODUCTION, 4, 188);
    UpdateScale();
    if (game) {
        SetPushed(TB_HEX_FRAME, game->view.options.switches[MVS_HEX_FRAME] != 0);
        // One button stands for two label settings and shows pushed when either is on.
        SetPushed(TB_LABELS, game->settings.mapOnLabel || game->settings.mapOnWinLabel);
        SetPushed(TB_BORDERS, game->view.options.switches[MVS_BORDERS] != 0);
        SetPushed(TB_SUPPLY_LINES, game->settings.supplyLine != 0);
        Show(TB_SUPPLY_LINES, game->GetRuleOption(RULE_SUPPLY_LINES) != 0);
    }
    // Only a starting state; Create calls UpdatePhaseButtons right afterwards, which sets both
    // buttons from the game.
    Show(TB_END_ACTION, false);
    Enable(TB_END_PRODUCTION, false);
}

bool VRHCToolWindow::IsPushed(int id) const
{
    // A control that is missing or is not a bitmap button makes the cast null and counts as not
    // pushed.
    auto* button = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(GetDlgItem(handle, id)));
    return button && button->alwaysPushed;
}

void VRHCToolWindow::SetPushed(int id, bool pushed)
{
    HWND window = GetDlgItem(handle, id);
    if (auto* button = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(window))) {
        button->alwaysPushed = pushed ? 1 : 0;
        // Repaints the button at once instead of waiting for the next WM_PAINT, so the new state
        // is visible immediately.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void VRHCToolWindow::FlipPushed(int id) { SetPushed(id, !IsPushed(id)); }

void VRHCToolWindow::Enable(int id, bool enable) { EnableWindow(GetDlgItem(handle, id), enable); }

void VRHCToolWindow::Show(int id, bool show) { ShowWindow(GetDlgItem(handle, id), show ? SW_SHOW : SW_HIDE); }

void VRHCToolWindow::UpdateScale()
{
    // zoomSize is the index of the button, 0 to 2; without a game the middle one is taken.
    const int zoom = game ? game->view.options.zoomSize : 1;
    for (int i = 0; i < 3; ++i) {
        // The current zoom is shown pushed and is disabled, so it can't be chosen again; the other
        // two are released and enabled.
        SetPushed(TB_ZOOM_16 + i, i == zoom);
        Enable(TB_ZOOM_16 + i, i != zoom);
    }
}

void VRHCToolWindow::UpdatePhaseButtons()
{
    const bool waiting = game && game->command.waitingForPhase != 0;
    const bool action = game && game->turn.state.phase == FASE_ACTION;
    const bool production = game && game->GetRuleOption(RULE_PRODUCTION) != 0;
    // The choice itself is made from plain values in ComputeToolPhaseButtons; this method only
    // gathers the inputs and applies the result.
    const ToolPhaseButtons buttons = ComputeToolPhaseButtons(waiting, action, production);
    Enable(TB_END_ACTION, buttons.endActionEnabled);
    Show(TB_END_ACTION, buttons.endActionShown);
    Enable(TB_END_PRODUCTION, buttons.endProductionEnabled);
    Show(TB_END_PRODUCTION, buttons.endProductionShown);
    Enable(TB_NEXT_TROOP, buttons.nextEnabled);
    Enable(TB_NEXT_BUILDING, buttons.nextEnabled);
    // The information buttons also depend on waitingForPhase, so they have to follow every phase
    // update.
    UpdateInfoButtons();
}

void VRHCToolWindow::UpdateInfoButtons()
{
    // Without a game the inputs keep their defaults.
    ToolInfoInputs inputs;
    if (game) {
        inputs.waitingForPlayer = game->command.waitingForPhase != 0;
        inputs.abortPending = game->IsAbortRequested();
        inputs.networkGame = game->IsNetworkGame();
        const int current = game->turn.state.currentCountry;
        // An index of 8 or more names no country, so the pointer stays null and the side does not
        // count as a person's.
        const CountryRecord* country = current < 8 ? game->GetCountry(current) : nullptr;
        inputs.currentCountryIsPerson = country && country->control == CC_PERSON;
        // The host runs the computer's sides, so an abort request waits for its answer there.
        inputs.participantFlag = game->remotePlay.participants.isHost != 0;
    }
    const bool enabled = ComputeToolInfoButtonsEnabled(inputs);
    for (int id : INFO_BUTTONS)
        Enable(id, enabled);
}

void VRHCToolWindow::SetShadowRegion()
{
    // The region starts as the solid 168 x 216 panel. The loop then adds single pixels to the
    // right of it and below it wherever IsToolShapePixel says so, which gives a dotted shadow with
    // the map visible between the dots.
    HRGN shape = CreateRectRgn(0, 0, 168, 216);
    for (int y = 0; y < TOOL_CLIENT_HEIGHT; ++y) {
        for (int x = 0; x < TOOL_CLIENT_WIDTH; ++x) {
            if ((x < 168 && y < 216) || !IsToolShapePixel(x, y))
                continue;
            HRGN dot = CreateRectRgn(x, y, x + 1, y + 1);
            CombineRgn(shape, shape, dot, RGN_OR);
            // CombineRgn has merged the dot into shape, so its own handle must be freed; one is
            // created for every shadow pixel.
            DeleteObject(dot);
        }
    }
    // The window owns the region from here on.
    if (!SetWindowRgn(handle, shape, TRUE))
        DeleteObject(shape);
}

void VRHCToolWindow::ClickSound()
{
    if (game && game->settings.playSe)
        game->services.mainWindow->PlaySoundEffect(CLICK_SOUND);
}

void VRHCToolWindow::Request(UINT message, WPARAM wParam)
{
    // Posted, not sent, so the click handler goes on without waiting for the main window to act.
    PostMessageA(parent->GetHandle(), message, wParam, 0);
}

int VRHCToolWindow::OnCommand(WindowMessageRecord& message, int id, int code)
{
    // Relies on the ids of this window forming one range from TB_NEXT_TROOP to TB_END_PRODUCTION;
    // commands outside it go to the base class.
    if (id < TB_NEXT_TROOP || id > TB_END_PRODUCTION)
        return qfCWindow::OnCommand(message, id, code);
    if (id == TB_NEXT_TROOP || id == TB_NEXT_BUILDING) {
        // A latch button acts only for a click it was drawn pressed for.
        auto* latch = dynamic_cast<VRHCToolLatchButton*>(qfCWindow::FromHandle(GetDlgItem(handle, id)));
        if (!latch || !latch->pressedMarker)
            return 1;
        // The marker is used up here, so one press gives one request; a click without it is
        // swallowed.
        latch->pressedMarker = 0;
        ClickSound();
        Request(id == TB_NEXT_TROOP ? UM_MAIN_NEXT_TROOP : UM_MAIN_NEXT_BUILDING);
        return 1;
    }
    if (id >= TB_ZOOM_16 && id <= TB_ZOOM_48) {
        ClickSound();
        FlipPushed(id);
        // The request carries the hex size in pixels: the three buttons give 16, 32 and 48. The
        // flip above is provisional, as UpdateScale later sets all three buttons from the actual
        // zoom.
        Request(UM_MAIN_SET_VIEW_SCALE, static_cast<WPARAM>(16 * (id - TB_ZOOM_16 + 1)));
        return 1;
    }
    if (id == TB_END_ACTION || id == TB_END_PRODUCTION) {
        // Not while a unit command is being set up.
        if (game && game->command.inProgress)
            return 1;
        // Disabled before the request goes out, so a quick second click can't ask to end the phase
        // twice.
        Enable(id, false);
        ClickSound();
        const bool production = game && game->GetRuleOption(RULE_PRODUCTION) != 0;
        // The end-production button does double duty: without the production rule it is the one
        // shown during play, and ToolEndPhaseRequest then makes it end the action phase.
        Request(id == TB_END_ACTION ? UM_MAIN_END_ACTION_PHASE : ToolEndPhaseRequest(production));
        return 1;
    }
    for (const ButtonRequest& entry : TOGGLE_REQUESTS) {
        if (entry.id != id)
            continue;
        ClickSound();
        Request(entry.request);
        // The button changes at once, ahead of the main window's reaction. For the window buttons,
        // the messages in WINDOW_STATE_MESSAGES later set the state outright, whatever the flip
        // left.
        FlipPushed(id);
        return 1;
    }
    return 1;
}

int VRHCToolWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        if (background) {
            const SIZE size = background->GetSize();
            dc.DrawBitmap(0, 0, background->GetHandle(), RECT{0, 0, size.cx, size.cy});
        }
        message.result = 0;
        return 1;
    }
    // Reports the background as erased without drawing, since WM_PAINT covers it; filling it first
    // would flicker.
    case WM_ERASEBKGND:
        message.result = 1;
        return 1;
    case WM_CLOSE:
        // Closing is left to the main window; the tool window does not destroy itself here.
        Request(UM_MAIN_CLOSE_TOOL);
        message.result = 0;
        return 1;
    case WM_NCHITTEST:
        // The panel has no title bar, so every point outside the buttons acts as one and the
        // window can be dragged by it.
        message.result = HTCAPTION;
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_CTLCOLORBTN:
        // An empty brush keeps the system from filling the area behind the buttons, so the panel's
        // picture stays visible there.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_DESTROY:
        // The placement has to be saved now, while the handle is still valid.
        SavePlacement(VRHC_TOOLWINDOW_CNAME);
        return 0;
    case UM_TOOL_UPDATE_SCALE:
        UpdateScale();
        break;
    case UM_TOOL_UPDATE_PHASE:
        UpdatePhaseButtons();
        UpdateWindow(handle);
        break;
    case UM_TOOL_LABELS:
        // Set from the settings, unlike the three toggles below, which flip whatever the button
        // shows and so rely on it being in step.
        SetPushed(TB_LABELS, game && (game->settings.mapOnLabel || game->settings.mapOnWinLabel));
        break;
    case UM_TOOL_TOGGLE_HEX_FRAME:
        FlipPushed(TB_HEX_FRAME);
        break;
    case UM_TOOL_TOGGLE_BORDERS:
        FlipPushed(TB_BORDERS);
        break;
    case UM_TOOL_TOGGLE_SUPPLY_LINES:
        FlipPushed(TB_SUPPLY_LINES);
        break;
    case UM_TOOL_DISABLE_TURN_BUTTONS:
        for (int id : {TB_END_ACTION, TB_END_PRODUCTION, TB_NEXT_TROOP, TB_NEXT_BUILDING})
            Enable(id, false);
        break;
    case UM_TOOL_ENABLE_END_ACTION:
    case UM_TOOL_DISABLE_END_ACTION:
        // The pair of messages shares one branch, and the comparison supplies the enable flag; the
        // pairs below work the same way.
        Enable(TB_END_ACTION, message.msg == UM_TOOL_ENABLE_END_ACTION);
        break;
    case UM_TOOL_COMMAND_STARTED:
    case UM_TOOL_COMMAND_ENDED:
        // Both end buttons are switched, so it does not matter which of them is currently shown.
        Enable(TB_END_ACTION, message.msg == UM_TOOL_COMMAND_ENDED);
        Enable(TB_END_PRODUCTION, message.msg == UM_TOOL_COMMAND_ENDED);
        break;
    case UM_TOOL_DISABLE_END_PRODUCTION:
    case UM_TOOL_ENABLE_END_PRODUCTION:
        Enable(TB_END_PRODUCTION, message.msg == UM_TOOL_ENABLE_END_PRODUCTION);
        break;
    case UM_TOOL_UPDATE_INFO_BUTTONS:
        UpdateInfoButtons();
        break;
    default: {
        for (const ButtonRequest& entry : WINDOW_STATE_MESSAGES) {
            if (entry.request == message.msg) {
                // wParam tells whether the window exists, so repeating the message does no harm to
                // the state.
                SetPushed(entry.id, message.wParam != 0);
                message.result = 0;
                return 1;
            }
        }
        return qfCWindow::OnMessage(message);
    }
    }
    // Reached by the cases that leave the switch with break; they count as handled with result 0.
    message.result = 0;
    return 1;
}
