// SessionNetworkLink: the rules' sends handed to the session's senders.
#include "session_network_link.h"
#include "game.h"
#include "net_receive.h"
#include "net_session.h"

namespace {

// Passes the rules' sends on to the sender methods of the session's receive thread object. Each
// send first asks Senders, which yields null while the session has no DirectPlay object or no
// receive thread; the send is then dropped without a word to the rules. A failed send is not
// reported back either, as these methods return nothing. The player name and the end of the
// session go past Senders and ask the session directly.
VRHCNetReceiveThread* Senders(VRHCNetSession& session)
{
    return session.GetDirectPlay() ? session.GetReceiveThread() : nullptr;
}

} // namespace

void SessionNetworkLink::SendAction(const std::vector<uint8_t>& body)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendAction(body);
}

void SessionNetworkLink::SendPhaseAllReached()
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendPhaseAllReached();
}

void SessionNetworkLink::SendPhaseReached(int side, int syncId)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendPhaseReached(side, syncId);
}

void SessionNetworkLink::SendPlayerLeft(int32_t playerId)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendPlayerLeft(playerId);
}

void SessionNetworkLink::SendSideLost(int side, int flag)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendSideLost(side, flag);
}

void SessionNetworkLink::SendAllianceProposal(int32_t askedPlayer)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendAllianceProposal(askedPlayer);
}

void SessionNetworkLink::SendAllianceAnswer(int answer, int32_t proposer)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendAllianceAnswer(answer, proposer);
}

void SessionNetworkLink::SendAllianceChange(bool conclude, int countryA, int countryB, bool accepted)
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendAllianceChange(conclude, countryA, countryB, accepted);
}

// Reads the owner's participant table and needs no DirectPlay object, so a name can be asked for
// even when nothing can be sent. A session without an owner gives an empty name.
std::string SessionNetworkLink::GetPlayerName(int32_t playerId)
{
    VRHCGame* game = session.GetOwner();
    return game ? game->remotePlay.participants.GetName(playerId) : std::string();
}

void SessionNetworkLink::SendKeepAlive()
{
    if (VRHCNetReceiveThread* senders = Senders(session))
        senders->NetSendPing();
}

void SessionNetworkLink::StopSession()
{
    // Every turn thread ends with this call; only a session that was started has anything to stop.
    if (session.GetDirectPlay())
        session.Stop();
}
