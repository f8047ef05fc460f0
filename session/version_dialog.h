// VRHCVersionDialog: the Help menu's version box, with the program icon beside the title, the
// version and the maker line.
#pragma once
#include "dialog.h"

class VRHCGame;

class VRHCVersionDialog : public qfCModalDialog {
public:
    VRHCVersionDialog(qfCWindow* parent, VRHCGame& game);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    // The OK button (1003) closes with 0; no other command is handled.
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

private:
    VRHCGame& game;
};
