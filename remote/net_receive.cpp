// VRHCNetReceiveThread: the receive loop, DirectPlay's system messages, the dispatch of the game
// messages after their shape and sender checks, the control messages and their senders. The setup
// transfers and the chat live in net_setup_transfer.cpp.
#include "directplay.h"   // first: Winsock 2 before windows.h
#include "net_receive.h"
#include "game.h"
#include "net_protocol.h"
#include "net_session.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD IDLE_PAUSE_MS = 10;

// Size is a minimum test: trailing bytes are tolerated, so 7 bytes pass for the 6-byte
// NetPlayerIdMessage and 5 do not. It has to come before ReadNetMessage of the same type, which
// copies the whole structure out of the buffer.
template <typename Message>
bool Fits(DWORD size)
{
    return size >= sizeof(Message);
}

// A name the message points at, accepted only inside the message and ended within it.
std::string NameInMessage(const char* name, const uint8_t* message, DWORD size)
{
    const char* begin = reinterpret_cast<const char*>(message);
    if (!name || name < begin || name >= begin + size)
        return std::string();
    // The search stops at the message's last byte. Without a NUL in that range the strlen below
    // would run on into whatever follows the message.
    const void* end = memchr(name, 0, static_cast<size_t>(begin + size - name));
    if (!end)
        return std::string();
    // Longer names are cut to the 12 bytes that the wire records can carry.
    return std::string(name, std::min<size_t>(strlen(name), NET_NAME_SIZE));
}

std::string WireName(const char (&name)[NET_NAME_SIZE])
{
    return std::string(name, strnlen(name, NET_NAME_SIZE));   // 12 bytes without a NUL are the whole name
}

} // namespace

// OnPlayerData compares this record byte by byte with a peer's, so the same function must build
// both sides. The packed layout leaves no padding that could differ: 2 bytes of version and 36 of
// fingerprints make the 38 bytes.
NetPlayerDataRecord MakeOwnPlayerData(const VRHCGame& game)
{
    NetPlayerDataRecord record{};
    record.version = NET_PROGRAM_VERSION;
    record.armament = game.program.dataFingerprints[0];
    record.weapon = game.program.dataFingerprints[1];
    record.land = game.program.dataFingerprints[2];
    return record;
}

VRHCNetReceiveThread::VRHCNetReceiveThread(VRHCNetSession& session) : session(session) {}

VRHCNetReceiveThread::~VRHCNetReceiveThread() = default;

// Null when the session has no owner. The two dispatchers test for that before they call a
// handler, which is why the On... handlers of this file use the result unchecked.
VRHCGame* VRHCNetReceiveThread::Game()
{
    return session.GetOwner();
}

// The swap with an empty vector releases the old memory before the new block is allocated, so the
// two never exist together. The old contents are lost, and a size of 0 or less leaves the buffer
// empty.
void VRHCNetReceiveThread::SetBuffer(int32_t size)
{
    std::vector<uint8_t>().swap(buffer);
    if (size > 0)
        buffer.resize(static_cast<size_t>(size));
}

// Polls DirectPlay until a stop is requested, handing one message at a time to a dispatcher. The
// handlers run on this thread, so a slow one delays all later messages.
void VRHCNetReceiveThread::Run()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    qfCDirectPlay* directPlay = session.GetDirectPlay();
    // The pointer is fetched once for the whole run. The session must therefore create its
    // DirectPlay object before this thread starts and keep it until the thread has ended.
    if (!directPlay)
        return;
    SetBuffer(INITIAL_BUFFER);
    while (!IsStopRequested()) {
        // Until a session is created or joined there is nothing to receive, so the loop just
        // sleeps and looks again.
        if (!directPlay->IsSessionCreated() && !directPlay->IsSessionJoined()) {
            Sleep(IDLE_PAUSE_MS);
            continue;
        }
        DPID from = 0;
        DPID to = 0;
        // Receive reads the buffer's capacity from size and writes the message's length back into
        // it, so it must be set again on every round.
        DWORD size = static_cast<DWORD>(buffer.size());
        HRESULT result = directPlay->Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size);
        // A message that does not fit stays queued, and size then holds the length it needs. With
        // the initial 100000 bytes, a 150000-byte message fails once, the buffer grows to 150000
        // and the second call fetches it. The buffer keeps its new size afterwards.
        while (result == DPERR_BUFFERTOOSMALL && size <= MAX_BUFFER) {
            SetBuffer(static_cast<int32_t>(size));
            result = directPlay->Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size);
        }
        // An empty queue ends here too, as DPERR_NOMESSAGES. The log's name table does not list
        // that code, so idle polling sleeps without writing a line.
        if (result != DP_OK) {
            Sleep(IDLE_PAUSE_MS);
            NetLogDirectPlayError(result);
            continue;
        }
        // The two kinds differ in their header: DirectPlay's own messages begin with a 32-bit
        // type, the game's with a 16-bit one. The reserved sender id tells them apart.
        if (from == DPID_SYSMSG)
            DispatchNetSystemMessage(buffer.data(), size, static_cast<int32_t>(from), static_cast<int32_t>(to));
        else
            DispatchNetMessage(buffer.data(), size, static_cast<int32_t>(from), static_cast<int32_t>(to));
    }
    SetBuffer(0);
}

