// A peer of the network tests that plays with the program's own session: a game of its own, the
// session with its receive thread, and the notify window of net_peer_support.h.
#pragma once
#include "directplay.h"
#include "fixture_game.h"
#include "game.h"
#include "net_peer_support.h"
#include "net_receive.h"
#include "net_session.h"
#include <memory>
#include <string>

struct GamePeer {
    FixtureGame fx;
    // The game's own session, as in the program, where the dialogs reach it through the game.
    VRHCNetSession& session = *(fx.game.netSession = std::make_unique<VRHCNetSession>(&fx.game));
    NetParticipantTable& table = fx.game.remotePlay.participants;

    GamePeer()
    {
        session.notifyWindow = MakeNotifyWindow();
        session.Start();
    }
    qfCDirectPlay& DirectPlay() { return *session.GetDirectPlay(); }
    VRHCNetReceiveThread& Thread() { return *session.GetReceiveThread(); }
    int32_t Local() { return static_cast<int32_t>(DirectPlay().GetLocalPlayer()); }
    // Joins the session hosted on 127.0.0.1 at the port.
    bool Join(const char* port)
    {
        std::string address = std::string("127.0.0.1:") + port;
        DirectPlay().UseWinsock(address.c_str());
        DirectPlay().CreateDirectPlay(nullptr);
        SessionList sessions;
        DirectPlay().EnumSessions(&sessions, 0);
        return !sessions.empty() && DirectPlay().JoinListedSession(sessions[0]);
    }
    // Creates the own player and announces its version and master data.
    void AnnounceSelf(const char* name)
    {
        DirectPlay().CreatePlayer(name);
        NetPlayerDataRecord data = MakeOwnPlayerData(fx.game);
        DirectPlay().SetPlayerData(&data, sizeof data, DPSET_GUARANTEED);
    }
};
