// The environment settings dialog: its controls made in code over env.bmp, loading and storing the
// settings, the volume previews, and the main window's command that runs it.
#include "environment_dialog.h"
#include "custom_color_dialog.h"
#include "control.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "main_sound.h"
#include "main_window.h"
#include "main_window_services.h"
#include "message_box.h"
#include "resource.h"
#include "shadow_region.h"
#include "skin_button.h"
#include "work_area.h"
#include <commctrl.h>

namespace {

// CK_RADIO_FIRST starts a radio group with WS_GROUP and the CK_RADIO entries after it join it; a
// group without its first member would merge with the one before.
enum ControlKind { CK_CHECK, CK_RADIO_FIRST, CK_RADIO, CK_SLIDER, CK_EDIT };

struct ControlPlace {
    int id;
    ControlKind kind;
    int x, y, width, height;
};

// In the order they are made, which is also the tab order.
const ControlPlace controlPlaces[] = {
    {IDC_ENV_UNIT_ICON, CK_RADIO_FIRST, 52, 49, 59, 14},
    {IDC_ENV_UNIT_PHOTO, CK_RADIO, 124, 49, 73, 14},
    {IDC_ENV_TROOP_NUMBER, CK_CHECK, 24, 67, 109, 14},
    {IDC_ENV_BOMB_ANIMATION, CK_CHECK, 24, 85, 146, 14},
    {IDC_ENV_LABEL, CK_CHECK, 24, 103, 145, 14},
    {IDC_ENV_LABEL_SMALL, CK_RADIO_FIRST, 124, 119, 29, 14},
    {IDC_ENV_LABEL_LARGE, CK_RADIO, 172, 119, 27, 14},
    {IDC_ENV_WIN_LABEL, CK_CHECK, 24, 137, 174, 14},
    {IDC_ENV_WIN_LABEL_SMALL, CK_RADIO_FIRST, 124, 153, 29, 14},
    {IDC_ENV_WIN_LABEL_LARGE, CK_RADIO, 172, 153, 27, 14},
    {IDC_ENV_SUPPLY_LINE, CK_CHECK, 24, 171, 109, 14},
    {IDC_ENV_STAGE_NIGHT, CK_CHECK, 24, 189, 109, 14},
    {IDC_ENV_MOVING_FIGHT, CK_CHECK, 24, 207, 167, 14},
    {IDC_ENV_LEVEL_EFFECT, CK_CHECK, 24, 225, 118, 14},
    {IDC_ENV_SHOW_INCOME, CK_CHECK, 24, 278, 138, 14},
    {IDC_ENV_SHOW_BUILD, CK_CHECK, 24, 296, 138, 14},
    {IDC_ENV_SHOW_SWERVE, CK_CHECK, 24, 314, 138, 14},
    {IDC_ENV_SHOW_TURN_END, CK_CHECK, 24, 332, 138, 14},
    {IDC_ENV_ASK_SUPPLY, CK_CHECK, 24, 350, 110, 14},
    {IDC_ENV_SHOW_FIGHT, CK_CHECK, 14, 382, 163, 14},
    {IDC_ENV_FIGHT_REAL, CK_RADIO_FIRST, 52, 415, 92, 14},
    {IDC_ENV_FIGHT_SUMMARY, CK_RADIO, 52, 433, 74, 14},
    {IDC_ENV_FIGHT_OWN, CK_RADIO_FIRST, 52, 469, 100, 14},
    {IDC_ENV_FIGHT_ALL, CK_RADIO, 52, 487, 97, 14},
    {IDC_ENV_SEL_ARMS, CK_CHECK, 14, 508, 184, 14},
    {IDC_ENV_ASK_INTERCEPT, CK_CHECK, 14, 532, 154, 14},
    {IDC_ENV_PLAY_BGM, CK_CHECK, 232, 31, 125, 14},
    {IDC_ENV_PLAY_SE, CK_CHECK, 232, 49, 125, 14},
    {IDC_ENV_PLAY_CHIME, CK_CHECK, 232, 67, 125, 14},
    {IDC_ENV_MONEY_ALARM_ON, CK_CHECK, 232, 87, 166, 14},
    {IDC_ENV_MONEY_ALARM, CK_EDIT, 312, 106, 72, 20},
    {IDC_ENV_MUSIC_VOLUME, CK_SLIDER, 288, 152, 138, 14},
    {IDC_ENV_EFFECT_VOLUME, CK_SLIDER, 288, 170, 138, 14},
    {IDC_ENV_COMMAND_FREE, CK_RADIO_FIRST, 248, 224, 40, 14},
    {IDC_ENV_COMMAND_FIXED, CK_RADIO, 312, 224, 40, 14},
    {IDC_ENV_MOVE_ALL, CK_RADIO_FIRST, 248, 264, 53, 14},
    {IDC_ENV_MOVE_SOME, CK_RADIO, 312, 264, 52, 14},
    {IDC_ENV_MOVE_NONE, CK_RADIO, 376, 264, 62, 14},
    {IDC_ENV_HEL, CK_CHECK, 222, 286, 128, 14},
    {IDC_ENV_AUTO_SAVE, CK_CHECK, 232, 339, 90, 14},
    {IDC_ENV_AUTO_SAVE_COUNTRY, CK_CHECK, 338, 339, 72, 14},
    {IDC_ENV_WRITE_HISTORY, CK_CHECK, 232, 359, 110, 14},
    {IDC_ENV_PANEL_FIXED, CK_RADIO_FIRST, 320, 398, 44, 14},
    {IDC_ENV_PANEL_FLOATING, CK_RADIO, 384, 398, 44, 14},
    {IDC_ENV_PANEL_LEFT, CK_RADIO_FIRST, 320, 418, 44, 14},
    {IDC_ENV_PANEL_RIGHT, CK_RADIO, 384, 418, 44, 14},
    {IDC_ENV_QUICK_TROOP, CK_CHECK, 232, 440, 150, 14},
    {IDC_ENV_QUICK_LAND, CK_CHECK, 232, 460, 150, 14},
    {IDC_ENV_QUICK_TIME, CK_SLIDER, 288, 480, 138, 14},
    {IDC_ENV_NETWORK_LOG, CK_CHECK, 232, 500, 196, 14},
    {IDC_ENV_CUT_60, CK_RADIO_FIRST, 250, 534, 33, 14},
    {IDC_ENV_CUT_120, CK_RADIO, 288, 534, 34, 14},
    {IDC_ENV_CUT_180, CK_RADIO, 326, 534, 34, 14},
    {IDC_ENV_CUT_240, CK_RADIO, 364, 534, 34, 14},
    {IDC_ENV_CUT_300, CK_RADIO, 402, 534, 35, 14},
};

constexpr const char* HEL_TOOLTIP = "環境によって表示速度が速くなる";
// Shown by UpdateData when the setting of IDC_ENV_HEL has changed: the new display method takes
// effect only after the game is closed from its menu and started again.
constexpr const char* HEL_NOTICE =
    "「表示方法の変更」の設定を有効にするためには、【OK】ボタンをクリックした後、\n"
    "お客様の操作により【ファイル】＞【終了】メニューを実行して本ゲームを終了し、 \n"
    "再度、ゲームを起動し直す必要があります。";
constexpr int GAME_FONT_12 = 6;
constexpr UINT_PTR SHADOW_REGION_TIMER = 1;

bool IsSlider(int id)
{
    return id == IDC_ENV_MUSIC_VOLUME || id == IDC_ENV_EFFECT_VOLUME || id == IDC_ENV_QUICK_TIME;
}

} // namespace

