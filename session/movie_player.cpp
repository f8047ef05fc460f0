// The opening movie's dialog and its MCI device.
#include "movie_player.h"
#include "app.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "message_box.h"
#include "resource.h"
#include <cstdio>

namespace {

// Plays one movie inside a modal dialog. PlayMovie puts a player on the stack, whose constructor
// registers it in currentPlayer so the plain dialog procedure can reach it. WM_INITDIALOG posts
// the start message, Open then binds the MCI device to the dialog and starts it, and a
// notification, a mouse button or Enter ends the dialog. WM_DESTROY closes the device whichever
// way the dialog ended, while the player still exists.
constexpr UINT UM_MOVIE_START = 3129;
constexpr const char* MOVIE_ALIAS = "visual";
VRHCMoviePlayer* currentPlayer = nullptr;

INT_PTR CALLBACK MovieDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    VRHCMoviePlayer* player = VRHCMoviePlayer::Current();
    switch (msg) {
    case WM_INITDIALOG:
        // The dialog stays at zero size until Open knows the film's size, so no empty frame shows
        // while the device loads.
        if (player)
            MoveWindow(dialog, player->x, player->y, 0, 0, FALSE);
        // Posted rather than called, so that dialog creation finishes before the device is opened
        // and before an error could end the dialog.
        PostMessageA(dialog, UM_MOVIE_START, 0, 0);
        return TRUE;
    case UM_MOVIE_START:
        if (player) {
            std::string path;
            BuildDataPath(path, player->fileName.c_str(), DF_ROOT);
            player->Open(dialog, path);
        } else {
            EndDialog(dialog, 0);
        }
        return TRUE;
    case MM_MCINOTIFY:
        // Device ids are compared because a notice may belong to another device; one arriving
        // before Open succeeds or after Close is left unhandled.
        if (!player || !player->IsPlaying() || static_cast<MCIDEVICEID>(lParam) != player->Device())
            return FALSE;
        // A superseded notice means a newer notify request replaced this one, so playback goes on
        // and the dialog stays.
        if (wParam == MCI_NOTIFY_SUPERSEDED)
            return TRUE;
        if (wParam != MCI_NOTIFY_SUCCESSFUL && wParam != MCI_NOTIFY_ABORTED) {
            char text[64];
            std::snprintf(text, sizeof text, "MCI_ERROR  %i", static_cast<int>(wParam));
            ShowMessageBox(dialog, text, "Error", MB_OK);
        }
        EndDialog(dialog, 0);
        return TRUE;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        // Enter ends the movie; Escape and every other command do nothing.
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        if (player)
            player->Close(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

VRHCMoviePlayer::VRHCMoviePlayer(HWND owner, int x, int y, int width, int height, const char* fileName)
    : x(x), y(y), width(width), height(height), owner(owner), fileName(fileName ? fileName : "")
{
    currentPlayer = this;
}

VRHCMoviePlayer::~VRHCMoviePlayer()
{
    // Clears the pointer only if it is still this object's, so a player constructed later keeps
    // its registration.
    if (currentPlayer == this)
        currentPlayer = nullptr;
}

VRHCMoviePlayer* VRHCMoviePlayer::Current()
{
    return currentPlayer;
}

void VRHCMoviePlayer::Fail(HWND dialog)
{
    char text[256] = "";
    if (!mciGetErrorStringA(lastError, text, sizeof text))
        std::snprintf(text, sizeof text, "MCI error %lu", static_cast<unsigned long>(lastError));
    ShowMessageBox(dialog, text, "Error", MB_ICONERROR);
    // WM_DESTROY calls Close again after this; by then the device id is 0 and playing is -1, so
    // the second call sends no MCI command.
    Close(dialog);
    EndDialog(dialog, 0);
}

void VRHCMoviePlayer::Open(HWND dialog, const std::string& path)
{
    if (IsPlaying())
        return;
    openParameters = {};
    openParameters.dwCallback = reinterpret_cast<DWORD_PTR>(dialog);
    openParameters.lpstrElementName = const_cast<char*>(path.c_str());
    openParameters.lpstrAlias = const_cast<char*>(MOVIE_ALIAS);
    openParameters.hWndParent = dialog;
    lastError = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_DGV_OPEN_PARENT,
                                reinterpret_cast<DWORD_PTR>(&openParameters));
    if (lastError) {
        // With the id at 0, the Close inside Fail does not send stop and close to a device that
        // never opened.
        openParameters.wDeviceID = 0;
        Fail(dialog);
        return;
    }
    const MCIDEVICEID device = openParameters.wDeviceID;
    MCI_DGV_RECT_PARMS where{};
    // The film's own size replaces the width and height given to the constructor: a source
    // rectangle of 0, 0, 320, 240 yields 320 by 240. Each later step runs only while lastError is
    // 0, so Fail reports the first error.
    lastError = mciSendCommandA(device, MCI_WHERE, MCI_DGV_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where));
    if (!lastError) {
        width = where.rc.right - where.rc.left;
        height = where.rc.bottom - where.rc.top;
        windowParameters = {};
        windowParameters.hWnd = dialog;
        lastError = mciSendCommandA(device, MCI_WINDOW, MCI_DGV_WINDOW_HWND | MCI_WAIT,
                                    reinterpret_cast<DWORD_PTR>(&windowParameters));
    }
    if (!lastError) {
        putParameters = {};
        putParameters.rc = {0, 0, width, height};
        lastError = mciSendCommandA(device, MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT,
                                    reinterpret_cast<DWORD_PTR>(&putParameters));
    }
    if (!lastError) {
        playParameters = {};
        playParameters.dwCallback = reinterpret_cast<DWORD_PTR>(dialog);
        lastError = mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&playParameters));
    }
    if (lastError) {
        Fail(dialog);
        return;
    }
    MoveWindow(dialog, x, y, width, height, FALSE);
    BringToForegroundAttached(dialog);
    ShowWindow(dialog, SW_SHOW);
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
    SetWindowLongA(dialog, GWL_STYLE, GetWindowLongA(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    playing = 0;
}

void VRHCMoviePlayer::Close(HWND dialog)
{
    MoveWindow(dialog, x, y, 0, 0, FALSE);
    MCIDEVICEID device = openParameters.wDeviceID;
    if (device || IsPlaying()) {
        if (!device)
            device = mciGetDeviceIDA(MOVIE_ALIAS);
        MCI_GENERIC_PARMS generic{};
        if (device) {
            mciSendCommandA(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
            mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
        } else {
            // Last resort when playback is marked as running but neither the stored id nor the
            // alias leads to a device.
            mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
        }
    }
    openParameters.wDeviceID = 0;
    playing = -1;
}

int PlayMovie(HWND parent, int x, int y, int width, int height, const char* fileName)
{
    if (!fileName || !*fileName)
        return -1;
    VRHCMoviePlayer player(parent, x, y, width, height, fileName);
    DialogBoxParamA(theApp.instance, MAKEINTRESOURCEA(IDD_MOVIE), parent, MovieDialogProc, 0);
    return 0;
}
