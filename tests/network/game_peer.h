// A peer of the network tests that plays with the program's own session: a game of its own, the
// session with its receive thread, and the notify window of net_peer_support.h.
#pragma once
#include "directplay.h"
#include "fixture_game.h"
#include "game.h"
#include "net_peer_support.h"
#include "net_receive.h"
#include "net_session.h"

struct GamePeer {
    FixtureGame fx;
    VRHCNetSession session{&fx.game};
    NetParticipantTable& table = fx.game.remotePlay.participants;

    GamePeer()
    {
        session.notifyWindow = MakeNotifyWindow();
        session.Start();
    }
    qfCDirectPlay& DirectPlay() { return *session.GetDirectPlay(); }
    VRHCNetReceiveThread& Thread() { return *session.GetReceiveThread(); }
    int32_t Local() { return static_cast<int32_t>(DirectPlay().GetLocalPlayer()); }
    // Creates the own player and announces its version and master data.
    void AnnounceSelf(const char* name)
    {
        DirectPlay().CreatePlayer(name);
        NetPlayerDataRecord data = MakeOwnPlayerData(fx.game);
        DirectPlay().SetPlayerData(&data, sizeof data, DPSET_GUARANTEED);
    }
};
