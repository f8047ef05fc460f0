// Helpers the main window and its dialogs share: the map-input-off message box, the drag clamp and
// the placement of a small dialog on its owner.
#pragma once
#include "work_area.h"
#include <windows.h>

class VRHCGame;
class qfCWindow;
struct WindowMessageRecord;

// A message box shown while the map ignores hover and clicks; the map-input flag is restored after.
int MessageBoxWithMapInputOff(VRHCGame& game, HWND owner, const char* text, const char* caption, UINT style);

// Centres the dialog on the owner's client area, or on the screen when the owner is minimised or absent.
void CenterOnOwner(HWND dialog, HWND owner);

// The open-file dialog's hook that refuses a missing file with a warning and keeps the dialog open.
UINT_PTR CALLBACK OpenFileExistsHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Sizes the window so that its client area has the given size.
void SetClientSize(HWND window, int width, int height);
// Moves the window, at its size, wholly into the work area.
void KeepWholeInWorkArea(qfCWindow& window);
// Gives the dialog its client size, centres it on its owner and keeps it wholly in the work area.
void PlaceOnOwner(qfCWindow& dialog, int clientWidth, int clientHeight);
// A child control made in code at client coordinates, in the given font (none: the system's).
HWND MakeControl(HWND dialog, const char* className, const char* text, DWORD style, int x, int y, int width,
                 int height, int id, HFONT font);
HWND OwnerHandle(qfCWindow* owner);
// Brings the window to the foreground with the current foreground window's thread input attached for
// the call, so that a window of a program in the background may take the front.
void BringToForegroundAttached(HWND window);
