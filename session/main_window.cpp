// VRHCMainWindow: class, creation, layout, the Windows messages and the close sequence.
#include "main_window.h"
#include "clash_view.h"
#include "game_remote_play.h"
#include "app.h"
#include "error.h"
#include "game.h"
#include "hex_grids.h"
#include "map_window.h"
#include "network_link.h"
#include "null_services.h"
#include "net_session.h"
#include "program_network_link.h"
#include "resource.h"
#include "dialog_helpers.h"
#include "captioned_message_dialog.h"
#include "save_confirm_dialog.h"
#include "game_file_commands.h"
#include "remote_play_dialogs.h"
#include "think_rule_list_dialog.h"
#include "think_progress_window.h"
#include "title_window.h"
#include <cstring>

bool IsRestartCommandLine(const char* commandLine)
{
    return commandLine && std::strcmp(commandLine, "restart") == 0;
}

namespace {

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Shown with the main window as owner and deleted.
void ShowError(qfCError* error, HWND owner)
{
    error->Show(owner, nullptr);
    delete error;
}

} // namespace

VRHCMainWindow::VRHCMainWindow(VRHCGame& game) : qfCFrameWindow(MAIN_WINDOW_CLASS), game(game)
{
    deleteOnDestroy = 1;
    AddWindowHandlers();
    AddRequestHandlers();
    AddFightHandlers();
    AddSoundHandlers();
    AddInfoPanelHandlers();
    AddChildWindowHandlers();
    AddChatHandlers();
    AddGameEndHandlers();
    AddEnvironmentCommand();
    AddGameActionCommands();
    AddViewActionCommands();
    AddMenuHandlers();
    AddAutoMoveHandlers();
    AddGameOverHandlers();
    AddAllianceHandlers();
    AddDetailWindowHandlers();
    AddMailCommands();
    AddGameFileCommands(*this);
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &savedScreenSaver, 0);
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE | SPIF_UPDATEINIFILE);
}

VRHCMainWindow::~VRHCMainWindow()
{
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, savedScreenSaver, nullptr, SPIF_SENDCHANGE | SPIF_UPDATEINIFILE);
    if (theApp.mainWindow == this)
        theApp.mainWindow = nullptr;
    // The game outlives the window; its requests must not reach a window that is gone.
    GameServices services = game.GetServices();
    if (services.mainWindow == this || (networkLink && services.network == networkLink.get())) {
        if (services.mainWindow == this)
            services.mainWindow = nullptr;
        if (networkLink && services.network == networkLink.get())
            services.network = nullptr;
        game.AttachServices(services);
    }
}

bool VRHCMainWindow::Create()
{
    try {
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        windowClass.lpszMenuName = MAKEINTRESOURCEA(game.program.simpleMode ? IDR_MENU_SIMPLE : IDR_MENU_NORMAL);
        windowClass.hIcon = LoadIconA(theApp.instance, MAKEINTRESOURCEA(IDI_MAIN));
        windowClass.hInstance = theApp.instance;
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        title = "Varnhold2.0DX";
        x = y = 0;
        width = 20;
        height = 40;
        if (!qfCFrameWindow::Create())
            return false;
        sound = std::make_unique<MainWindowSound>(game, handle);
        const RECT area = WorkArea();
        MoveWindow(handle, (area.right - area.left) / 2, (area.bottom - area.top) / 2, 0, 0, TRUE);
        if (IsRestartCommandLine(GetCommandLineA())) {
            CreateSoundPlayers();
            BuildMainLayout();
        } else {
            StartOpening();
        }
        UpdateWindow(handle);
    } catch (qfCError* error) {
        ShowError(error, handle);
    }
    return handle != nullptr;
}

void VRHCMainWindow::StartOpening()
{
    if (game.remotePlay.lobbyLaunched) {
        CreateSoundPlayers();
        BuildMainLayout();
        PostMessageA(handle, WM_COMMAND, IDM_NETWORK_GAME, 0);
        return;
    }
    // The opening window deletes itself with its window; it posts UM_MAIN_OPENING_DONE when it ends.
    if (!VRHCTitleWindow::Current())
        (new VRHCTitleWindow(this))->Create();
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
}

