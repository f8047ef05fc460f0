// VRHCAutoMoveSetWindow: creation, the group buttons and the group's first troop and size.
#include "auto_move_set_window.h"
#include "bitmap.h"
#include "data_path.h"
#include "dc.h"
#include "error.h"
#include "game.h"
#include "main_window.h"
#include "skin_button.h"
#include <cstdio>
#include <cstring>

namespace {

// Shows a small tool window drawn from an off-screen bitmap and turns its button clicks into
// messages posted to the parent window, without changing the game itself. Texts are drawn into a
// working copy of the background, while a second copy stays untouched so that old texts can be
// wiped. The button states are worked out from the game's phase, command and group state, and the
// UM_AUTOMOVE messages make the window read that state again. The constructor loads the pictures
// before it creates the window, because creation already draws into them.
struct ButtonPlace {
    int id, face, x, y;
};
// The faces are numbered in this order, independently of the ids: AMB_BEGIN is 1002 but uses face
// 0.
constexpr ButtonPlace BUTTONS[] = {
    {AMB_BEGIN, 0, 12, 12}, {AMB_CONFIRM, 1, 12, 38}, {AMB_TARGET, 2, 12, 64},
    {AMB_RUN, 3, 96, 64},   {AMB_CANCEL, 4, 196, 64},
};

constexpr RECT NAME_BOX{88, 16, 282, 30};
// One pixel inside NAME_BOX on each side, so the text keeps off the edge of the black box.
constexpr RECT NAME_TEXT{89, 17, 281, 29};
constexpr RECT COUNT_BOX{239, 38, 257, 50};

} // namespace

// At most one step is open, and the highlight marks the step before it. With a group under way but
// not confirmed the step is CONFIRM: begin is highlighted but disabled, target is off and cancel
// is on.
AutoMoveGroupButtons SyncAutoMoveButtons(bool groupUnderWay, bool groupConfirmed, bool beginAllowed)
{
    enum Step { NONE, BEGIN, CONFIRM, TARGET } step = NONE;
    AutoMoveGroupButtons buttons;
    if (!groupUnderWay) {
        step = beginAllowed ? BEGIN : NONE;
    } else {
        buttons.cancel.enabled = true;
        step = groupConfirmed ? TARGET : CONFIRM;
    }
    buttons.begin.highlighted = step == CONFIRM;
    buttons.begin.enabled = step == BEGIN;
    buttons.confirm.highlighted = step == TARGET;
    // Confirm stays off even in the CONFIRM step; UM_AUTOMOVE_GROUP_CHANGED is what enables it.
    buttons.confirm.enabled = false;
    buttons.target.enabled = step == TARGET;
    return buttons;
}

bool IsAutoMoveBeginAllowed(const VRHCGame& game)
{
    return game.turn.state.phase == FASE_ACTION && game.command.waitingForPhase && !game.command.inProgress;
}

bool IsAutoMoveRunAllowed(const VRHCGame& game)
{
    return game.turn.state.phase == FASE_ACTION && game.HasReadyAutoMoveTroop() && !game.command.inProgress &&
           !game.troopGroup.mode;
}

// The width is a minimum: 7 becomes two spaces and the digit, while 1000 keeps all four digits.
std::string FormatGroupCount(int count)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3d", count);
    return text;
}

VRHCAutoMoveSetWindow::VRHCAutoMoveSetWindow(qfCWindow* parent)
    : qfCWindow(VRHC_AUTOMOVESETWINDOW_CNAME, parent, 0)
{
    deleteOnDestroy = 1;
    game = GetGame();
    try {
        std::string path;
        BuildDataPath(path, "automove.bmp", DF_BMP);
        auto working = std::make_unique<qfCBitmap>();
        working->LoadFromFile(path.c_str(), 0);
        auto copy = std::make_unique<qfCBitmap>();
        copy->LoadFromFile(path.c_str(), 0);
        // The members are set only after both loads succeeded, so an error leaves both null and
        // the drawing code skips them.
        picture = std::move(working);
        pristine = std::move(copy);
    } catch (qfCError* error) {
        delete error;
    }
    // Called from the constructor, this reaches the Create of this class even if a derived class
    // overrides it.
    Create();
}

// Defined here because unique_ptr needs the complete qfCBitmap to delete it, and the header only
// declares the class.
VRHCAutoMoveSetWindow::~VRHCAutoMoveSetWindow() = default;

