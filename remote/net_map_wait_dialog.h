// The gathering of a program a lobby launched, and of the same participants for another game after a
// network game ended ("again").
#pragma once
#include "dialog.h"
#include "net_gathering.h"
#include "resource.h"

class VRHCNetSession;

enum NetMapWaitMode {
    NMW_LOBBY = 0,
    NMW_AGAIN = 1,
};

// Ends with 1 when the session is set up (host: setup started; client: the data arrived) and 0 when
// abandoned. While open it is the session's notify window.
class VRHCNetMapWaitDialog : public qfCModalDialog {
public:
    VRHCNetMapWaitDialog(qfCWindow* parent, VRHCNetSession& session, int mode, NetChatHooks hooks);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    bool JoinThroughLobby();
    void OnOk();
    void OnCancel();
    void OnTimer();
    void ShowInfo(const std::string& text);

    VRHCNetSession& session;
    int mode;
    NetChatHooks hooks;
    NetParticipantRows rows;
    NetInfoLine info{IDC_MAP_WAIT_INFO};
};