VRHCEnvironmentDialog::VRHCEnvironmentDialog(qfCWindow* parent, VRHCGame& game, MainWindowSound* sound)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_ENVIRONMENT), parent, nullptr), game(game), sound(sound)
{
    std::string path;
    BuildDataPath(path, "env.bmp", DF_BMP);
    try {
        face.LoadFromFile(path.c_str(), 0);
    } catch (qfCError* error) {
        // The dialog has no window yet, so the message is given the parent's. The error was thrown
        // as a pointer and is deleted here; the dialog still opens, and later code tests
        // face.IsEmpty().
        error->Show(OwnerHandle(parent), nullptr);
        delete error;
    }
    // The map ignores clicks while the dialog is open.
    savedMapInput = game.view.inputEnabled;
    // The destructor puts the saved value back instead of switching the input on, so input that
    // was already off stays off afterwards.
    game.view.inputEnabled = 0;
}

VRHCEnvironmentDialog::~VRHCEnvironmentDialog()
{
    // Tied to the object's lifetime and not to End, so the map gets its input back however the
    // dialog ended.
    game.view.inputEnabled = savedMapInput;
    if (backgroundBrush)
        DeleteObject(backgroundBrush);
}

// Worked out afresh at each call, for creating, loading and saving alike. A mail game counts only
// while a game is running, so its flag alone locks nothing.
EnvironmentContext VRHCEnvironmentDialog::Context() const
{
    EnvironmentContext context;
    context.simpleMode = game.program.simpleMode != 0;
    context.remoteMatch = game.IsNetworkGame() || (game.turn.gameRunning && game.remotePlay.mailGame);
    return context;
}

