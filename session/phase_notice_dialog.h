// The explanation of a phase shown at its start.
#pragma once
#include "dialog.h"

class VRHCGame;

// The current phase's caption and text; its check box turns the phase's notice off at once.
class VRHCPhaseNoticeDialog : public qfCModalDialog {
public:
    VRHCPhaseNoticeDialog(qfCWindow* owner, VRHCGame& game);
    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // Caption and text of a phase; empty for codes without a notice.
    static const char* PhaseCaption(int phase);
    static const char* PhaseText(int phase);
    // The Environment key that turns the phase's notice on (1) or off (0); null outside 0..6.
    static const char* PhaseKey(int phase);

private:
    VRHCGame& game;
    int phase;
};
