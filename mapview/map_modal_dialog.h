// VRHCMapModalDialog: the base of the map's modal dialogs (production, placement, merge and split).
// They stand centred on their owner inside the work area and stay there when dragged; closing or a
// right click cancels; while polling, the dialog cancels itself once the game stops. A dialog with a
// placement name opens where it stood when it last closed.
#pragma once
#include "dialog.h"

class VRHCGame;
class qfCBitmap;

class VRHCMapModalDialog : public qfCModalDialog {
public:
    VRHCMapModalDialog(int templateId, qfCWindow* parent, VRHCGame& game);

    int OnMessage(WindowMessageRecord& message) override;

protected:
    // Centres the dialog on its owner and moves it into the work area; with a placement name, then puts
    // it where it stood under that name (without its size) and saves the place again on closing.
    void PlaceOnOwner(const char* placementName = nullptr);
    // Loads a picture of the bitmap folder; false leaves the bitmap as it was.
    static bool LoadDataPicture(qfCBitmap& bitmap, const char* fileName);
    // Checks every 100 ms whether the game still runs.
    void StartGamePoll();

    VRHCGame& game;

private:
    bool polling = false;
    const char* placement = nullptr;
};
