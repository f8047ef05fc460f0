// Helpers the main window and its dialogs share.
#include "dialog_helpers.h"
#include "game.h"
#include "message_box.h"
#include "window.h"
#include <commdlg.h>
#include <cstdio>

// Holds what several windows need for message boxes, placement, controls, file checks and coming
// to the front. Placement depends on order, as PlaceOnOwner shows: the client size is set first,
// CenterOnOwner then uses the resulting outer size, and KeepWholeInWorkArea corrects the final
// position. The message box helper puts back the saved input flag instead of setting it to 1, so
// input that was already off stays off.
int MessageBoxWithMapInputOff(VRHCGame& game, HWND owner, const char* text, const char* caption, UINT style)
{
    const uint8_t saved = game.view.inputEnabled;
    game.view.inputEnabled = 0;
    const int answer = ShowMessageBox(owner, text, caption, style);
    game.view.inputEnabled = saved;
    return answer;
}

void CenterOnOwner(HWND dialog, HWND owner)
{
    RECT window{};
    GetWindowRect(dialog, &window);
    // The primary screen stands in when there is no owner or it is minimised, as a minimised
    // window has no useful client area.
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && !IsIconic(owner)) {
        GetClientRect(owner, &around);
        // Converts both corners of the rectangle to screen coordinates, the system SetWindowPos
        // uses for a top-level window.
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&around), 2);
    }
    // An owner area from 100 to 900 and a dialog 300 wide give 100 + (800 - 300) / 2 = 350. A
    // dialog wider than the area starts left of it.
    const int left = around.left + ((around.right - around.left) - (window.right - window.left)) / 2;
    const int top = around.top + ((around.bottom - around.top) - (window.bottom - window.top)) / 2;
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepWholeInWorkArea(qfCWindow& window)
{
    RECT frame{};
    GetWindowRect(window.GetHandle(), &frame);
    window.MoveInWorkArea(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE, WAF_WHOLE);
}

void PlaceOnOwner(qfCWindow& dialog, int clientWidth, int clientHeight)
{
    SetClientSize(dialog.GetHandle(), clientWidth, clientHeight);
    CenterOnOwner(dialog.GetHandle(), OwnerHandle(dialog.GetParentWindow()));
    KeepWholeInWorkArea(dialog);
}

UINT_PTR CALLBACK OpenFileExistsHook(HWND dialog, UINT msg, WPARAM, LPARAM lParam)
{
    // Only the confirmation of a file is examined; 0 leaves everything else to the dialog's
    // default handling.
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != CDN_FILEOK)
        return 0;
    // The hook's window is a child of the file dialog itself.
    HWND fileDialog = GetParent(dialog);
    char path[MAX_PATH + 1] = "";
    SendMessageA(fileDialog, CDM_GETFILEPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    path[MAX_PATH] = '\0';
    // Whatever exists at the path passes, a directory too, since only the lookup's failure is
    // tested.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return 0;
    char title[65] = "";
    GetWindowTextA(fileDialog, title, sizeof(title));
    char text[MAX_PATH + 160];
    std::snprintf(text, sizeof(text), "%s\nファイルが見つかりません。\n指定したファイル名が正しいかどうか確認してください。",
                  path);
    ShowMessageBox(dialog, text, title, MB_OK | MB_ICONWARNING);
    // The refusal needs both this non-zero result and the non-zero return value; otherwise the
    // file dialog would accept the name and close.
    SetWindowLongA(dialog, DWLP_MSGRESULT, 1);
    return 1;
}

void SetClientSize(HWND window, int width, int height)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    // The adjusted rectangle starts at negative coordinates, so the outer size is a difference.
    // With a 3-pixel frame and a 20-pixel caption, a 200 x 76 client gives -3, -23, 203, 79, thus
    // 206 x 102.
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MakeControl(HWND dialog, const char* className, const char* text, DWORD style, int x, int y, int width,
                 int height, int id, HFONT font)
{
    // For a child window the menu argument carries the control id, which later arrives in
    // WM_COMMAND and serves GetDlgItem.
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongA(dialog, GWL_HINSTANCE)), nullptr);
    if (control && font)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND OwnerHandle(qfCWindow* owner)
{
    return owner ? owner->GetHandle() : nullptr;
}

void BringToForegroundAttached(HWND window)
{
    const DWORD ownThread = GetCurrentThreadId();
    HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    // Windows limits which thread may change the foreground window; sharing input with the thread
    // that holds it helps the request through. A thread cannot attach to itself, and without a
    // foreground window the id is 0, so both cases skip the step.
    const bool attached =
        foregroundThread && foregroundThread != ownThread && AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(window);
    // Detaches only what was attached above; a lasting link would keep the two threads' input
    // state joined.
    if (attached)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
}