bool VRHCAutoMoveSetWindow::Create()
{
    title = "オート移動";
    style = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    exStyle = WS_EX_TOOLWINDOW;
    // With no class brush Windows fills no background; WM_ERASEBKGND draws the picture instead.
    windowClass.hbrBackground = nullptr;
    x = 216;
    y = 0;
    // Starts as the wanted client area. AdjustWindowRectEx grows it by caption and borders and can
    // make left and top negative, so the outer size is taken as a difference.
    RECT frame{0, 0, AUTO_MOVE_CLIENT_WIDTH, AUTO_MOVE_CLIENT_HEIGHT};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    if (!qfCWindow::Create())
        return false;
    RestorePlacement(VRHC_AUTOMOVESETWINDOW_CNAME, false, false);
    RECT placed{};
    GetWindowRect(handle, &placed);
    // Sets the computed size again after the placement was restored; SWP_NOMOVE keeps the restored
    // position.
    SetWindowPos(handle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RestorePicture();
    DrawGroupInfo();
    // The pointers are not kept: later code finds each button by its id through GetDlgItem.
    for (const ButtonPlace& place : BUTTONS)
        new VRHCAutoMoveButton(this, place.face, place.id, place.x, place.y);
    UpdateRunButton();
    Enable(AMB_CANCEL, false);
    // Also turns confirm and target off, so after creation only begin and run can be enabled.
    UpdateBeginButton();
    ShowWindow(handle, SW_SHOWNOACTIVATE);
    return true;
}

bool VRHCAutoMoveSetWindow::IsEnabled(int id) const { return IsWindowEnabled(GetDlgItem(handle, id)) != 0; }

bool VRHCAutoMoveSetWindow::IsHighlighted(int id) const
{
    auto* button = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(GetDlgItem(handle, id)));
    return button && button->alwaysPushed;
}

void VRHCAutoMoveSetWindow::Enable(int id, bool enable) { EnableWindow(GetDlgItem(handle, id), enable); }

void VRHCAutoMoveSetWindow::Highlight(int id, bool highlight)
{
    HWND control = GetDlgItem(handle, id);
    if (auto* button = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(control))) {
        button->alwaysPushed = highlight ? 1 : 0;
        // alwaysPushed is a plain field, so the button must be told to repaint for the change to
        // show.
        InvalidateRect(control, nullptr, FALSE);
    }
}

void VRHCAutoMoveSetWindow::SetButton(int id, AutoMoveButtonState state)
{
    Highlight(id, state.highlighted);
    Enable(id, state.enabled);
}

// Confirm and target go off whatever the result. The result is also the begin input of
// Synchronise.
bool VRHCAutoMoveSetWindow::UpdateBeginButton()
{
    const bool allowed = game && IsAutoMoveBeginAllowed(*game);
    Enable(AMB_BEGIN, allowed);
    Enable(AMB_CONFIRM, false);
    Enable(AMB_TARGET, false);
    return allowed;
}

void VRHCAutoMoveSetWindow::UpdateRunButton() { Enable(AMB_RUN, game && IsAutoMoveRunAllowed(*game)); }

void VRHCAutoMoveSetWindow::Synchronise()
{
    const bool underWay = game && game->troopGroup.mode;
    // With a group under way UpdateBeginButton is skipped and allowed is false, which
    // SyncAutoMoveButtons does not read in that case.
    const bool allowed = !underWay && UpdateBeginButton();
    const AutoMoveGroupButtons buttons = SyncAutoMoveButtons(underWay, game && game->troopGroup.confirmed, allowed);
    SetButton(AMB_BEGIN, buttons.begin);
    SetButton(AMB_CONFIRM, buttons.confirm);
    SetButton(AMB_TARGET, buttons.target);
    Enable(AMB_CANCEL, buttons.cancel.enabled);
    // The old texts must be wiped before DrawGroupInfo writes the new ones, and the window is
    // invalidated last because painting copies from the finished picture.
    RestorePicture();
    DrawGroupInfo();
    UpdateRunButton();
    InvalidateRect(handle, nullptr, FALSE);
}

void VRHCAutoMoveSetWindow::RestorePicture()
{
    if (!picture || !pristine)
        return;
    const SIZE size = pristine->GetSize();
    picture->BlitFrom(0, 0, pristine->GetHandle(), RECT{0, 0, size.cx, size.cy});
}