void VRHCMainWindow::BuildMainLayout()
{
    const RECT area = WorkArea();
    LONG windowStyle = GetWindowLongA(handle, GWL_STYLE);
    windowStyle |= WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    SetWindowLongA(handle, GWL_STYLE, windowStyle);
    SetWindowPos(handle, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
    // The map window creates its own window and deletes itself with it.
    CreateInfoPanel();
    if (!VRHCMapWindow::Current())
        new VRHCMapWindow(this);
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    if (VRHCTitleWindow* title = VRHCTitleWindow::Current())
        DestroyWindow(title->GetHandle());
    layoutBuilt = true;
    // Without the combat animation a fight ends at once (the fight hand-off asks it each time).
    ClashViewInit(theApp.instance, handle);
    PlayMusic(0, true);
}

void VRHCMainWindow::OnSize(int width, int height)
{
    if (width == 0 && height == 0)
        return;
    ResizeInfoPanel(height);
    if (VRHCMapWindow* map = VRHCMapWindow::Current()) {
        try {
            map->OnParentResize(width, height);
        } catch (qfCError* error) {
            delete error;
        }
    }
}

void VRHCMainWindow::CloseGameWindow()
{
    // A fight being resolved ends first. While the computer plays (its progress window is open) the
    // stop and the close are kept for the end of the fight, which posts the close again.
    if (game.combat.running) {
        if (aiProgressWindow) {
            // The stop the fight's end makes for this close is the close's own: kept playing, it is let go.
            closeStopsAfterFight = !game.turn.abortRequested && !game.combat.deferredAbort;
            game.combat.deferredAbort = 1;
            game.combat.deferredClose = 1;
        }
        return;
    }
    if (game.turn.gameRunning && !closeConfirmed) {
        // The computer stops at its next pause while the person is asked.
        bool stopRequestedHere = closeStopsAfterFight;
        closeStopsAfterFight = false;
        // A mail match is parked rather than saved, and asked about before the computer is stopped.
        const bool mail = game.remotePlay.mailGame != 0;
        if (!mail && aiProgressWindow && !game.turn.abortRequested) {
            PostMessageA(aiProgressWindow->GetHandle(), UM_THINK_SHOW_RESUME, 0, 0);
            game.RequestAbort();
            stopRequestedHere = true;
        }
        const bool ends = mail ? InterruptMailGame() == 1 : ConfirmEndGame();
        if (!ends) {
            // Kept playing: the computer goes on where it paused.
            if (stopRequestedHere && game.turn.abortRequested) {
                game.ReleaseAiWait(0);
                if (aiProgressWindow)
                    PostMessageA(aiProgressWindow->GetHandle(), UM_THINK_SHOW_STOP, 0, 0);
            }
            return;
        }
        closeConfirmed = true;
        game.RequestTurnThreadStop();
    }
    if (!game.IsTurnThreadFinished()) {
        // Asked again until the thread has ended; the interface thread never waits for it.
        PostMessageA(handle, UM_MAIN_CLOSE, 0, 0);
        return;
    }
    game.ClearGame();
    if (sound)
        sound->DeleteDirectMusic();
    DestroyWindow(handle);
}

bool VRHCMainWindow::ConfirmEndGame()
{
    return VRHCGameFileCommands(this, game, RemoteDialogs()).ConfirmEndGame();
}

RemotePlayDialogs& VRHCMainWindow::RemoteDialogs()
{
    if (remoteStandIn)
        return *remoteStandIn;
    if (!remotePlay)
        remotePlay = std::make_unique<GameRemotePlay>(game, this);
    return *remotePlay;
}

bool VRHCMainWindow::PostRequest(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = handle;
    return window && PostMessageA(window, message, wParam, lParam);
}

MapWindowServices* VRHCMainWindow::GetMapWindow()
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        return map;
    return &NoMapWindow();
}

