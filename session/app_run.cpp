// The program's main function: start-up checks, the game object, the main window and its message loop,
// and the restart after a mode switch.
#include "app.h"
#include "app_run.h"
#include "clash_view_units.h"
#include "combat_host.h"
#include "computer_player_turns.h"
#include "directx_probe.h"
#include "error.h"
#include "game.h"
#include "main_window.h"
#include "game_file_commands.h"
#include "message_box.h"
#include "mode_choice_question.h"
#include "resource.h"
#include "turn_thread.h"
#include <commctrl.h>
#include <memory>
#include <string>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using MutexHandle = std::unique_ptr<void, HandleCloser>;

// Shown in the error's own words with no owner window.
void ShowStartError(qfCError* error)
{
    error->Show(nullptr, nullptr);
    delete error;
}

void ShowWarning(const char* text)
{
    ShowMessageBox(nullptr, text, "警告", MB_OK | MB_ICONEXCLAMATION);
}

// Builds the game object into the application object and runs its set-up; false when that failed.
// A failed game stays in the application object, which deletes it at the end of the process.
bool CreateGame(qfCApp& app)
{
    // The start-up dialog asks the mode; the other services belong to the main window.
    static ModeChoiceQuestion modeQuestion;
    static VRHCTurnThreadFactory turnThreads;
    static std::unique_ptr<VRHCComputerPlayer> computerPlayer;
    try {
        VRHCGame* game = new VRHCGame();
        app.game = game;
        computerPlayer = std::make_unique<VRHCComputerPlayer>(*game);
        GameServices services;
        services.modeQuestion = &modeQuestion;
        services.computerPlayer = computerPlayer.get();
        services.setupDialogs = GetProgramSetupDialogs();
        game->AttachServices(services);
        game->AttachTurnThreadFactory(&turnThreads);
        game->Setup();
    } catch (qfCError* error) {
        ShowStartError(error);
        return false;
    }
    return true;
}

// The checks and loads between the game object and the main window; false when the start is refused.
bool PrepareForMainWindow(qfCApp& app, VRHCGame& game)
{
    game.BuildProductionList(0);
    game.SortProductionList(0, false);

    DWORD version = 0, platform = 0;
    ProbeDirectXVersion(version, platform);
    if (version < DIRECTX_VERSION_6) {
        ShowWarning("DirectXのバージョンを新しくしてください。");
        return false;
    }
    if (!IsScreenLargeEnough(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
        ShowWarning("このゲームの実行に必要な画面サイズは、800×600以上です。\n"
                    "画面サイズを800×600以上に変更してこのゲームを起動してください。");
        return false;
    }
    game.clashViewUnits->Load(game);
    app.LoadAccelerators(MAKEINTRESOURCEA(IDR_ACCELERATORS));
    return true;
}

} // namespace

bool IsScreenLargeEnough(int width, int height)
{
    return width >= 800 && height >= 600;
}

namespace {

// The steps up to the end of the message loop; the single-instance mutex lives exactly as long.
void RunGame(qfCApp& app)
{
    if (HANDLE editor = OpenMutexA(SYNCHRONIZE, FALSE, "VRHV2DXWE_MAINWINDOW_CNAME")) {
        ReleaseMutex(editor);
        CloseHandle(editor);
        ShowMessageBox(nullptr,
                       "ゲーム、マップエディタは、兵器エディタと同時に起動する事は出来ません。\n"
                       "兵器エディタを終了させてから、再起動してください。",
                       "中止", MB_SYSTEMMODAL | MB_ICONERROR);
        return;
    }
    if (HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, "VRH2DX_MAINWINDOW_CNAME")) {
        ReleaseMutex(other);
        CloseHandle(other);
        if (HWND running = FindWindowA(MAIN_WINDOW_CLASS, nullptr))
            SetForegroundWindow(running);
        return;
    }
    const MutexHandle instanceMutex(CreateMutexA(nullptr, FALSE, MAIN_WINDOW_CLASS));
    InitCommonControls();

    if (!CreateGame(app))
        return;
    try {
        if (!PrepareForMainWindow(app, *GetGame()))
            return;
    } catch (qfCError* error) {
        // A damaged unit table file must not end the process without a word.
        ShowStartError(error);
        return;
    }

    // The window deletes itself when it is destroyed; the frame base then posts WM_QUIT.
    auto* window = new VRHCMainWindow(*GetGame());
    app.mainWindow = window;
    GameServices services = GetGame()->GetServices();
    services.mainWindow = window;
    services.network = window->GetNetworkLink();
    // The fight display outlives the loop: a game left in the application object still names it.
    static std::unique_ptr<VRHCCombatDisplay> combatDisplay;
    combatDisplay = std::make_unique<VRHCCombatDisplay>(*GetGame(), window);
    services.combatDisplay = combatDisplay.get();
    GetGame()->AttachServices(services);
    if (!window->Create()) {
        // No window was made, so nothing would end the loop.
        app.mainWindow = nullptr;
        delete window;
        return;
    }
    try {
        app.MessageLoop();
    } catch (qfCError* error) {
        ShowStartError(error);
        app.DeleteGame();
    }
}

} // namespace

bool StartRestartedCopy(const std::string& path)
{
    char commandLine[] = "restart";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USEPOSITION | STARTF_USESIZE;
    startup.dwXSize = static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN));
    startup.dwYSize = static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN));
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.empty() ? nullptr : path.c_str(), commandLine, nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void qfCApp::Run()
{
    RunGame(*this);
    if (VRHCGame::IsRestartRequested()) {
        std::string path;
        GetModulePath(path);
        // A failure is ignored: the program simply ends.
        StartRestartedCopy(path);
    }
}
