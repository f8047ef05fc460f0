// What the rules send to network peers, and the question asked when a peer's line is lost.
// The network session implements it; console tests use a recording fake.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    // NM_ACTION to every other player: body is the action record after the message type, already
    // stamped by the game with the random-pool position now and at the command's start.
    virtual void SendAction(const std::vector<uint8_t>& body) = 0;
    virtual void SendPhaseAllReached() = 0;
    virtual void SendPhaseReached(int side, int syncId) = 0;
    virtual void SendPlayerLeft(int32_t playerId) = 0;
    virtual void SendSideLost(int side, int flag) = 0;
    // Alliances between players: a proposal goes to the asked player only (the link names this
    // player as the proposer), the answer back to the proposer, and the change to everyone.
    virtual void SendAllianceProposal(int32_t askedPlayer) = 0;
    virtual void SendAllianceAnswer(int answer, int32_t proposer) = 0;
    virtual void SendAllianceChange(bool conclude, int countryA, int countryB, bool accepted) = 0;
    // "切断陣営の設定を選択してください。": 0 the computer takes over, 1 the side is eliminated.
    virtual int RunLineLostDialog() = 0;
    // The display name of a player of the session; empty when the session does not know it.
    virtual std::string GetPlayerName(int32_t) { return std::string(); }
    // A ping to the host, so that a quiet player's session is kept; nothing without a session.
    virtual void SendKeepAlive() {}
    // Ends the network session at the end of the turn thread (nothing without a session).
    virtual void StopSession() {}
};

// Thrown (as a pointer) by the network code when the session breaks; the turn thread catches it,
// deletes it and ends.
class VRHCNetworkThrow {};