void VRHCMainWindow::ResetViewsFromTurnThread()
{
    // Without a map window the turn thread's wait is let go at once.
    StartInfoPanel();
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_RESET, 0, 0);
    else
        SignalRequestEvent(VRHCMapWindow::TakeResetDoneEvent());
}

void VRHCMainWindow::ShowCaptionedMessage(const char* text, const char* caption, int flag)
{
    VRHCCaptionedMessageDialog dialog(this, game, caption, text, flag != 0);
    dialog.ShowModal();
}

void VRHCMainWindow::SwitchMode()
{
    if (game.turn.gameRunning)
        return;
    const char* text = game.program.simpleMode
                           ? "通常ﾓｰﾄﾞへ切り替えを行います。\n切り替えには本ゲームの再起動が必要になります\nよろしいですか？"
                           : "ｼﾝﾌﾟﾙﾓｰﾄﾞへ切り替えを行います。\n切り替えには本ゲームの再起動が必要になります\nよろしいですか？";
    if (MessageBoxWithMapInputOff(game, handle, text, "確認", MB_YESNO) == IDYES) {
        VRHCGame::RequestRestart();
        CloseGameWindow();
    }
}

// ---- Windows messages ----

void VRHCMainWindow::AddWindowHandlers()
{
    const struct {
        UINT msg;
        int (VRHCMainWindow::*handler)(WindowMessageRecord&);
    } handlers[] = {
        {WM_DESTROY, &VRHCMainWindow::OnDestroyMessage},
        {WM_SIZE, &VRHCMainWindow::OnSizeMessage},
        {WM_MOVE, &VRHCMainWindow::OnMoveMessage},
        {WM_DISPLAYCHANGE, &VRHCMainWindow::OnDisplayChange},
        {WM_CLOSE, &VRHCMainWindow::OnCloseMessage},
        {WM_GETMINMAXINFO, &VRHCMainWindow::OnMinMaxInfo},
        {WM_SYSCOMMAND, &VRHCMainWindow::OnSysCommand},
        {WM_TIMER, &VRHCMainWindow::OnTimer},
        {UM_MAIN_CLOSE, &VRHCMainWindow::OnCloseRequest},
        {UM_MAIN_NO_OPERATION, &VRHCMainWindow::OnNoOperation},
        {UM_MAIN_OPENING_DONE, &VRHCMainWindow::OnOpeningDone},
        {UM_MAIN_START_KEEPALIVE, &VRHCMainWindow::OnStartKeepAlive},
        {UM_MAIN_STOP_KEEPALIVE, &VRHCMainWindow::OnStopKeepAlive},
    };
    for (const auto& entry : handlers)
        SetMessageHandler(entry.msg,
                          [this, handler = entry.handler](WindowMessageRecord& m) { return (this->*handler)(m); });
    SetCommandHandler(IDM_EXIT, [this](WindowMessageRecord&, int) {
        CloseGameWindow();
        return 1;
    });
    SetCommandHandler(IDM_MODE_SWITCH, [this](WindowMessageRecord&, int) {
        SwitchMode();
        return 1;
    });
    SetCommandHandler(IDM_COMPOSITION, [this](WindowMessageRecord&, int) {
        RunCompositionPresetList(this, *GetGame());
        return 1;
    });
}

int VRHCMainWindow::OnDestroyMessage(WindowMessageRecord& message)
{
    KillTimer(handle, MAIN_TIMER_KEEPALIVE);
    DestroyRunTimePopups();
    for (int side = 0; side < 2; ++side)
        if (HWND fightWindow = ClashViewWindow(side))
            PostMessageA(fightWindow, UM_CLASH_FIGHT_CLOSE, 0, 0);
    ClashViewShutdown();
    if (sound)
        sound->CloseSequencerAndSoundPlayer();
    message.result = 0;
    return 0;
}

int VRHCMainWindow::OnSizeMessage(WindowMessageRecord& message)
{
    OnSize(LOWORD(message.lParam), HIWORD(message.lParam));
    return 1;
}

int VRHCMainWindow::OnMoveMessage(WindowMessageRecord&)
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->UpdateScreenPosition();
    return 1;
}