// ---- DirectPlay's system messages ----

void VRHCNetReceiveThread::DispatchNetSystemMessage(const uint8_t* message, DWORD size, int32_t, int32_t)
{
    if (!Game() || size < sizeof(DWORD))
        return;
    DWORD type = 0;
    memcpy(&type, message, sizeof type);
    switch (type) {
    case DPSYS_CREATEPLAYERORGROUP:
        OnPlayerCreated(message, size);
        break;
    case DPSYS_DESTROYPLAYERORGROUP:
        if (Fits<DPMSG_DESTROYPLAYERORGROUP>(size)) {
            auto destroyed = ReadNetMessage<DPMSG_DESTROYPLAYERORGROUP>(message);
            // DirectPlay reports groups with the same message; the participant table knows just
            // players.
            if (destroyed.dwPlayerType == DPPLAYERTYPE_PLAYER)
                OnPlayerDestroyed(static_cast<int32_t>(destroyed.dpId));
        }
        break;
    case DPSYS_HOST:
        OnBecameHost();
        break;
    case DPSYS_SETPLAYERORGROUPDATA:
        OnPlayerData(message, size);
        break;
    default:
        break;
    }
}

// The host alone enters newcomers from this message. The other machines learn of them from the
// player list that the host sends once the newcomer's player data have passed the version check.
void VRHCNetReceiveThread::OnPlayerCreated(const uint8_t* message, DWORD size)
{
    NetParticipantTable& table = Game()->remotePlay.participants;
    if (!Fits<DPMSG_CREATEPLAYERORGROUP>(size) || table.isHost != 1)
        return;
    auto created = ReadNetMessage<DPMSG_CREATEPLAYERORGROUP>(message);
    if (created.dwPlayerType != DPPLAYERTYPE_PLAYER)
        return;
    int32_t player = static_cast<int32_t>(created.dpId);
    // From this phase on nobody new is taken. A refused player gets no record, so OnPlayerData
    // later finds none and sends no player list for it.
    if (table.phase >= NSP_DATA_READY) {
        NetSendJoinRefused(player);
        return;
    }
    ParticipantRecord record;
    record.playerId = player;
    record.state = PS_WAITING;
    record.side = NO_PARTICIPANT_SIDE;
    // The name pointer comes out of the message itself, hence the check by NameInMessage; a
    // rejected pointer gives an empty name. Without DirectPlay the local player id is passed as 0.
    table.AddParticipant(record, NameInMessage(created.dpnName.lpszShortNameA, message, size),
                         session.GetDirectPlay() ? static_cast<int32_t>(session.GetDirectPlay()->GetLocalPlayer()) : 0);
}

// A player without a record, such as one refused at its creation, is ignored. For the others the
// record is kept and marked, whereas NM_PLAYER_LEFT clears it.
void VRHCNetReceiveThread::OnPlayerDestroyed(int32_t player)
{
    NetParticipantTable& table = Game()->remotePlay.participants;
    ParticipantRecord* record = table.FindByPlayer(player);
    if (!record)
        return;
    table.SetReadyBit(player, false);
    session.PostNotify(NN_LINE_LOST, player);
    // The player id stays, so that the disconnect handling can still name the side's player.
    record->slotIndex = -1;
    record->lineState = table.phase >= NSP_DATA_READY ? PL_LOST : PL_CONNECTED;
}

