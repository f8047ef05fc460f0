// What the borderless picture dialogs of the production-type list and editor share: loading a picture of
// the bmp folder, copying parts of it, and painting the dialog from its background picture.
#pragma once
#include "bitmap.h"
#include "window.h"

// Copies a rectangle of the picture to the DC at (x, y); nothing when the picture is missing.
void CopyPicture(HBITMAP picture, HDC target, int x, int y, int sourceX, int sourceY, int width, int height);
void CopyPicture(const qfCBitmap& picture, HDC target, int x, int y, int sourceX, int sourceY, int width, int height);
// Loads the bmp folder's picture; a missing or bad one leaves it empty (the dialog draws nothing there).
void LoadDialogPicture(qfCBitmap& picture, const char* name);
// WM_PAINT and WM_ERASEBKGND of a dialog drawn from its background: 1 when handled.
int PaintFromPicture(HWND dialog, const qfCBitmap& background, WindowMessageRecord& message);
