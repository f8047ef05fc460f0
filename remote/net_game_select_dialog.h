// The host's choice of the network game to start: a new game, a saved game or a mail match's data.
#pragma once
#include "dialog.h"

class VRHCNetSession;

enum NetGameChoice {
    NGC_NONE = 0,
    NGC_NEW = 1,
    NGC_RESUME = 2,
    NGC_MAIL = 3,
};

// Ends with 1 and the choice, or with 0 when it is closed or the line of a participant is lost (which
// is reported first). While open it is the session's notify window.
class VRHCNetGameSelectDialog : public qfCModalDialog {
public:
    VRHCNetGameSelectDialog(qfCWindow* parent, VRHCNetSession& session);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;
    int GetChoice() const { return choice; }

private:
    VRHCNetSession& session;
    int choice = NGC_NONE;
};