// Takes over the host's role in a started game. In any other phase the message changes nothing,
// neither in the table nor in DirectPlay.
void VRHCNetReceiveThread::OnBecameHost()
{
    NetParticipantTable& table = Game()->remotePlay.participants;
    if (table.phase != NSP_STARTED)
        return;
    // The receivers take the new host from the sender's id in DispatchNetMessage, not from the
    // value in the message.
    NetSendHostChange();
    if (qfCDirectPlay* directPlay = session.GetDirectPlay())
        directPlay->SetHost(true);
    table.hostPlayerId = table.ownPlayerId;
    table.isHost = 1;
    // Posted last, so that the window finds this machine already entered as host when it handles
    // the notification.
    session.PostNotify(NN_BECAME_HOST, 0);
}

// The version check: a player's announced data must equal this program's own. Every machine
// compares, but the host alone answers a match with the player list, which completes the join for
// all.
void VRHCNetReceiveThread::OnPlayerData(const uint8_t* message, DWORD size)
{
    if (!Fits<DPMSG_SETPLAYERORGROUPDATA>(size))
        return;
    auto changed = ReadNetMessage<DPMSG_SETPLAYERORGROUPDATA>(message);
    qfCDirectPlay* directPlay = session.GetDirectPlay();
    int32_t player = static_cast<int32_t>(changed.dpId);
    if (changed.dwPlayerType != DPPLAYERTYPE_PLAYER || !directPlay ||
        player == static_cast<int32_t>(directPlay->GetLocalPlayer()))
        return;
    NetParticipantTable& table = Game()->remotePlay.participants;
    // With a full table the data are not even compared. The host refuses the player; the other
    // machines leave the answer to it.
    if (table.tableFull) {
        if (table.isHost == 1)
            NetSendJoinRefused(player);
        return;
    }
    // The data must lie inside the message; shorter data count as different.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(changed.lpData);
    // The pointer is tested against both ends first, so the subtraction cannot go negative and
    // turn into a huge DWORD. In a 200-byte message with data at offset 170, 30 bytes remain, and
    // a claimed size of 38 fails.
    bool inside = data >= message && data <= message + size && changed.dwDataSize <= static_cast<DWORD>(message + size - data);
    NetPlayerDataRecord own = MakeOwnPlayerData(*Game());
    // Longer data still match when their first 38 bytes are equal.
    bool same = inside && changed.dwDataSize >= sizeof own && memcmp(data, &own, sizeof own) == 0;
    // SendNotify waits for the window, so no further message is dispatched until the rejection was
    // handled or the wait timed out.
    if (!same)
        session.SendNotify(NN_VERSION_REJECTED, player);
    else if (table.isHost == 1 && table.FindByPlayer(player))
        NetSendPlayerList(player);   // a player refused at its creation is announced to no one
}

// ---- game messages ----