int VRHCEnvironmentDialog::OnInitDialog()
{
    // Not shown (no caption bar); it names the window for the task list and for tests.
    SetWindowTextA(handle, ENV_DIALOG_TITLE);
    // The client size is set before the measuring, since centring needs the outer size that
    // results from it.
    SetClientSize(handle, ENV_CLIENT_WIDTH, ENV_CLIENT_HEIGHT);
    RECT outer{};
    GetWindowRect(handle, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT around{};
    HWND owner = OwnerHandle(parent);
    if (owner) {
        GetClientRect(owner, &around);
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&around), 2);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    }
    // Half the difference goes to each side: an area starting at 100 and 800 wide puts a 400 wide
    // dialog at 300. With a dialog larger than the area the offset turns negative.
    MoveInWorkArea(around.left + (around.right - around.left - width) / 2,
                   around.top + (around.bottom - around.top - height) / 2, width, height, TRUE, WAF_WHOLE);

    // Without env.bmp the brush is the face's default grey.
    COLORREF ground = GetSysColor(COLOR_BTNFACE);
    if (!face.IsEmpty()) {
        qfCMemoryDC memory(nullptr);
        HGDIOBJ previous = SelectObject(memory.GetHandle(), face.GetHandle());
        // The picture's top left pixel gives the colour that OnColourMessage later puts behind the
        // sliders. The bitmap is deselected before the memory DC goes, because a bitmap can be
        // selected into only one DC at a time.
        ground = GetPixel(memory.GetHandle(), 0, 0);
        SelectObject(memory.GetHandle(), previous);
    }
    backgroundBrush = CreateSolidBrush(ground);
    // Must exist before CreateControls, which adds the tip of IDC_ENV_HEL to it.
    toolTip = new qfCToolTip(this);
    CreateControls();
    // The dithered region makes every paint of the face and its fifty controls slow under Wine, so it
    // is cut once they are drawn: a timer comes only after the pending paints.
    SetTimer(handle, SHADOW_REGION_TIMER, 1, nullptr);
    return TRUE;
}