int VRHCMainWindow::OnDisplayChange(WindowMessageRecord& message)
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current()) {
        map->CreateSurfaces(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        // The new surfaces hold nothing of the map yet.
        if (game.turn.gameRunning && game.hexBitGrid)
            game.hexBitGrid->SetAll();
        RECT client{};
        GetClientRect(handle, &client);
        OnSize(client.right, client.bottom);
    }
    message.result = 0;
    return 1;
}

int VRHCMainWindow::OnCloseMessage(WindowMessageRecord& message)
{
    CloseGameWindow();
    message.result = 0;
    return 1;
}

int VRHCMainWindow::OnMinMaxInfo(WindowMessageRecord& message)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
    info->ptMinTrackSize.x = MAIN_WINDOW_MIN_WIDTH;
    info->ptMinTrackSize.y = MAIN_WINDOW_MIN_HEIGHT;
    // A popup window with a menu is by default maximised with the menu bar's height too above the
    // screen, which puts the caption off it: only the frame goes outside the work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        LONG style = GetWindowLongA(handle, GWL_STYLE);
        if ((style & WS_CAPTION) == WS_CAPTION)
            style &= ~WS_BORDER;   // the caption's own line is inside the window, not a frame
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
        const RECT& work = monitor.rcWork;
        info->ptMaxPosition = {work.left - monitor.rcMonitor.left + frame.left, work.top - monitor.rcMonitor.top + frame.top};
        info->ptMaxSize = {work.right - work.left + frame.right - frame.left, work.bottom - work.top + frame.bottom - frame.top};
    }
    message.result = 0;
    return 1;
}

int VRHCMainWindow::OnSysCommand(WindowMessageRecord& message)
{
    const UINT command = message.wParam & 0xFFF0;
    if (command == SC_CLOSE && fightDoneFlag.load()) {
        message.result = 0;
        return 1;
    }
    // Minimising ends the wait of a requested fight at once.
    if (command == SC_MINIMIZE && fightDoneFlag.load())
        FinishRequestedFight();
    // Restored, the computer's progress shows again.
    if (command == SC_RESTORE && aiProgressWindow && !IsWindowVisible(aiProgressWindow->GetHandle())) {
        ShowWindow(aiProgressWindow->GetHandle(), SW_SHOW);
        UpdateWindow(aiProgressWindow->GetHandle());
    }
    return 0;
}

int VRHCMainWindow::OnTimer(WindowMessageRecord& message)
{
    if (message.wParam == MAIN_TIMER_GAME_END) {
        // The end of a game waited for the window to be restored: its screens are shown now.
        KillTimer(handle, MAIN_TIMER_GAME_END);
        OnGameEnd(message);
        message.result = 0;
        return 1;
    }
    if (message.wParam == MAIN_TIMER_MUSIC_VOLUME)
        OnMusicVolumeTimer();
    if (message.wParam == MAIN_TIMER_KEEPALIVE)
        SendNetKeepAlive();
    return 0;
}

int VRHCMainWindow::OnOpeningDone(WindowMessageRecord&)
{
    BuildMainLayout();
    return 1;
}

int VRHCMainWindow::OnCloseRequest(WindowMessageRecord&)
{
    CloseGameWindow();
    return 1;
}

int VRHCMainWindow::OnStartKeepAlive(WindowMessageRecord&)
{
    KillTimer(handle, MAIN_TIMER_KEEPALIVE);
    keepAliveTimerOn = SetTimer(handle, MAIN_TIMER_KEEPALIVE, 25000, nullptr) != 0;
    return 1;
}

int VRHCMainWindow::OnStopKeepAlive(WindowMessageRecord&)
{
    if (keepAliveTimerOn)
        KillTimer(handle, MAIN_TIMER_KEEPALIVE);
    keepAliveTimerOn = false;
    return 1;
}

void VRHCMainWindow::SendNetKeepAlive()
{
    if (game.IsNetworkGame())
        game.services.network->SendKeepAlive();
}

int VRHCMainWindow::OnNoOperation(WindowMessageRecord&)
{
    return 1;
}