void VRHCAutoMoveSetWindow::DrawGroupInfo()
{
    if (!picture || !game)
        return;
    qfCMemoryDC dc(nullptr);
    HGDIOBJ old = SelectObject(dc.GetHandle(), picture->GetHandle());
    // Text is drawn with a transparent background, so the old name must be blacked out first or
    // both would show on top of each other.
    dc.FillRectangle(NAME_BOX.left, NAME_BOX.top, NAME_BOX.right, NAME_BOX.bottom, RGB(0, 0, 0));
    const int count = game->GetTroopGroupCount();
    int slot = -1;
    // The group's first entry stands for the whole group. An empty group leaves the name box black
    // and shows a count of 0.
    if (count > 0 && game->GetTroopGroupEntry(0, slot)) {
        if (const TroopRecord* troop = game->GetTroop(game->turn.state.currentCountry, slot)) {
            // The name may fill its field without a terminating zero, so its length is bounded by
            // the field's size.
            const std::string name(troop->name, strnlen(troop->name, sizeof troop->name));
            RECT box = NAME_TEXT;
            SetBkMode(dc.GetHandle(), TRANSPARENT);
            SetTextColor(dc.GetHandle(), RGB(255, 255, 255));
            HGDIOBJ oldFont = SelectObject(dc.GetHandle(), game->GetFont(6));
            DrawTextA(dc.GetHandle(), name.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc.GetHandle(), oldFont);
        }
    }
    // The count has the background picture behind it, so its box is copied back from the same
    // place in pristine instead of being filled.
    if (pristine) {
        qfCMemoryDC source(nullptr);
        HGDIOBJ oldSource = SelectObject(source.GetHandle(), pristine->GetHandle());
        BitBlt(dc.GetHandle(), COUNT_BOX.left, COUNT_BOX.top, COUNT_BOX.right - COUNT_BOX.left,
               COUNT_BOX.bottom - COUNT_BOX.top, source.GetHandle(), COUNT_BOX.left, COUNT_BOX.top, SRCCOPY);
        SelectObject(source.GetHandle(), oldSource);
    }
    const std::string text = FormatGroupCount(count);
    RECT countBox = COUNT_BOX;
    SetBkMode(dc.GetHandle(), TRANSPARENT);
    SetTextColor(dc.GetHandle(), RGB(255, 255, 255));
    HGDIOBJ oldFont = SelectObject(dc.GetHandle(), game->GetFont(6));
    DrawTextA(dc.GetHandle(), text.c_str(), -1, &countBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc.GetHandle(), oldFont);
    // A bitmap can be selected into only one device context at a time, so the picture is released
    // here for the painting code.
    SelectObject(dc.GetHandle(), old);
    if (handle) {
        InvalidateRect(handle, &NAME_BOX, FALSE);
        InvalidateRect(handle, &COUNT_BOX, FALSE);
    }
}

// Posting returns at once, so the main window acts on the request after the click's handler has
// finished.
void VRHCAutoMoveSetWindow::Request(UINT message)
{
    if (parent)
        PostMessageA(parent->GetHandle(), message, 0, 0);
}

int VRHCAutoMoveSetWindow::OnCommand(WindowMessageRecord& message, int id, int code)
{
    // Checked again at the click, because the phase may have changed since the buttons were last
    // updated.
    const bool phaseOpen = game && game->command.waitingForPhase && game->turn.state.phase == FASE_ACTION;
    switch (id) {
    case AMB_BEGIN:
        if (phaseOpen)
            Request(UM_MAIN_BEGIN_GROUP);
        return 1;
    case AMB_CONFIRM:
        Request(UM_MAIN_CONFIRM_GROUP);
        return 1;
    case AMB_TARGET:
        Request(UM_MAIN_GROUP_TARGET);
        return 1;
    case AMB_RUN:
        if (phaseOpen) {
            Request(UM_MAIN_RUN_AUTO_MOVE);
            // Switched off at once so that a second click cannot post another run request; the
            // next UpdateRunButton decides again.
            Enable(AMB_RUN, false);
        }
        return 1;
    case AMB_CANCEL:
        Request(UM_MAIN_CANCEL_GROUP);
        return 1;
    default:
        return qfCWindow::OnCommand(message, id, code);
    }
}

int VRHCAutoMoveSetWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        if (picture) {
            const SIZE size = picture->GetSize();
            dc.DrawBitmap(0, 0, picture->GetHandle(), RECT{0, 0, size.cx, size.cy});
        }
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        if (picture) {
            RECT update{};
            GetClientRect(handle, &update);
            qfCDC dc(reinterpret_cast<HDC>(message.wParam));
            dc.DrawBitmap(0, 0, picture->GetHandle(), update);
        }
        // Reports the background as erased even without a picture, so Windows does not ask for it
        // again.
        message.result = 1;
        return 1;
    }
    case WM_CTLCOLORBTN:
        // The hollow brush keeps the button's background from being filled over the picture.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_CLOSE:
        // Closing goes through the main window, which also cancels a group under way.
        Request(UM_MAIN_TOGGLE_AUTO_MOVE_WINDOW);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        // Saved while the window still exists, under the same key from which Create restores it.
        SavePlacement(VRHC_AUTOMOVESETWINDOW_CNAME);
        return 0;
    case UM_AUTOMOVE_SYNC:
        Synchronise();
        break;
    case UM_AUTOMOVE_GROUP_CHANGED:
        Enable(AMB_CONFIRM, true);
        DrawGroupInfo();
        break;
    case UM_AUTOMOVE_REFRESH:
        UpdateBeginButton();
        UpdateRunButton();
        break;
    case UM_AUTOMOVE_PRODUCTION_PHASE:
        // The empty state means disabled and not highlighted. Only begin and confirm are ever
        // highlighted, so the other three just need disabling.
        for (int id : {AMB_BEGIN, AMB_CONFIRM})
            SetButton(id, {});
        for (int id : {AMB_RUN, AMB_TARGET, AMB_CANCEL})
            Enable(id, false);
        break;
    default:
        return qfCWindow::OnMessage(message);
    }
    message.result = 0;
    return 1;
}
