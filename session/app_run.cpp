// The program's main function: start-up checks, then the game (the data-set check until the game runs).
#include "app.h"
#include "file.h"
#include "game.h"
#include "messagebox.h"
#include <commctrl.h>
#include <string>

namespace {

// Refuses the start when the master data are not beside the program.
bool CheckDataSet()
{
    static const char* const required[] = {"land.dat", "weapon.dat", "warm.dat"};
    for (const char* name : required) {
        std::string path;
        VRHCGame::BuildDataPath(path, name, DF_DATA);
        if (!FileExists(path.c_str())) {
            std::string text = path + " が見つかりません。";
            ShowMessageBox(nullptr, text.c_str(), "警告", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

} // namespace

void qfCApp::Run()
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
        if (HWND running = FindWindowA("VRH2DX_MAINWINDOW_CNAME", nullptr))
            SetForegroundWindow(running);
        return;
    }
    HANDLE instanceMutex = CreateMutexA(nullptr, FALSE, "VRH2DX_MAINWINDOW_CNAME");
    InitCommonControls();

    if (CheckDataSet())
        ShowMessageBox(nullptr, "この版にはまだゲーム画面がありません。", "報告", MB_OK);

    if (instanceMutex)
        CloseHandle(instanceMutex);
}