// Makes the windows without their values; those and the full set of enabled states arrive through
// UpdateData(false), which finds each control again by its id.
void VRHCEnvironmentDialog::CreateControls()
{
    const HFONT font = game.GetFont(GAME_FONT_12);
    const EnvironmentContext context = Context();
    for (const ControlPlace& place : controlPlaces) {
        const char* className = "Button";
        DWORD style = WS_TABSTOP;
        switch (place.kind) {
        case CK_CHECK: style |= BS_AUTOCHECKBOX; break;
        case CK_RADIO_FIRST: style |= BS_AUTORADIOBUTTON | WS_GROUP; break;
        case CK_RADIO: style |= BS_AUTORADIOBUTTON; break;
        case CK_SLIDER: className = TRACKBAR_CLASSA; style |= TBS_AUTOTICKS; break;
        case CK_EDIT: className = "Edit"; style |= WS_BORDER | ES_AUTOHSCROLL; break;
        }
        HWND control = nullptr;
        if (place.kind == CK_EDIT) {
            // The edit is made as a qfCEdit object and not as a bare control, because ReadControls
            // and WriteControls reach it through qfCWindow::FromHandle.
            auto* edit = new qfCEdit(this, place.id, style);
            edit->CreateAt({place.x, place.y, place.width, place.height});
            edit->SetAllowedChars("0123456789");
            control = edit->GetHandle();
            // Eight digits allow at most 99999999, which fits the int that ReadControls stores it
            // in.
            SendMessageA(control, EM_LIMITTEXT, ENV_MONEY_ALARM_DIGITS, 0);
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        } else {
            control = MakeControl(handle, className, "", style, place.x, place.y, place.width, place.height,
                                  place.id, font);
        }
        if (place.kind == CK_SLIDER) {
            const int top = place.id == IDC_ENV_QUICK_TIME ? ENV_QUICK_TIME_POSITIONS : ENV_VOLUME_POSITIONS;
            // TBM_SETRANGE packs both ends into 16-bit halves; 3000 and 999 fit, but a top beyond
            // 32767 would not.
            SendMessageA(control, TBM_SETRANGE, FALSE, MAKELPARAM(0, top));
        }
        if (place.id == IDC_ENV_HEL && toolTip)
            toolTip->AddTool(control, HEL_TOOLTIP);
    }
    // LoadEnvironmentControls locks the same ids in the simple mode, and ApplyEnables later sets
    // each placed control from its result, so a change to this list belongs there as well.
    for (int id : {IDC_ENV_UNIT_ICON, IDC_ENV_UNIT_PHOTO, IDC_ENV_SUPPLY_LINE})
        if (context.simpleMode)
            EnableWindow(GetDlgItem(handle, id), FALSE);
    for (int id : {IDC_ENV_SEL_ARMS, IDC_ENV_ASK_INTERCEPT})
        if (context.remoteMatch)
            EnableWindow(GetDlgItem(handle, id), FALSE);
    // These buttons are outside controlPlaces, so reading, writing and enabling pass them by; made
    // last, they end the tab order.
    new VRHCEnvWideButton(this, 0, IDC_ENV_COLOURS, 24, 560);
    new VRHCEnvButton(this, 0, IDC_ENV_OK, 252, 560);
    new VRHCEnvButton(this, 1, IDC_ENV_CANCEL, 344, 560);
}

void VRHCEnvironmentDialog::ApplyShadowRegion()
{
    HRGN region = CreateDitheredShadowRegion(ENV_BODY_WIDTH, ENV_BODY_HEIGHT, ENV_CLIENT_WIDTH, ENV_CLIENT_HEIGHT,
                                             ENV_SHADOW_TOP, ENV_SHADOW_LEFT);
    // The window owns the region from here on; what it keeps is drawn already.
    if (!SetWindowRgn(handle, region, FALSE))
        DeleteObject(region);
}

// The enabled states are taken from the windows along with the values, so that OnCommand can hand
// the result back to ApplyEnables without undoing a lock.
EnvironmentControls VRHCEnvironmentDialog::ReadControls() const
{
    EnvironmentControls controls;
    for (const ControlPlace& place : controlPlaces) {
        HWND control = GetDlgItem(handle, place.id);
        controls.Enable(place.id, IsWindowEnabled(control) != FALSE);
        if (place.kind == CK_SLIDER) {
            controls[place.id] = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
        } else if (place.kind == CK_EDIT) {
            qfCWindow* edit = qfCWindow::FromHandle(control);
            controls[place.id] = edit ? edit->GetTextAsFixed(1) : 0;
        } else {
            controls[place.id] = IsDlgButtonChecked(handle, place.id) == BST_CHECKED;
        }
    }
    return controls;
}

