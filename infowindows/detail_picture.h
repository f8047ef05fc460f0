// The composed picture of a detail window: a loaded copy of the window's background on which the
// painters draw, and from which the window paints and erases.
#pragma once
#include "bitmap.h"
#include <windows.h>
#include <functional>

class VRHCGame;

class DetailPicture {
public:
    // Loads the background of the bmp folder afresh; false (the picture kept as it was) when it fails.
    bool Reload(const char* fileName);
    bool IsEmpty() const { return picture.IsEmpty(); }
    HBITMAP GetHandle() const { return picture.GetHandle(); }
    // Runs the painters on the picture in a memory DC with the game's 12-pixel font, a transparent
    // background and white text.
    void Compose(const VRHCGame& game, const std::function<void(HDC)>& paint);
    // WM_PAINT: the whole picture at (0, 0); WM_ERASEBKGND: the update rectangle from it.
    void Paint(HWND window) const;
    void Erase(HWND window, HDC dc) const;

private:
    qfCBitmap picture;
};

// Loads a picture of the bmp folder, swallowing a load error; false when it is missing.
bool LoadBmpFolderPicture(qfCBitmap& bitmap, const char* fileName);

// Gives a dialog the client size and centres it on the owner's client area.
void CentreDetailWindow(HWND dialog, HWND owner, int clientWidth, int clientHeight);