void VRHCNetReceiveThread::DispatchNetMessage(const uint8_t* message, DWORD size, int32_t from, int32_t)
{
    VRHCGame* game = Game();
    if (!game || size < sizeof(uint16_t))
        return;
    NetParticipantTable& table = game->remotePlay.participants;
    // Several cases below copy their structure without a size test of their own, so these checks
    // have to stay ahead of the switch. The sender is examined after the shape has been accepted.
    const char* refusal = CheckNetMessageShape(message, size);
    if (!refusal)
        refusal = CheckNetMessageSender(message, size, from, table, JoinedHost());
    if (refusal) {
        NetLogWrite(refusal, false);
        return;
    }
    uint16_t type = 0;
    memcpy(&type, message, sizeof type);
    switch (type) {
    case NM_CHAT:
        OnChat(message, size, from);
        break;
    case NM_SETUP_START:
    case NM_MAP_DATA:
    case NM_SAVE_DATA:
    case NM_SETUP_TURN:
    case NM_SIDE_SETTINGS:
    case NM_RANDOM_TABLE:
    case NM_WEAPON_PACKAGE:
    case NM_RULES:
    case NM_VICTORY_CONDITIONS:
        OnSetupMessage(message, size, from);
        break;
    case NM_PLAYER_ENTRY:
        // The ready bit goes to the actual sender; the id and name inside the message are not
        // read.
        table.SetReadyBit(from, true);
        break;
    case NM_PLAYER_LIST:
        OnPlayerList(message, size);
        break;
    case NM_HOST_CHANGE:
        table.SetHostId(from);
        break;
    case NM_SIDE_LOST:
        game->ApplySurrender(ReadNetMessage<NetSideLostMessage>(message).side);
        break;
    case NM_VERSION_REJECT:
        session.PostNotify(NN_VERSION_REJECTED, 0);
        break;
    case NM_ALLIANCE_ANSWER:
        // Only the player this machine asked answers, and only while it waits.
        if (Fits<NetAllianceAnswerMessage>(size) && from != 0 && from == game->remotePlay.allianceAskedPlayer) {
            // The answer is stored before the flag that announces it. In the other order a reader
            // could see the flag and take an old answer.
            game->remotePlay.allianceAnswer = ReadNetMessage<NetAllianceAnswerMessage>(message).answer;
            game->remotePlay.allianceAnswerArrived = 1;
        }
        break;
    case NM_KICK: {
        int32_t kicked = ReadNetMessage<NetPlayerIdMessage>(message).value;
        // A kick for a player who is not in the table is dropped. Otherwise the same broadcast
        // serves everyone: the kicked machine finds its own id and is notified with 0, the others
        // get the kicked player's id.
        if (!table.FindByPlayer(kicked))
            break;
        if (kicked == table.ownPlayerId)
            session.PostNotify(NN_KICKED, 0);
        else
            session.SendNotify(NN_KICKED, kicked);
        break;
    }
    case NM_JOIN_REFUSED:
        session.PostNotify(NN_REFUSED, 0);
        break;
    case NM_PING:
        // The tick count passes the int32_t range after about 24.9 days of system uptime, and the
        // stored value is then negative.
        if (ParticipantRecord* record = table.FindByPlayer(from))
            record->lastPing = static_cast<int32_t>(GetTickCount());
        break;
    case NM_PHASE_REACHED: {
        auto reached = ReadNetMessage<NetPhaseReachedMessage>(message);
        game->MarkPhaseReached(reached.side, reached.syncId);
        break;
    }
    case NM_PHASE_ALL_REACHED:
        game->MarkAllPhaseReached();
        break;
    case NM_ACTION:
        // The queue gets the record without its 2-byte type. The pointer leads into the receive
        // buffer, which the next Receive overwrites.
        game->QueueRemoteAction(message + sizeof type, size - sizeof type, from);
        break;
    case NM_REPLAY_START: {
        int32_t steps = ReadNetMessage<NetPlayerIdMessage>(message).value;
        game->remotePlay.mailHistoryReplay = 1;
        // A negative count is taken as 0, since the sender passes its value on unchecked.
        game->remotePlay.mailHistoryReplaySteps = std::max<int32_t>(steps, 0);
        break;
    }
    case NM_PLAYER_LEFT:
        if (ParticipantRecord* record = table.FindByPlayer(ReadNetMessage<NetPlayerIdMessage>(message).value))
            table.ClearRecord(*record);
        break;
    case NM_CHUNK_ACK:
        // The acknowledgement carries no chunk number; the sender's id is all that OnChunkAck gets
        // to match it.
        OnChunkAck(from);
        break;
    default:
        break;
    }
}

// Gives the sender check the host as DirectPlay knows it, independent of the participant table, or
// 0 without DirectPlay.
int32_t VRHCNetReceiveThread::JoinedHost()
{
    qfCDirectPlay* directPlay = session.GetDirectPlay();
    return directPlay ? static_cast<int32_t>(directPlay->GetSessionHostPlayer()) : 0;
}