// Setting a check or a slider position by message sends no click or WM_HSCROLL back, so filling
// the dialog plays no preview sound and runs no dependency step. Enabling is left to ApplyEnables.
void VRHCEnvironmentDialog::WriteControls(const EnvironmentControls& controls)
{
    for (const ControlPlace& place : controlPlaces) {
        HWND control = GetDlgItem(handle, place.id);
        if (place.kind == CK_SLIDER) {
            SendMessageA(control, TBM_SETPOS, TRUE, controls[place.id]);
        } else if (place.kind == CK_EDIT) {
            if (qfCWindow* edit = qfCWindow::FromHandle(control))
                edit->SetTextAsFixed(controls[place.id], 1);
        } else {
            CheckDlgButton(handle, place.id, controls[place.id] ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void VRHCEnvironmentDialog::ApplyEnables(const EnvironmentControls& controls)
{
    for (const ControlPlace& place : controlPlaces)
        EnableWindow(GetDlgItem(handle, place.id), controls.IsEnabled(place.id) ? TRUE : FALSE);
}

int VRHCEnvironmentDialog::UpdateData(bool save)
{
    const EnvironmentContext context = Context();
    if (!save) {
        const EnvironmentControls controls = LoadEnvironmentControls(game.settings, context);
        WriteControls(controls);
        ApplyEnables(controls);
        return 1;
    }
    // Taken before the save overwrites it, so that the restart notice appears only on a change.
    const uint8_t oldHel = game.settings.emulationOnlyDirectDraw;
    SaveEnvironmentControls(ReadControls(), context, game.settings);
    if (game.settings.emulationOnlyDirectDraw != oldHel)
        ShowMessageBox(handle, HEL_NOTICE, "注意", MB_ICONWARNING);
    accepted = 1;
    return 1;
}

int VRHCEnvironmentDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    switch (id) {
    case IDC_ENV_OK:
        UpdateData(true);
        End(1);
        return 1;
    case IDC_ENV_CANCEL:
        End(0);
        return 1;
    case IDC_ENV_SHOW_FIGHT:
    case IDC_ENV_LABEL:
    case IDC_ENV_WIN_LABEL:
    case IDC_ENV_AUTO_SAVE:
    case IDC_ENV_MONEY_ALARM_ON: {
        // Only the followers change; the locks of the mode and the match stay as they are.
        EnvironmentControls controls = ReadControls();
        // An automatic check box has already changed its state when its click arrives, so the
        // values just read are the new ones: unchecking IDC_ENV_LABEL disables both of its size
        // buttons.
        ApplyEnvironmentDependencies(controls);
        ApplyEnables(controls);
        return 1;
    }
    case IDC_ENV_COLOURS:
        // Once set, the flag is kept even if this dialog is then cancelled; the outcome carries it
        // apart from accepted.
        if (RunCustomColorDialog(this, game))
            coloursChanged = 1;
        return 1;
    default:
        return qfCModalDialog::OnCommand(message, id, code);
    }
}

// Previews a volume live without touching the settings; RunEnvironmentSettingsDialog undoes it on
// Cancel. Only page steps and dragging count, and the quick time slider passes through without a
// sound.
void VRHCEnvironmentDialog::OnSlider(int id, int code)
{
    if (!sound || (code != TB_PAGEUP && code != TB_PAGEDOWN && code != TB_THUMBTRACK))
        return;
    const int position = static_cast<int>(SendDlgItemMessageA(handle, id, TBM_GETPOS, 0, 0));
    if (id == IDC_ENV_MUSIC_VOLUME) {
        sound->SetMusicVolume(VolumeFromPosition(position));
    } else if (id == IDC_ENV_EFFECT_VOLUME) {
        // The sound is stopped, given the new volume and started again, so that each step is heard
        // at its own volume; position 1500 gives -1500.
        sound->StopSoundEffect(SE_TURN_START);
        sound->SetEffectVolume(VolumeFromPosition(position));
        sound->PlaySoundEffect(SE_TURN_START);
    }
}

int VRHCEnvironmentDialog::OnColourMessage(WindowMessageRecord& message)
{
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(message.lParam));
    HDC dc = reinterpret_cast<HDC>(message.wParam);
    // A disabled edit asks for its colours by WM_CTLCOLORSTATIC too; it is left to the default
    // colours.
    if (id == IDC_ENV_MONEY_ALARM)
        return 0;
    SetBkMode(dc, TRANSPARENT);
    // The hollow brush lets the face show through behind check boxes and radio buttons, while
    // sliders get the solid colour. The solid brush still belongs to the dialog, which deletes it
    // in its destructor.
    message.result = IsSlider(id) ? reinterpret_cast<LRESULT>(backgroundBrush)
                                  : reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return 1;
}

void VRHCEnvironmentDialog::Paint()
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint are called even with no picture, because they validate the window;
    // without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(handle, &paint);
    if (!face.IsEmpty()) {
        const SIZE size = face.GetSize();
        qfCDC(dc).DrawBitmap(0, 0, face.GetHandle(), RECT{0, 0, size.cx, size.cy});
    }
    EndPaint(handle, &paint);
    // The face is drawn under the controls too (the window does not clip them), so the transparent
    // controls it covered draw themselves again on top.
    for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT area{}, covered{};
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&area), 2);
        // The copy of the painted rectangle outlives EndPaint. Only children touching it are
        // invalidated, and not the dialog itself, so the repainting comes to an end.
        if (IntersectRect(&covered, &area, &paint.rcPaint))
            InvalidateRect(child, nullptr, FALSE);
    }
}

