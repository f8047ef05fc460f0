// The step-by-step connection to a network game: protocol, host or client, names, the host, then the
// gathering of participants until the host starts the setup.
#pragma once
#include "directplay.h"
#include "dialog.h"
#include "net_gathering.h"
#include "resource.h"
#include <atomic>
#include <thread>

class VRHCNetSession;

enum NetConnectStep {
    CS_START = 0,
    CS_PROTOCOL = 1,
    CS_ROLE = 2,
    CS_HOST_NAMES = 3,
    CS_JOIN = 4,
    CS_GATHER = 5,
};

// One enumeration of sessions at a time, away from the interface thread where the transport's answer
// wait would hold the window.
class NetSessionSearch {
public:
    ~NetSessionSearch() { Wait(); }
    void Start(qfCDirectPlay& directPlay);
    // True when a search ended; its sessions are moved to out.
    bool Collect(SessionList& out);
    // Waits for a running search, letting sent messages through.
    void Wait();

private:
    std::thread worker;
    std::atomic<bool> finished{false};
    bool running = false;
    SessionList found;
};

// Ends with 1 when the session is set up (host: setup started; client: the map or saved game arrived)
// and 0 when abandoned. While open it is the session's notify window.
class VRHCNetConnectDialog : public qfCModalDialog {
public:
    VRHCNetConnectDialog(qfCWindow* parent, VRHCNetSession& session, NetChatHooks hooks);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;
    NetConnectStep GetStep() const { return step; }

private:
    void SetStep(NetConnectStep next);
    void ListProtocols();
    void OnOk();
    bool ChooseProtocol();
    void ChooseRole();
    bool CreateHostSession();
    bool JoinChosenHost();
    bool CreateOwnPlayer();
    void EnterGathering();
    bool StartSetup();
    void OnCancel();
    void LeaveGathering();
    void OnTimer();
    void RefreshHostList();
    void ShowInfo(const std::string& text);
    void Finish(int value);
    void ShowChat(bool shown);
    qfCDirectPlay* DirectPlay();

    VRHCNetSession& session;
    NetChatHooks hooks;
    ConnectionList connections;
    SessionList sessions;
    NetSessionSearch search;
    NetParticipantRows rows;
    bool clientMode = false;
    bool hostListRefresh = false;
    bool participantListRefresh = false;
    bool waitingForData = false;
    NetConnectStep step = CS_START;
    NetInfoLine info{IDC_NET_INFO};
};
