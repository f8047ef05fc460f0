// A peer of the two-process session test: the program's own network session (session object, receive
// thread, participant table) over the Winsock transport on 127.0.0.1, each peer a game of its own.
//   host              opens a session, takes the client in, gives it side 1, checks what it sends and
//                     reports its dropped line;
//   client <port>     joins, sends a forged and a true phase report, a malformed and a true action,
//                     proposes an alliance to the host and announces it, then drops its line without
//                     leaving;
//   stranger <port>   joins with other master data and must be turned away.
#include "directplay.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "mail_action_log.h"
#include "game_peer.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD WAIT_MILLISECONDS = 60000;

struct Peer : GamePeer {
    Peer() { fx.game.mailActionLog = std::make_unique<VRHCMailActionLog>(); }
    void AnnounceSelf(const char* name)
    {
        GamePeer::AnnounceSelf(name);
        table.sessionActive = 1;
    }
};

int RunHost()
{
    Peer peer;
    uint16_t port = HostOnFreePort(peer.DirectPlay(), "hexwar-game");
    if (port == 0)
        return 2;
    Say("PORT", port);
    peer.table.isHost = 1;
    peer.AnnounceSelf("host");
    peer.table.hostPlayerId = peer.Local();
    ParticipantRecord own;
    own.playerId = peer.Local();
    own.side = 0;
    own.state = PS_SETUP_DONE;
    peer.table.AddParticipant(own, "host", peer.Local());

    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    // A stranger's data differ: the host turns it away as its connection dialog would.
    bool rejected = false;
    bool joined = WaitFor(deadline, [&] {
        if (lastNotify == NN_VERSION_REJECTED) {
            Say("REJECTED", static_cast<long>(lastNotifyPlayer));
            peer.Thread().NetSendVersionReject(static_cast<int32_t>(lastNotifyPlayer));
            rejected = true;
            lastNotify = 0;
        }
        return (lastNotify == NN_JOINED && peer.table.CountParticipants() == 2) || (rejected && lastNotify == NN_LINE_LOST);
    });
    if (!joined || lastNotify != NN_JOINED) {
        // The stranger left after its rejection: its record is free again.
        Say("NOBODY-JOINED", peer.table.CountParticipants() - 1);
        peer.session.Stop();
        return joined ? 0 : 5;
    }
    int32_t client = static_cast<int32_t>(lastNotifyPlayer);
    ParticipantRecord* record = peer.table.FindByPlayer(client);
    Say("JOINED", client, record ? record->slotIndex : -1);
    Say(("NAME " + peer.table.GetName(client)).c_str());
    // The client's side is settled (as its side settings would): the list goes out again.
    record->side = 1;
    record->state = PS_SETUP_DONE;
    peer.table.phase = NSP_STARTED;
    peer.Thread().NetSendPlayerList(client);

    if (!WaitFor(deadline, [&] { return peer.fx.game.remotePlay.queue.Size() > 0; }))
        return 3;
    RemoteAction action;
    peer.fx.game.PopRemoteAction(action);
    Say("ACTION", action.head.action.code, action.senderId == client);
    Say("REFUSED", static_cast<long>(peer.fx.game.remotePlay.refusalCount));
    Say("PHASE-MASK", peer.fx.game.remotePlay.phaseReachedMask);
    // The client proposes an alliance in its own name and announces the change; the host answers yes.
    for (int expected = 0; expected < 2; ++expected) {
        if (!WaitFor(deadline, [&] { return peer.fx.game.PopRemoteAction(action); }))
            return 6;
        const MailActionRecord& record = action.head.action;
        if (record.code == MA_DIPLOMACY) {
            Say("PROPOSAL", record.value0 == client, action.senderId == client);
            peer.Thread().NetSendAllianceAnswer(1, client);
        } else {
            Say("CHANGE", record.code, record.small0 * 10 + record.small1);
        }
    }
    if (!WaitFor(deadline, [&] { return lastNotify == NN_LINE_LOST; }))
        return 4;
    const ParticipantRecord* lost = peer.table.FindByPlayer(client);
    Say("LINE-LOST", static_cast<long>(lastNotifyPlayer), lost ? lost->lineState : -1);
    Say("PARTICIPANTS", peer.table.CountParticipants());
    peer.session.Stop();
    return 0;
}

int RunClient(const char* port, bool stranger)
{
    Peer* peer = new Peer;   // never deleted: the line is dropped, not left
    if (stranger)
        peer->fx.game.program.dataFingerprints[1].byteSum ^= 0x5A;
    std::string address = std::string("127.0.0.1:") + port;
    peer->DirectPlay().UseWinsock(address.c_str());
    peer->DirectPlay().CreateDirectPlay(nullptr);
    SessionList sessions;
    peer->DirectPlay().EnumSessions(&sessions, 0);
    if (sessions.empty() || !peer->DirectPlay().JoinListedSession(sessions[0]))
        return 2;
    peer->AnnounceSelf("client");
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    if (stranger) {
        bool rejected = WaitFor(deadline, [&] { return lastNotify == NN_VERSION_REJECTED; });
        Say("TURNED-AWAY", rejected, peer->table.CountParticipants());
        peer->session.Stop();
        ExitProcess(rejected && peer->table.CountParticipants() == 0 ? 0 : 3);
    }
    const ParticipantRecord* own = nullptr;
    if (!WaitFor(deadline, [&] { return (own = peer->table.FindOwnEntry()) && own->side == 1; }))
        return 4;
    Say("LIST", peer->table.CountParticipants(), peer->table.hostPlayerId != 0);
    peer->Thread().NetSendPhaseReached(0, 0);   // forged: side 0 is the host's
    peer->Thread().NetSendPhaseReached(1, 0);
    std::vector<uint8_t> action = BuildNetAction(peer->fx.game, {}, 0, MA_PHASE_END, 0, 0, 0, 0);
    std::vector<uint8_t> malformed = action;
    malformed[offsetof(MailActionRecord, pathPairs)] = 200;   // a path the message does not hold
    peer->Thread().NetSendAction(malformed);
    peer->Thread().NetSendAction(action);
    int32_t host = peer->table.hostPlayerId;
    peer->Thread().NetSendAllianceProposal(host);
    RemotePlayBlock& remote = peer->fx.game.remotePlay;
    bool answered = WaitFor(deadline, [&] { return remote.allianceAnswerArrived != 0; });
    Say("ANSWER", answered, remote.allianceAnswer);
    peer->Thread().NetSendAllianceChange(true, 1, 0, remote.allianceAnswer == 1);
    Sleep(2000);   // the host reads them before the line drops
    ExitProcess(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "host") == 0)
        return RunHost();
    if (argc >= 3 && (strcmp(argv[1], "client") == 0 || strcmp(argv[1], "stranger") == 0))
        return RunClient(argv[2], strcmp(argv[1], "stranger") == 0);
    fprintf(stderr, "usage: netgamepeer host | client <port> | stranger <port>\n");
    return 1;
}