void VRHCEnvironmentDialog::EraseBackground(HDC dc)
{
    RECT update{};
    if (!GetUpdateRect(handle, &update, FALSE))
        GetClientRect(handle, &update);
    // The update rectangle serves as both place and source, so the face's pixel at 40, 60 lands on
    // 40, 60 of the window.
    if (face.IsEmpty())
        FillRect(dc, &update, backgroundBrush);
    else
        qfCDC(dc).DrawBitmap(update.left, update.top, face.GetHandle(), update);
}

int VRHCEnvironmentDialog::OnMessage(WindowMessageRecord& message)
{
    const UINT msg = message.msg;
    if (toolTip && msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONUP && msg != WM_LBUTTONDBLCLK &&
        msg != WM_RBUTTONDBLCLK) {
        // TTM_RELAYEVENT takes a complete MSG, so one is rebuilt from the record; SendMessageA
        // returns only after it has been handled, so a local will do.
        MSG relayed{handle, msg, message.wParam, message.lParam, static_cast<DWORD>(GetMessageTime()), {}};
        relayed.pt = {static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
        SendMessageA(toolTip->GetHandle(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    switch (msg) {
    case WM_PAINT:
        Paint();
        message.result = 0;
        return 1;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(message.wParam));
        message.result = 1;
        return 1;
    case WM_NCHITTEST:
        // The whole surface counts as a caption, so the dialog, which shows none, can be dragged
        // by a bare spot. Child controls are hit-tested on their own and keep their clicks.
        message.result = HTCAPTION;
        return 1;
    case WM_HSCROLL:
        OnSlider(GetDlgCtrlID(reinterpret_cast<HWND>(message.lParam)), LOWORD(message.wParam));
        message.result = 0;
        return 1;
    case WM_CTLCOLORSTATIC:
        return OnColourMessage(message);
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // The same ending as the cancel button. Because of the HTCAPTION answer, a right click on
        // the face comes as WM_NCRBUTTONDOWN.
        End(0);
        message.result = 0;
        return 1;
    case WM_ACTIVATEAPP:
        message.result = 0;
        return 1;
    case WM_TIMER:
        if (message.wParam != SHADOW_REGION_TIMER)
            return 0;
        // A timer repeats until it is stopped, and the region is to be cut only once.
        KillTimer(handle, SHADOW_REGION_TIMER);
        ApplyShadowRegion();
        message.result = 0;
        return 1;
    default:
        return ClampMoving(message) ? 1 : 0;
    }
}

EnvironmentDialogOutcome RunEnvironmentSettingsDialog(qfCWindow* parent, VRHCGame& game, MainWindowSound* sound)
{
    EnvironmentDialogOutcome outcome;
    {
        // The inner scope destroys the dialog, and so restores the map input, before the volumes
        // are reset; its results are copied out first.
        VRHCEnvironmentDialog dialog(parent, game, sound);
        dialog.ShowModal();
        outcome.accepted = dialog.GetResult() == 1;
        outcome.coloursChanged = dialog.ColoursChanged();
    }
    // Cancel leaves the settings as they were; the live volumes follow them again.
    if (!outcome.accepted && sound) {
        // The stored value goes in as it is, not through the slider mapping, so a -5000 that the
        // slider shows at its silent end returns as -5000.
        sound->SetMusicVolume(game.settings.waveVolume);
        sound->SetEffectVolume(game.settings.seVolume);
    }
    return outcome;
}

EnvironmentDialogOutcome RunEnvironmentSettingsDialog(VRHCMainWindow& mainWindow)
{
    return RunEnvironmentSettingsDialog(&mainWindow, mainWindow.game, mainWindow.GetSound());
}