// The host's list replaces the whole table: participants missing from it disappear, and the host
// id is taken over with it.
void VRHCNetReceiveThread::OnPlayerList(const uint8_t* message, DWORD size)
{
    if (!Fits<NetPlayerListMessage>(size))
        return;
    auto list = ReadNetMessage<NetPlayerListMessage>(message);
    NetParticipantTable& table = Game()->remotePlay.participants;
    int32_t local = session.GetDirectPlay() ? static_cast<int32_t>(session.GetDirectPlay()->GetLocalPlayer()) : 0;
    table.ResetRecords();
    table.hostPlayerId = list.hostId;
    for (const ParticipantWireRecord& entry : list.entries) {
        if (entry.playerId == 0)
            continue;
        ParticipantRecord record;
        record.playerId = entry.playerId;
        // The bytes come from the network, so values beyond the known range are replaced: an
        // unknown state becomes waiting, an unknown side becomes no side.
        record.state = entry.state <= PS_SETUP_DONE ? entry.state : PS_WAITING;
        record.side = entry.side <= NO_PARTICIPANT_SIDE ? entry.side : NO_PARTICIPANT_SIDE;
        table.AddParticipant(record, WireName(entry.name), local);
    }
    // The list also reaches the player who has just joined, and that machine needs no notice of
    // its own arrival.
    if (list.joinedId != local)
        session.PostNotify(NN_JOINED, list.joinedId);
}

// ---- senders ----

bool VRHCNetReceiveThread::SendTyped(uint16_t type, int32_t to)
{
    // For messages whose type and sender say everything: the 2 bytes of the type are the whole
    // message.
    return session.Send(to, DPSEND_GUARANTEED, &type, sizeof type);
}

bool VRHCNetReceiveThread::NetSendPlayerEntry()
{
    VRHCGame* game = Game();
    if (!game)
        return false;
    NetPlayerEntryMessage message{NM_PLAYER_ENTRY, game->remotePlay.participants.ownPlayerId, {}};
    std::string name = game->remotePlay.participants.GetName(message.playerId);
    // The field was zeroed above, so a 5-byte name is followed by seven NULs. A name of 12 bytes
    // or more fills it with no NUL, which WireName allows for.
    memcpy(message.name, name.data(), std::min<size_t>(name.size(), NET_NAME_SIZE));
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

// Sends the complete table to everyone, not just the newcomer, so all machines rebuild theirs from
// the same list.
bool VRHCNetReceiveThread::NetSendPlayerList(int32_t joinedId)
{
    VRHCGame* game = Game();
    if (!game)
        return false;
    NetParticipantTable& table = game->remotePlay.participants;
    NetPlayerListMessage message{};
    message.type = NM_PLAYER_LIST;
    message.hostId = table.hostPlayerId;
    message.joinedId = joinedId;
    // Empty slots travel too, and the receiver skips those with player id 0. PARTICIPANT_SLOTS
    // must not exceed the 8 entries of the message.
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        const ParticipantRecord& record = table.GetEntry(slot);
        ParticipantWireRecord& entry = message.entries[slot];
        entry.playerId = record.playerId;
        entry.state = record.state;
        entry.side = record.side;
        std::string name = table.GetName(record.playerId);
        memcpy(entry.name, name.data(), std::min<size_t>(name.size(), NET_NAME_SIZE));
    }
    bool sent = session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
    // A broadcast does not come back to its sender, so the host notifies its own window here,
    // whether or not the send succeeded.
    if (joinedId != table.ownPlayerId)
        session.PostNotify(NN_JOINED, joinedId);
    return sent;
}

