// The composed picture of a detail window: a loaded copy of the window's background on which the
// painters draw, and from which the window paints and erases.
#pragma once
#include "bitmap.h"
#include <windows.h>
#include <functional>

class VRHCGame;
class qfCWindow;
struct WeaponRecord;
struct WindowMessageRecord;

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

// The messages both detail windows answer alike: painting and erasing from the picture, the buttons'
// null brush and a drag kept in the work area; false for any other message.
bool HandleDetailWindowMessage(const DetailPicture& picture, HWND window, WindowMessageRecord& message);
// The buttons both windows share: previous, next, close, the transform button at (378, transformY), the
// two view buttons and the four pack buttons.
void CreateDetailButtons(qfCWindow* window, int transformY);
// Previous and next shown by their neighbours; the transform button shown by the weapon's form field
// and enabled only for a form the catalogue holds; the pack's button selected and the buttons of the
// usable packs shown.
void UpdateDetailButtons(const VRHCGame& game, HWND window, const WeaponRecord* weapon, bool previous, bool next, int pack);
// Moves the window wholly into the work area, then to where it stood under the name (without its size).
void PlaceDetailWindow(qfCWindow& window, const char* placementName);
// Selects one of two buttons and releases the other.
void SelectButtonPair(HWND window, int pressed, int released);
