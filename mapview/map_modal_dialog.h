// VRHCMapModalDialog: the base of the map's modal dialogs (production, placement, merge and split).
// They stand centred on their owner inside the work area and stay there when dragged; closing or a
// right click cancels; while polling, the dialog cancels itself once the game stops.
#pragma once
#include "dialog.h"

class VRHCGame;

class VRHCMapModalDialog : public qfCModalDialog {
public:
    VRHCMapModalDialog(int templateId, qfCWindow* parent, VRHCGame& game);

    int OnMessage(WindowMessageRecord& message) override;

protected:
    // Centres the dialog on its owner and moves it into the work area.
    void PlaceOnOwner();
    // Checks every 100 ms whether the game still runs.
    void StartGamePoll();
    void Close(int answer);

    VRHCGame& game;

private:
    bool polling = false;
};