bool VRHCNetReceiveThread::NetSendHostChange()
{
    VRHCGame* game = Game();
    if (!game)
        return false;
    NetPlayerIdMessage message{NM_HOST_CHANGE, game->remotePlay.participants.ownPlayerId};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendSideLost(int side, int32_t lostPlayer)
{
    VRHCGame* game = Game();
    if (!game || game->remotePlay.participants.isHost != 1)
        return false;
    NetSideLostMessage message{NM_SIDE_LOST, lostPlayer, static_cast<uint16_t>(side)};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendVersionReject(int32_t player)
{
    return SendTyped(NM_VERSION_REJECT, player);
}

bool VRHCNetReceiveThread::NetSendAllianceAnswer(int answer, int32_t proposer)
{
    // Any nonzero answer travels as 1.
    NetAllianceAnswerMessage message{NM_ALLIANCE_ANSWER, {}, static_cast<uint8_t>(answer ? 1 : 0)};
    return session.Send(proposer, DPSEND_GUARANTEED, &message, sizeof message);
}

namespace {

// An alliance record: only the code and its values; it draws nothing, so it carries no pool position.
std::vector<uint8_t> AllianceActionBody(uint8_t code, int small0, int small1, int32_t value0, int32_t value1)
{
    RemoteActionHead head{};
    head.action.code = code;
    head.action.small0 = static_cast<uint8_t>(small0);
    head.action.small1 = static_cast<uint8_t>(small1);
    head.action.value0 = value0;
    head.action.value1 = value1;
    // The bytes after the head stay zero, as do the head's fields that are not set above.
    std::vector<uint8_t> body(sizeof head + 2, 0);
    memcpy(body.data(), &head, sizeof head);
    return body;
}

} // namespace

bool VRHCNetReceiveThread::NetSendAllianceProposal(int32_t askedPlayer)
{
    VRHCGame* game = Game();
    if (!game || askedPlayer == 0)
        return false;
    RemotePlayBlock& remote = game->remotePlay;
    // Both fields must be set before the send. The receive thread may handle the reply before
    // NetSendAction returns, and it drops an answer from a player not recorded as asked; clearing
    // the flag later could erase a reply that had already come.
    remote.allianceAnswerArrived = 0;
    remote.allianceAskedPlayer = askedPlayer;
    return NetSendAction(AllianceActionBody(MA_DIPLOMACY, 0, 0, remote.participants.ownPlayerId, 0), askedPlayer);
}

bool VRHCNetReceiveThread::NetSendAllianceChange(bool conclude, int countryA, int countryB, bool accepted)
{
    // The countries are narrowed to one byte each further on, where 256 would turn into country 0.
    if (countryA < 0 || countryA >= COUNTRY_COUNT || countryB < 0 || countryB >= COUNTRY_COUNT)
        return false;
    return NetSendAction(AllianceActionBody(MA_ALLIANCE_CHANGE, countryA, countryB, conclude ? 1 : 0, accepted ? 1 : 0));
}

// Host only. The message goes to all, and each receiver compares the id with its own.
bool VRHCNetReceiveThread::NetSendKick(int32_t player)
{
    VRHCGame* game = Game();
    if (!game || game->remotePlay.participants.isHost != 1)
        return false;
    NetPlayerIdMessage message{NM_KICK, player};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendJoinRefused(int32_t player)
{
    return SendTyped(NM_JOIN_REFUSED, player);
}

bool VRHCNetReceiveThread::NetSendPing()
{
    VRHCGame* game = Game();
    // Without a host entry there is no one to ping, and the result is false.
    const ParticipantRecord* host = game ? game->remotePlay.participants.FindHostEntry() : nullptr;
    return host && SendTyped(NM_PING, host->playerId);
}

// Reported to the host alone. The message in the other direction is NM_PHASE_ALL_REACHED, which
// the host broadcasts.
bool VRHCNetReceiveThread::NetSendPhaseReached(int side, int syncId)
{
    VRHCGame* game = Game();
    const ParticipantRecord* host = game ? game->remotePlay.participants.FindHostEntry() : nullptr;
    if (!host)
        return false;
    NetPhaseReachedMessage message{NM_PHASE_REACHED, static_cast<uint8_t>(side), static_cast<uint8_t>(syncId)};
    return session.Send(host->playerId, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendPhaseAllReached()
{
    VRHCGame* game = Game();
    return game && game->remotePlay.participants.isHost == 1 && SendTyped(NM_PHASE_ALL_REACHED, 0);
}

bool VRHCNetReceiveThread::NetSendAction(const std::vector<uint8_t>& body, int32_t to)
{
    std::vector<uint8_t> message(sizeof(uint16_t) + body.size());
    uint16_t type = NM_ACTION;
    memcpy(message.data(), &type, sizeof type);
    // An empty vector may return a null pointer, which memcpy does not allow even for 0 bytes.
    if (!body.empty())
        memcpy(message.data() + sizeof type, body.data(), body.size());
    return session.Send(to, DPSEND_GUARANTEED, message.data(), static_cast<DWORD>(message.size()));
}

bool VRHCNetReceiveThread::NetSendReplayStart(int32_t steps)
{
    NetPlayerIdMessage message{NM_REPLAY_START, steps};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendPlayerLeft(int32_t player)
{
    NetPlayerIdMessage message{NM_PLAYER_LEFT, player};
    return session.Send(0, DPSEND_GUARANTEED, &message, sizeof message);
}

bool VRHCNetReceiveThread::NetSendChunkAck(int32_t chunkSender)
{
    return SendTyped(NM_CHUNK_ACK, chunkSender);
}
