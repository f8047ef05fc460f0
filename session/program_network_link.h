// The program's network link: the session's sends, and the host's choice for a lost player's side
// asked in the line-lost dialog over the main window.
#pragma once
#include "session_network_link.h"

class qfCWindow;

class ProgramNetworkLink : public SessionNetworkLink {
public:
    ProgramNetworkLink(VRHCNetSession& session, qfCWindow* owner) : SessionNetworkLink(session), owner(owner) {}
    int RunLineLostDialog() override;

private:
    qfCWindow* owner;
};
