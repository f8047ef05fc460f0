// The rules' network link over the program's session: each send goes out through the session's
// receive-thread senders; without a running session nothing is sent.
#pragma once
#include "network_link.h"

class VRHCNetSession;

class SessionNetworkLink : public NetworkLink {
public:
    explicit SessionNetworkLink(VRHCNetSession& session) : session(session) {}

    void SendAction(const std::vector<uint8_t>& body) override;
    void SendPhaseAllReached() override;
    void SendPhaseReached(int side, int syncId) override;
    void SendPlayerLeft(int32_t playerId) override;
    void SendSideLost(int side, int flag) override;
    void SendAllianceProposal(int32_t askedPlayer) override;
    void SendAllianceAnswer(int answer, int32_t proposer) override;
    void SendAllianceChange(bool conclude, int countryA, int countryB, bool accepted) override;
    // Without a window to ask, the computer takes the lost player's side over.
    int RunLineLostDialog() override { return 0; }
    std::string GetPlayerName(int32_t playerId) override;
    void SendKeepAlive() override;
    void StopSession() override;

protected:
    VRHCNetSession& session;
};
