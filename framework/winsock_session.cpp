// qfCWinsockSession: the hub, its frames, the enumeration datagrams and DirectPlay's message layouts.
#include "winsock_session.h"
#include <ws2tcpip.h>
#include <algorithm>
#include <cstring>

namespace {

// Frame kinds: u32 length of what follows, then the kind byte and its body.
enum FrameKind : uint8_t {
    FK_JOIN = 1,      // client: application GUID, wanted instance (zero = any)
    FK_WELCOME = 2,   // host: instance GUID, session name
    // Has no body. The host closes the connection right after sending it.
    FK_REFUSE = 3,
    FK_CREATE = 4,    // client: its player's short name
    FK_CREATED = 5,   // host: the id it gave
    FK_DATA = 6,      // i32 from (stamped by the host), i32 to (0 = all), the message
    FK_SET_DATA = 7,  // client: its player data
    FK_SYSTEM = 8,    // host: u32 type, i32 player, u16 name length, name, the player data
    // Sent by a client without a body. The host answers by closing the connection, and DropPeer
    // then tells the others that the player is gone.
    FK_LEAVE = 9,
    // Keeps a quiet link alive: its arrival refreshes lastHeard in ReadFrom, and HandleFrame
    // ignores the frame itself.
    FK_PING = 10,
    FK_REJOIN = 11,   // client of a lost host: u32 its player id, to the player that took over
};

constexpr uint32_t QUERY_MAGIC = 0x31515848;   // "HXQ1"
constexpr uint32_t ANSWER_MAGIC = 0x31525848;  // "HXR1"

#pragma pack(push, 1)
// Packed to 4 + 16 = 20 bytes. AnswerEnumeration accepts a datagram of exactly this size, so
// changing the layout cuts off programs with the old one.
struct EnumQuery {
    uint32_t magic;
    GUID application;
};
// Packed to 110 bytes: 4 + 16 + 16 + 4 + 4 + 2 + 64. EnumSessions skips answers of any other size.
struct EnumAnswer {
    uint32_t magic;
    GUID application;
    GUID instance;
    uint32_t currentPlayers;
    uint32_t maxPlayers;
    uint16_t port;
    char name[64];
};
#pragma pack(pop)

// Lowest byte first, whatever the machine's order: 33 becomes 21 00 00 00 in hex. GetU32 is the
// inverse.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller must have checked that four bytes are there. Reading bytewise means the pointer needs
// no alignment, which matters inside a receive buffer.
uint32_t GetU32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

// Stops at the first zero byte, at size or at MAX_NAME, whichever comes first, so text from the
// network needs no terminator and the result contains no zero byte.
std::string BoundedName(const char* text, size_t size)
{
    size_t length = 0;
    while (length < size && length < qfCWinsockSession::MAX_NAME && text[length] != '\0')
        ++length;
    return std::string(text, length);
}

// "host[:port]" to an IPv4 address; false when it cannot be resolved.
bool ResolveAddress(const char* text, uint16_t defaultPort, sockaddr_in& out)
{
    std::string host = text ? text : "";
    uint16_t port = defaultPort;
    size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        // Text that is no number gives 0 and is refused together with ports out of range, so
        // "host:" with nothing behind the colon fails as well.
        int value = atoi(host.c_str() + colon + 1);
        if (value <= 0 || value > 65535)
            return false;
        port = static_cast<uint16_t>(value);
        host.resize(colon);
    }
    memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    // No host means the broadcast address, which EnumSessions uses to ask the local network.
    // ":2300" broadcasts to port 2300. Join refuses this address, as a connection needs one
    // particular host.
    if (host.empty()) {
        out.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        return true;
    }
    addrinfo hints{};
    // Limits the answers to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

// Leaves the handle invalid, so closing twice does nothing. The frame handlers also use this as
// their signal to drop a peer: ReadFrom sees the invalid socket and returns false.
void CloseSocket(SOCKET& socketHandle)
{
    if (socketHandle != INVALID_SOCKET)
        closesocket(socketHandle);
    socketHandle = INVALID_SOCKET;
}

// A write that may not block for ever on a peer that stopped reading.
void BoundSendTime(SOCKET socketHandle)
{
    // Frames are sent with peersLock held, so a peer that stops reading would otherwise hold up
    // the worker and the caller's methods. Winsock takes this timeout as a DWORD in milliseconds.
    DWORD milliseconds = 5000;
    setsockopt(socketHandle, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&milliseconds),
               sizeof milliseconds);
    BOOL on = TRUE;
    // Sends small frames at once instead of collecting them, which matters for short game
    // messages.
    setsockopt(socketHandle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

// One send may take just part of the data, so it is repeated with the rest until everything is
// handed over or a call fails.
bool SendAll(SOCKET socketHandle, const uint8_t* data, size_t size)
{
    while (size > 0) {
        int sent = send(socketHandle, reinterpret_cast<const char*>(data), static_cast<int>(size), 0);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Reads exactly size bytes, waiting at most milliseconds in all.
bool ReceiveAll(SOCKET socketHandle, uint8_t* data, size_t size, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (size > 0) {
        // The unsigned difference stays right when the tick counter wraps round to 0.
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds)
            return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socketHandle, &readable);
        // The wait covers what is left of the total time: 1500 ms become 1 second and 500000
        // microseconds.
        timeval wait{static_cast<long>((milliseconds - spent) / 1000), static_cast<long>((milliseconds - spent) % 1000 * 1000)};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            return false;
        int got = recv(socketHandle, reinterpret_cast<char*>(data), static_cast<int>(size), 0);
        // 0 means that the other side closed the connection, which here is a failure like any
        // error, since bytes are still missing.
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// A created or destroyed player's message, its short name right behind it in the same buffer.
template <typename PlayerMessage>
void FillPlayerMessage(uint8_t* out, DWORD type, DPID player, const std::string& shortName)
{
    // The caller's buffer must hold the message structure, the name and its terminator; Receive
    // computes exactly that size before it calls this.
    auto* message = reinterpret_cast<PlayerMessage*>(out);
    char* name = reinterpret_cast<char*>(out + sizeof *message);
    memcpy(name, shortName.c_str(), shortName.size() + 1);
    message->dwType = type;
    message->dwPlayerType = DPPLAYERTYPE_PLAYER;
    message->dpId = player;
    message->dpnName.dwSize = sizeof(DPNAME);
    // Points into the same buffer, so the name is valid just as long as the receiver keeps the
    // buffer, and a bytewise copy elsewhere would still point here.
    message->dpnName.lpszShortNameA = name;
}

// A connect that gives up after milliseconds; INVALID_SOCKET when it fails.
SOCKET ConnectBounded(const sockaddr_in& target, DWORD milliseconds)
{
    SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connection == INVALID_SOCKET)
        return connection;
    u_long nonBlocking = 1;
    // In non-blocking mode connect returns at once and select below does the waiting, which is how
    // the time limit is kept.
    ioctlsocket(connection, FIONBIO, &nonBlocking);
    connect(connection, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(connection, &writable);
    FD_SET(connection, &failed);
    timeval wait{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000 * 1000)};
    // Windows reports a failed connect in the third set and a completed one as writable. Watching
    // both ends the wait early on a refusal.
    bool connected = select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(connection, &writable);
    nonBlocking = 0;
    // Back to blocking mode, since SendAll takes a send that can't proceed for a failure and the
    // send timeout applies to blocking calls.
    ioctlsocket(connection, FIONBIO, &nonBlocking);
    if (!connected) {
        closesocket(connection);
        return INVALID_SOCKET;
    }
    BoundSendTime(connection);
    return connection;
}

// Where a player listens, as a created player's report carries it, and whether it is the host; the
// host marks only itself.
constexpr size_t PLAYER_WHERE_SIZE = 7;
// Layout: four bytes of address in network order, two of port in host order, one host flag.
// HandleFrameAtClient takes a created player's report apart by these offsets and ignores one of
// another length.
std::vector<uint8_t> PlayerWhere(uint32_t address, uint16_t port, bool isHost = false)
{
    std::vector<uint8_t> where(PLAYER_WHERE_SIZE);
    memcpy(where.data(), &address, 4);
    memcpy(where.data() + 4, &port, 2);
    where[6] = isHost ? 1 : 0;
    return where;
}

std::vector<uint8_t> JoinFrame(const GUID& application, const GUID& instance)
{
    std::vector<uint8_t> frame;
    // The length counts the kind byte and two GUIDs, 33, but not its own four bytes, so the frame
    // has 37 bytes in all.
    PutU32(frame, 1 + 32);
    frame.push_back(FK_JOIN);
    frame.insert(frame.end(), reinterpret_cast<const uint8_t*>(&application), reinterpret_cast<const uint8_t*>(&application) + 16);
    frame.insert(frame.end(), reinterpret_cast<const uint8_t*>(&instance), reinterpret_cast<const uint8_t*>(&instance) + 16);
    return frame;
}

}  // namespace

// One connection. A host has one for each client; a client has a single one, its host, at
// peers[0]. At the host it passes through three stages: accepted, joined by FK_JOIN, and owning a
// player after FK_CREATE or FK_REJOIN. The list and its entries are guarded by peersLock.
struct qfCWinsockSession::Peer {
    SOCKET socketHandle = INVALID_SOCKET;
    bool joined = false;
    // 0 until the host has given or accepted an id. Broadcasts and forwarded messages skip a peer
    // without one. At a client the host's entry keeps 0.
    DPID player = 0;
    std::string name;
    std::vector<uint8_t> data;
    std::vector<uint8_t> input;   // bytes of frames not yet complete
    DWORD lastHeard = 0;
    // Set by SendFrame; Run sends a ping when this gets too old.
    DWORD lastSent = 0;
    uint32_t address = 0;         // at the host: the client's IPv4 address, network order
    uint16_t listenPort = 0;      // where the client listens, should it have to take over
};

qfCWinsockSession::qfCWinsockSession(const GUID& applicationGuid) : application(applicationGuid)
{
    WSADATA data;
    winsockReady = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    // Auto-reset, so the wait in CreatePlayer consumes the signal.
    createdEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

qfCWinsockSession::~qfCWinsockSession()
{
    // Close locks mutexes and joins a thread, either of which may throw, and an exception leaving
    // a destructor would end the program.
    try {
        Close();
    } catch (...) {
    }
    if (createdEvent)
        CloseHandle(createdEvent);
    // Balances a successful WSAStartup, and comes after Close because closing the sockets still
    // needs Winsock.
    if (winsockReady)
        WSACleanup();
}

// The connect time also bounds the wait for the welcome and for a new player's id. The keep-alive
// interval must stay well under the other side's silence limit, or a quiet link is dropped before
// its ping arrives.
void qfCWinsockSession::SetTimeouts(DWORD connectMilliseconds, DWORD keepAliveMilliseconds, DWORD silenceMilliseconds)
{
    connectTimeout = connectMilliseconds;
    keepAliveInterval = keepAliveMilliseconds;
    silenceLimit = silenceMilliseconds;
}

bool qfCWinsockSession::Host(const char* name, DWORD players)
{
    if (!winsockReady || open)
        return false;
    // 63 characters leave room for the terminator in the 64-byte name fields of the welcome and
    // the enumeration answer.
    sessionName = BoundedName(name ? name : "", 63);
    // A request for 0 players becomes 1, and one for 100 becomes 64.
    maxPlayers = std::clamp<DWORD>(players, 1, 64);
    CoCreateGuid(&instanceGuid);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    datagrams = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // The TCP listener and the UDP socket share one port number, so a client that knows the port
    // can both ask and join. If any step fails, both are closed and the object can try again.
    if (listener == INVALID_SOCKET || datagrams == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
        bind(datagrams, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        CloseSocket(listener);
        CloseSocket(datagrams);
        return false;
    }
    // Both flags are set before the worker starts, because it chooses the host's or the client's
    // frame handling by hosting.
    hosting = true;
    open = true;
    StartThread();
    return true;
}

// Uses a socket of its own and needs no open session. True means that the question could be put,
// not that anyone answered; results are appended to out.
bool qfCWinsockSession::EnumSessions(const char* address, DWORD waitMilliseconds, std::vector<WinsockSessionInfo>& out)
{
    sockaddr_in target;
    if (!winsockReady || !ResolveAddress(address, port, target))
        return false;
    SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (probe == INVALID_SOCKET)
        return false;
    BOOL on = TRUE;
    // Without this option Windows refuses a datagram to the broadcast address.
    setsockopt(probe, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    EnumQuery query{QUERY_MAGIC, application};
    sendto(probe, reinterpret_cast<const char*>(&query), sizeof query, 0, reinterpret_cast<sockaddr*>(&target),
           sizeof target);
    DWORD start = GetTickCount();
    // Several hosts may answer one query, so this collects until the whole time has passed instead
    // of stopping at the first answer.
    for (;;) {
        DWORD spent = GetTickCount() - start;
        if (spent >= waitMilliseconds)
            break;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(probe, &readable);
        timeval wait{static_cast<long>((waitMilliseconds - spent) / 1000),
                     static_cast<long>((waitMilliseconds - spent) % 1000 * 1000)};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            break;
        EnumAnswer answer{};
        sockaddr_in from{};
        int fromSize = sizeof from;
        int got = recvfrom(probe, reinterpret_cast<char*>(&answer), sizeof answer, 0, reinterpret_cast<sockaddr*>(&from),
                           &fromSize);
        // A foreign or malformed datagram is skipped, and the wait goes on with the time that is
        // left.
        if (got != static_cast<int>(sizeof answer) || answer.magic != ANSWER_MAGIC ||
            memcmp(&answer.application, &application, sizeof application) != 0)
            continue;
        WinsockSessionInfo info;
        info.instance = answer.instance;
        info.name = BoundedName(answer.name, sizeof answer.name);
        info.currentPlayers = answer.currentPlayers;
        info.maxPlayers = answer.maxPlayers;
        char text[32];
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&from.sin_addr);
        // The IP address is the sender's, but the port is the one named in the answer, so the text
        // can be given to Join unchanged.
        snprintf(text, sizeof text, "%u.%u.%u.%u:%u", bytes[0], bytes[1], bytes[2], bytes[3], answer.port);
        info.address = text;
        out.push_back(info);
    }
    closesocket(probe);
    return true;
}

bool qfCWinsockSession::Join(const char* address, const GUID* instance)
{
    sockaddr_in target;
    if (!winsockReady || open || !ResolveAddress(address, port, target) || target.sin_addr.s_addr == htonl(INADDR_BROADCAST))
        return false;
    SOCKET connection = ConnectBounded(target, connectTimeout);
    if (connection == INVALID_SOCKET)
        return false;
    std::vector<uint8_t> frame = JoinFrame(application, instance ? *instance : GUID{});
    uint8_t head[5];
    // The head is four length bytes and the kind. The welcome must announce 1 + 16 + 64 = 81
    // bytes; a refusal has another kind and ends the attempt here.
    if (!SendAll(connection, frame.data(), frame.size()) || !ReceiveAll(connection, head, sizeof head, connectTimeout) ||
        head[4] != FK_WELCOME || GetU32(head) != 1 + 16 + 64) {
        closesocket(connection);
        return false;
    }
    uint8_t welcome[16 + 64];
    if (!ReceiveAll(connection, welcome, sizeof welcome, connectTimeout)) {
        closesocket(connection);
        return false;
    }
    memcpy(&instanceGuid, welcome, 16);
    sessionName = BoundedName(reinterpret_cast<const char*>(welcome + 16), 64);
    // Where this player listens, should it have to take over as the host.
    sockaddr_in any{};
    // The port is left at 0, so the system picks a free one, and getsockname then reads which. A
    // fixed port would clash between two players on one machine.
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    ownListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    int anySize = sizeof any;
    if (ownListener != INVALID_SOCKET &&
        (bind(ownListener, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || listen(ownListener, 8) != 0 ||
         getsockname(ownListener, reinterpret_cast<sockaddr*>(&any), &anySize) != 0))
        CloseSocket(ownListener);
    // 0 records that there is no listener. The join still succeeds, but the host refuses FK_CREATE
    // with port 0.
    ownListenPort = ownListener != INVALID_SOCKET ? ntohs(any.sin_port) : 0;
    auto host = std::make_unique<Peer>();
    host->socketHandle = connection;
    host->joined = true;
    // Starts both clocks now; with 0 the first round of Run could take the link for long silent
    // and drop it.
    host->lastHeard = host->lastSent = GetTickCount();
    {
        std::lock_guard<std::mutex> guard(peersLock);
        peers.push_back(std::move(host));
    }
    hosting = false;
    open = true;
    StartThread();
    return true;
}

DPID qfCWinsockSession::CreatePlayer(const char* shortName)
{
    if (!open || localPlayer != 0)
        return 0;
    localName = BoundedName(shortName ? shortName : "", MAX_NAME);
    // The host needs no round trip: it takes the next id itself and tells the connected players.
    // The flag in PlayerWhere marks this player as the host.
    if (hosting) {
        std::lock_guard<std::mutex> guard(peersLock);
        localPlayer = nextPlayerId++;
        BroadcastSystem(DPSYS_CREATEPLAYERORGROUP, localPlayer, localName, PlayerWhere(0, 0, true), nullptr);
        return localPlayer;
    }
    // Removes a signal left by an answer that came after an earlier attempt had timed out; it
    // would end the wait below with the old id.
    ResetEvent(createdEvent);
    {
        std::lock_guard<std::mutex> guard(peersLock);
        // The port comes first, then the name without terminator, its length following from the
        // frame's: "Ann" makes a body of 5 bytes.
        std::vector<uint8_t> body(2);
        memcpy(body.data(), &ownListenPort, 2);
        body.insert(body.end(), localName.begin(), localName.end());
        if (peers.empty() || !SendFrame(*peers[0], FK_CREATE, body.data(), body.size()))
            return 0;
    }
    // The lock is released by now, because the worker needs it to handle FK_CREATED, which sets
    // the event. A refusal does not set it and shows up as a timeout.
    if (WaitForSingleObject(createdEvent, connectTimeout) != WAIT_OBJECT_0)
        return 0;
    localPlayer = assignedId.load();
    return localPlayer;
}

void qfCWinsockSession::DestroyLocalPlayer()
{
    if (!open || localPlayer == 0)
        return;
    // The id is cleared under the same lock as the farewell is sent. When the host then closes the
    // link, MigrateHost finds localPlayer 0 and ends the session instead of moving it.
    std::lock_guard<std::mutex> guard(peersLock);
    if (hosting)
        BroadcastSystem(DPSYS_DESTROYPLAYERORGROUP, localPlayer, localName, {}, nullptr);
    else if (!peers.empty())
        SendFrame(*peers[0], FK_LEAVE, nullptr, 0);
    localPlayer = 0;
}

void qfCWinsockSession::Close()
{
    // Before the lock is taken: the worker locks peersLock in each round, so joining it while
    // holding the lock could wait for ever.
    StopThread();
    std::lock_guard<std::mutex> guard(peersLock);
    for (std::unique_ptr<Peer>& peer : peers)
        CloseSocket(peer->socketHandle);
    peers.clear();
    CloseSocket(listener);
    CloseSocket(datagrams);
    CloseSocket(ownListener);
    known.clear();
    awaitedRejoins.clear();
    open = false;
    hosting = false;
    overflowed = false;
    localPlayer = 0;
    currentHost = 0;
    // Taken after peersLock, the same order as in the worker, which calls Enqueue while it holds
    // peersLock. The opposite order could deadlock. Messages not yet received are discarded.
    std::lock_guard<std::mutex> queueGuard(queueLock);
    queue.clear();
    queuedBytes = 0;
}

// The previous worker must have been joined, since assigning to a running std::thread ends the
// program. Host and Join ensure this by refusing while open is set, which Close clears after
// stopping the worker.
void qfCWinsockSession::StartThread()
{
    stopping = false;
    worker = std::thread([this] { Run(); });
}

void qfCWinsockSession::StopThread()
{
    // Run looks at this flag once a round, and its idle wait is 50 ms, so the join normally
    // returns soon after.
    stopping = true;
    if (worker.joinable())
        worker.join();
}

HRESULT qfCWinsockSession::Send(DPID to, const void* data, DWORD size)
{
    if (!open || localPlayer == 0)
        return DPERR_INVALIDPLAYER;
    if (size > MAX_MESSAGE)
        return DPERR_SENDTOOBIG;
    std::vector<uint8_t> body;
    // Eight bytes of sender and receiver precede the message, matching the size check and offsets
    // of the receiving side.
    PutU32(body, localPlayer);
    PutU32(body, to);
    body.insert(body.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    std::lock_guard<std::mutex> guard(peersLock);
    bool sent = true;
    size_t reached = 0;
    for (std::unique_ptr<Peer>& peer : peers) {
        // A host sends straight to the addressed players. A client skips this test and sends
        // everything to its host, which passes it on.
        if (hosting && (peer->player == 0 || (to != 0 && to != peer->player)))
            continue;
        ++reached;
        // SendFrame stands before the &&, so that one failed link doesn't keep the message from
        // the remaining players.
        sent = SendFrame(*peer, FK_DATA, body.data(), body.size()) && sent;
    }
    // No peer left to carry it: the message is lost, and the caller must know.
    if (reached == 0)
        return to != 0 && hosting && !peers.empty() ? DPERR_INVALIDPLAYER : DPERR_CONNECTIONLOST;
    return sent ? DP_OK : DPERR_CONNECTIONLOST;
}

// Send failures are not reported here. The host keeps the data and repeats it to each later
// newcomer; a client's data is kept for that purpose at the host, in its Peer.
HRESULT qfCWinsockSession::SetPlayerData(const void* data, DWORD size)
{
    if (!open || localPlayer == 0)
        return DPERR_INVALIDPLAYER;
    if (size > MAX_MESSAGE)
        return DPERR_SENDTOOBIG;
    localData.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    std::lock_guard<std::mutex> guard(peersLock);
    if (hosting)
        BroadcastSystem(DPSYS_SETPLAYERORGROUPDATA, localPlayer, localName, localData, nullptr);
    else if (!peers.empty())
        SendFrame(*peers[0], FK_SET_DATA, localData.data(), localData.size());
    return DP_OK;
}

// Follows DirectPlay's two-step use: a call with no buffer or too small a one gets the needed size
// and leaves the message queued, and the next call with enough room takes it.
HRESULT qfCWinsockSession::Receive(DPID* from, DPID* to, void* buffer, DWORD* size)
{
    if (!size)
        return DPERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> guard(queueLock);
    if (queue.empty())
        return DPERR_NOMESSAGES;
    // A reference into the queue, valid until pop_front, so everything needed from it must be read
    // before then.
    const Inbound& message = queue.front();
    DWORD needed = static_cast<DWORD>(message.bytes.size());
    if (message.system) {
        switch (message.systemType) {
        case DPSYS_CREATEPLAYERORGROUP:
            // The structure, the name behind it and one byte for the terminator.
            needed = sizeof(DPMSG_CREATEPLAYERORGROUP) + static_cast<DWORD>(message.name.size() + 1);
            break;
        case DPSYS_DESTROYPLAYERORGROUP:
            needed = sizeof(DPMSG_DESTROYPLAYERORGROUP) + static_cast<DWORD>(message.name.size() + 1);
            break;
        case DPSYS_HOST:
            needed = sizeof(DPMSG_HOST);
            break;
        default:
            needed = sizeof(DPMSG_SETPLAYERORGROUPDATA) + static_cast<DWORD>(message.bytes.size());
            break;
        }
    }
    if (!buffer || *size < needed) {
        *size = needed;
        return DPERR_BUFFERTOOSMALL;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Fields that the branches below do not fill are thus 0 and not leftovers in the caller's
    // buffer.
    memset(out, 0, needed);
    if (!message.system) {
        if (!message.bytes.empty())
            memcpy(out, message.bytes.data(), message.bytes.size());
    } else if (message.systemType == DPSYS_CREATEPLAYERORGROUP) {
        FillPlayerMessage<DPMSG_CREATEPLAYERORGROUP>(out, DPSYS_CREATEPLAYERORGROUP, message.player, message.name);
    } else if (message.systemType == DPSYS_DESTROYPLAYERORGROUP) {
        FillPlayerMessage<DPMSG_DESTROYPLAYERORGROUP>(out, DPSYS_DESTROYPLAYERORGROUP, message.player, message.name);
    } else if (message.systemType == DPSYS_HOST) {
        reinterpret_cast<DPMSG_HOST*>(out)->dwType = DPSYS_HOST;
    } else {
        auto* changed = reinterpret_cast<DPMSG_SETPLAYERORGROUPDATA*>(out);
        uint8_t* data = out + sizeof *changed;
        if (!message.bytes.empty())
            memcpy(data, message.bytes.data(), message.bytes.size());
        changed->dwType = DPSYS_SETPLAYERORGROUPDATA;
        changed->dwPlayerType = DPPLAYERTYPE_PLAYER;
        changed->dpId = message.player;
        // Points to the copy in the caller's buffer, right behind the structure, so it stays valid
        // after the queue entry is gone.
        changed->lpData = data;
        changed->dwDataSize = static_cast<DWORD>(message.bytes.size());
    }
    if (from)
        *from = message.system ? DPID_SYSMSG : message.from;
    if (to)
        *to = message.system ? localPlayer.load() : message.to;
    *size = needed;
    // Must subtract exactly the sum that Enqueue added, and before the pop frees the message.
    // Otherwise the count drifts and the limit shifts.
    queuedBytes -= message.bytes.size() + message.name.size();
    queue.pop_front();
    return DP_OK;
}

// False means that the message was not queued. Ordinary messages stop at MAX_QUEUED_BYTES;
// reserved ones may use QUEUE_RESERVE beyond it, so that the program still learns of departed
// players when its queue is full.
bool qfCWinsockSession::Enqueue(Inbound message, bool reserved)
{
    std::lock_guard<std::mutex> guard(queueLock);
    size_t bytes = message.bytes.size() + message.name.size();
    if (queuedBytes + bytes > MAX_QUEUED_BYTES + (reserved ? QUEUE_RESERVE : 0))
        return false;
    queuedBytes += bytes;
    queue.push_back(std::move(message));
    return true;
}

// Callers hold peersLock, which keeps the frames of the worker and of the program's threads from
// mixing on one socket. The length counts the kind byte but not itself: a ping has length 1 and
// takes 5 bytes.
bool qfCWinsockSession::SendFrame(Peer& peer, uint8_t kind, const void* body, size_t size)
{
    std::vector<uint8_t> frame;
    PutU32(frame, static_cast<uint32_t>(size + 1));
    frame.push_back(kind);
    if (size)
        frame.insert(frame.end(), static_cast<const uint8_t*>(body), static_cast<const uint8_t*>(body) + size);
    // Noted even when the send fails; a dead link is left to be found by reading or by the silence
    // limit.
    peer.lastSent = GetTickCount();
    return peer.socketHandle != INVALID_SOCKET && SendAll(peer.socketHandle, frame.data(), frame.size());
}

void qfCWinsockSession::SendSystem(Peer& peer, DWORD type, DPID player, const std::string& name,
                                   const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> body;
    PutU32(body, type);
    PutU32(body, player);
    // The length takes one byte, so a name must not exceed 255 bytes. With type and player before
    // it, the fixed part is 9 bytes, the minimum the client checks for.
    body.push_back(static_cast<uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    body.insert(body.end(), data.begin(), data.end());
    SendFrame(peer, FK_SYSTEM, body.data(), body.size());
}

// Reaches remote players only; the callers queue a message for the local program themselves where
// it needs one. Connections without a player are skipped, as FK_CREATE later gives them the full
// list. Needs peersLock.
void qfCWinsockSession::BroadcastSystem(DWORD type, DPID player, const std::string& name,
                                        const std::vector<uint8_t>& data, const Peer* except)
{
    for (std::unique_ptr<Peer>& peer : peers)
        if (peer.get() != except && peer->player != 0)
            SendSystem(*peer, type, player, name, data);
}

void qfCWinsockSession::Run()
{
    while (!stopping) {
        fd_set readable;
        FD_ZERO(&readable);
        {
            // Held just while the set is built and not during select, so that Send and the other
            // methods need not wait out an idle round.
            std::lock_guard<std::mutex> guard(peersLock);
            if (listener != INVALID_SOCKET)
                FD_SET(listener, &readable);
            if (datagrams != INVALID_SOCKET)
                FD_SET(datagrams, &readable);
            for (std::unique_ptr<Peer>& peer : peers)
                FD_SET(peer->socketHandle, &readable);
        }
        timeval wait{0, 50 * 1000};
        // Windows fails select at once when the set is empty, which would turn the loop into a
        // busy one; a plain sleep takes its place.
        int ready = readable.fd_count ? select(0, &readable, nullptr, nullptr, &wait) : (Sleep(50), 0);
        std::lock_guard<std::mutex> guard(peersLock);
        if (ready > 0) {
            if (listener != INVALID_SOCKET && FD_ISSET(listener, &readable))
                AcceptPeer();
            if (datagrams != INVALID_SOCKET && FD_ISSET(datagrams, &readable))
                AnswerEnumeration();
            // Runs backwards because DropPeer erases the entry, which shifts the later ones. A
            // peer that AcceptPeer has just added isn't in the set and waits for the next round.
            for (size_t i = peers.size(); i-- > 0;)
                if (FD_ISSET(peers[i]->socketHandle, &readable) && !ReadFrom(*peers[i]))
                    DropPeer(i);
        }
        ExpireRejoins();
        DWORD now = GetTickCount();
        for (size_t i = peers.size(); i-- > 0;) {
            Peer& peer = *peers[i];
            // Measures any received bytes, pings included, so a link counts as lost only when
            // nothing at all has come for longer than the limit.
            if (now - peer.lastHeard > silenceLimit)
                DropPeer(i);
            else if (now - peer.lastSent >= keepAliveInterval)
                SendFrame(peer, FK_PING, nullptr, 0);
        }
    }
}

void qfCWinsockSession::AcceptPeer()
{
    sockaddr_in from{};
    int fromSize = sizeof from;
    SOCKET connection = accept(listener, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (connection == INVALID_SOCKET)
        return;
    // Room for the players and a few connections still joining; more are turned away at once.
    if (peers.size() >= maxPlayers + 4) {
        closesocket(connection);
        return;
    }
    BoundSendTime(connection);
    auto peer = std::make_unique<Peer>();
    peer->socketHandle = connection;
    // The address as seen by the host. It is passed to the other players for a takeover, and a
    // returning player must come from the address known for it.
    peer->address = from.sin_addr.s_addr;
    // Counting silence from now also removes a connection that never sends a join.
    peer->lastHeard = peer->lastSent = GetTickCount();
    peers.push_back(std::move(peer));
}

void qfCWinsockSession::AnswerEnumeration()
{
    EnumQuery query{};
    sockaddr_in from{};
    int fromSize = sizeof from;
    int got = recvfrom(datagrams, reinterpret_cast<char*>(&query), sizeof query, 0, reinterpret_cast<sockaddr*>(&from),
                       &fromSize);
    // Anything but an exact query for this application gets no answer.
    if (got != static_cast<int>(sizeof query) || query.magic != QUERY_MAGIC || memcmp(&query.application, &application, sizeof application) != 0)
        return;
    EnumAnswer answer{};
    answer.magic = ANSWER_MAGIC;
    answer.application = application;
    answer.instance = instanceGuid;
    // Counts connections that own a player, plus the host's own player, which has no Peer.
    answer.currentPlayers = static_cast<uint32_t>(std::count_if(peers.begin(), peers.end(), [](const auto& peer) {
                                return peer->player != 0;
                            })) + (localPlayer ? 1 : 0);
    answer.maxPlayers = maxPlayers;
    answer.port = port;
    // The answer starts zeroed and at most 63 bytes are copied, so the name always ends with a
    // zero.
    memcpy(answer.name, sessionName.data(), std::min(sessionName.size(), sizeof answer.name - 1));
    sendto(datagrams, reinterpret_cast<const char*>(&answer), sizeof answer, 0, reinterpret_cast<sockaddr*>(&from),
           fromSize);
}

// False tells Run to drop the peer. TCP keeps no frame borders, so bytes are gathered in input and
// complete frames taken off its front.
bool qfCWinsockSession::ReadFrom(Peer& peer)
{
    uint8_t chunk[4096];
    int got = recv(peer.socketHandle, reinterpret_cast<char*>(chunk), sizeof chunk, 0);
    if (got <= 0)
        return false;
    peer.lastHeard = GetTickCount();
    peer.input.insert(peer.input.end(), chunk, chunk + got);
    size_t used = 0;
    while (peer.input.size() - used >= 4) {
        uint32_t length = GetU32(peer.input.data() + used);
        // A frame has at least its kind byte, so length 0 is invalid too. The upper bound keeps a
        // peer from making input grow without end.
        if (length == 0 || length > MAX_FRAME)
            return false;   // not a frame of this protocol: the peer is dropped
        // The frame is not complete yet; its bytes stay in input for the next read. With 12 bytes
        // buffered and a length of 5, the first 9 are handled and 3 remain.
        if (peer.input.size() - used - 4 < length)
            break;
        const uint8_t* frame = peer.input.data() + used + 4;
        HandleFrame(peer, frame[0], frame + 1, length - 1);
        used += 4 + length;
        // The handler has closed the connection, so frames behind this one are not handled any
        // more.
        if (peer.socketHandle == INVALID_SOCKET)
            return false;
    }
    // Handled frames are removed in one go after the loop, because frame points into this buffer
    // while it is handled.
    peer.input.erase(peer.input.begin(), peer.input.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

void qfCWinsockSession::HandleFrame(Peer& peer, uint8_t kind, const uint8_t* body, uint32_t size)
{
    if (kind == FK_PING)
        return;
    if (hosting)
        HandleFrameAtHost(peer, kind, body, size);
    else
        HandleFrameAtClient(peer, kind, body, size);
}

void qfCWinsockSession::HandleFrameAtHost(Peer& peer, uint8_t kind, const uint8_t* body, uint32_t size)
{
    // The frame goes out before the socket closes. The closed socket then makes ReadFrom return
    // false, and Run drops the peer.
    auto refuse = [&] {
        SendFrame(peer, FK_REFUSE, nullptr, 0);
        CloseSocket(peer.socketHandle);
    };
    if (!peer.joined) {
        GUID zero{};
        // A zero instance accepts whichever session runs here. A player returning after a host
        // change names the instance it was in, which matches because the new host has kept the
        // same GUID.
        if (kind != FK_JOIN || size != 32 || memcmp(body, &application, 16) != 0 ||
            (memcmp(body + 16, &zero, 16) != 0 && memcmp(body + 16, &instanceGuid, 16) != 0))
            return refuse();
        // From here on the peer may ask for a player, but until it has one it takes no part in
        // broadcasts.
        peer.joined = true;
        uint8_t welcome[16 + 64] = {};
        memcpy(welcome, &instanceGuid, 16);
        memcpy(welcome + 16, sessionName.data(), std::min<size_t>(sessionName.size(), 63));
        SendFrame(peer, FK_WELCOME, welcome, sizeof welcome);
        return;
    }
    if (kind == FK_REJOIN && peer.player == 0 && size == 4) {
        // A player of the lost host comes back under its id, from the address it had.
        DPID id = GetU32(body);
        auto awaited = std::find_if(awaitedRejoins.begin(), awaitedRejoins.end(),
                                    [&](const KnownPlayer& player) { return player.id == id; });
        // The id alone is not enough: it must still be awaited and come from the address recorded
        // for that player.
        if (awaited == awaitedRejoins.end() || awaited->address != peer.address)
            return refuse();
        peer.player = id;
        peer.name = awaited->name;
        peer.listenPort = awaited->port;
        // Erased after its name and port are copied, as the iterator ends here. The id can then be
        // claimed only once. Nobody is told, since the others never saw this player leave.
        awaitedRejoins.erase(awaited);
        return;
    }
    if (kind == FK_CREATE && peer.player == 0 && size >= 2) {
        memcpy(&peer.listenPort, body, 2);
        // A player that cannot take over gives no port; port 0 is never a player's.
        if (peer.listenPort == 0)
            return refuse();
        // Skips the port, so that the rest of the body is the name.
        body += 2;
        size -= 2;
        // The newcomer still has player 0 and is not counted, hence >= below: with maxPlayers 4
        // and 4 players present, it is refused.
        size_t players = static_cast<size_t>(std::count_if(peers.begin(), peers.end(), [](const auto& other) {
                             return other->player != 0;
                         })) + (localPlayer ? 1 : 0);
        if (players >= maxPlayers)
            return refuse();
        peer.name = BoundedName(reinterpret_cast<const char*>(body), size);
        peer.player = nextPlayerId++;
        uint8_t id[4];
        memcpy(id, &peer.player, 4);
        // Sent ahead of the reports that follow, so the client has its own id before it hears of
        // the others.
        SendFrame(peer, FK_CREATED, id, sizeof id);
        // The newcomer learns the players already there, and they learn it.
        if (localPlayer) {
            // The host gives no address or port for itself, only the flag, as the client already
            // has a connection to it.
            SendSystem(peer, DPSYS_CREATEPLAYERORGROUP, localPlayer, localName, PlayerWhere(0, 0, true));
            if (!localData.empty())
                SendSystem(peer, DPSYS_SETPLAYERORGROUPDATA, localPlayer, localName, localData);
        }
        for (std::unique_ptr<Peer>& other : peers) {
            if (other.get() == &peer || other->player == 0)
                continue;
            SendSystem(peer, DPSYS_CREATEPLAYERORGROUP, other->player, other->name,
                       PlayerWhere(other->address, other->listenPort));
            // Follows the player's creation, because the receiving program must know the player
            // before its data.
            if (!other->data.empty())
                SendSystem(peer, DPSYS_SETPLAYERORGROUPDATA, other->player, other->name, other->data);
        }
        BroadcastSystem(DPSYS_CREATEPLAYERORGROUP, peer.player, peer.name, PlayerWhere(peer.address, peer.listenPort),
                        &peer);
        // Tells the host's own program. If its queue is full the newcomer is dropped, because a
        // player the program never heard of could not be handled.
        if (!Enqueue({true, 0, 0, DPSYS_CREATEPLAYERORGROUP, peer.player, peer.name, {}}))
            CloseSocket(peer.socketHandle);
        return;
    }
    if (peer.player == 0)
        return;   // nothing else before the player exists
    if (kind == FK_DATA && size >= 8) {
        // The sender is the connection's own player, whatever the frame claims.
        DPID to = GetU32(body + 4);
        std::vector<uint8_t> forwarded(body, body + size);
        memcpy(forwarded.data(), &peer.player, 4);
        // 0 addresses everyone: the message is queued here and forwarded below as well. With a
        // particular receiver just one of the two applies.
        if (to == 0 || to == localPlayer) {
            if (!Enqueue({false, peer.player, to, 0, 0, {}, std::vector<uint8_t>(body + 8, body + size)}))
                CloseSocket(peer.socketHandle);   // a peer that floods the host is dropped
        }
        for (std::unique_ptr<Peer>& other : peers)
            if (other.get() != &peer && other->player != 0 && (to == 0 || to == other->player))
                SendFrame(*other, FK_DATA, forwarded.data(), forwarded.size());
    } else if (kind == FK_SET_DATA) {
        // Player data above a message's bound would make every other peer drop the host's frame.
        if (size > MAX_MESSAGE)
            return CloseSocket(peer.socketHandle);
        // Kept so that players who join later can be given it.
        peer.data.assign(body, body + size);
        BroadcastSystem(DPSYS_SETPLAYERORGROUPDATA, peer.player, peer.name, peer.data, &peer);
        if (!Enqueue({true, 0, 0, DPSYS_SETPLAYERORGROUPDATA, peer.player, peer.name, peer.data}))
            CloseSocket(peer.socketHandle);
    } else if (kind == FK_LEAVE) {
        // Closing is enough: DropPeer announces the departure, and a broadcast here would report
        // it twice.
        CloseSocket(peer.socketHandle);
    }
}

void qfCWinsockSession::HandleFrameAtClient(Peer& host, uint8_t kind, const uint8_t* body, uint32_t size)
{
    if (kind == FK_CREATED && size == 4) {
        DPID id;
        memcpy(&id, body, 4);
        // Stored before the event is set, because CreatePlayer reads it as soon as its wait ends.
        assignedId = id;
        SetEvent(createdEvent);
    } else if (kind == FK_DATA && size >= 8) {
        if (!Enqueue({false, GetU32(body), GetU32(body + 4), 0, 0, {}, std::vector<uint8_t>(body + 8, body + size)}))
            DropOverflowedLink(host);
    } else if (kind == FK_SYSTEM && size >= 9 && size >= 9u + body[8]) {
        DWORD type = GetU32(body);
        DPID player = GetU32(body + 4);
        std::string name = BoundedName(reinterpret_cast<const char*>(body + 9), body[8]);
        // Whatever follows the name, possibly nothing. With a 3-byte name it starts at offset 12;
        // the branch's size test guarantees that the name lies within the body.
        std::vector<uint8_t> data(body + 9 + body[8], body + size);
        if (type == DPSYS_CREATEPLAYERORGROUP) {
            if (data.size() != PLAYER_WHERE_SIZE)
                return;
            KnownPlayer entry{player, name, 0, 0};
            memcpy(&entry.address, data.data(), 4);
            memcpy(&entry.port, data.data() + 4, 2);
            // Remembers whose loss a broken link means; DropPeer passes it to MigrateHost.
            if (data[6] == 1)
                currentHost = player;
            else if (entry.port == 0)
                return;   // a player that could never take over
            known.push_back(entry);
            // The address and port are for this class alone and are not handed to the program.
            data.clear();
        } else if (type == DPSYS_DESTROYPLAYERORGROUP) {
            known.erase(std::remove_if(known.begin(), known.end(),
                                       [player](const KnownPlayer& entry) { return entry.id == player; }),
                        known.end());
        } else if (type != DPSYS_SETPLAYERORGROUPDATA) {
            return;
        }
        // Departures use the reserve. If another message does not fit, the link is given up, since
        // skipping it would leave this program with a different picture from the others.
        if (!Enqueue({true, 0, 0, type, player, name, data}, type == DPSYS_DESTROYPLAYERORGROUP))
            DropOverflowedLink(host);
    } else if (kind == FK_REFUSE) {
        CloseSocket(host.socketHandle);
    }
}

void qfCWinsockSession::DropOverflowedLink(Peer& host)
{
    // Must be set before the link is dropped: MigrateHost reads it and ends the session instead of
    // moving to a new host.
    overflowed = true;
    CloseSocket(host.socketHandle);
}

void qfCWinsockSession::DropPeer(size_t index)
{
    // Taken out of the list first, so that the broadcast below no longer reaches it, while its id
    // and name remain readable until the function ends.
    std::unique_ptr<Peer> peer = std::move(peers[index]);
    peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(index));
    CloseSocket(peer->socketHandle);
    if (hosting) {
        if (peer->player != 0) {
            BroadcastSystem(DPSYS_DESTROYPLAYERORGROUP, peer->player, peer->name, {}, nullptr);
            Enqueue({true, 0, 0, DPSYS_DESTROYPLAYERORGROUP, peer->player, peer->name, {}}, true);
        }
        return;
    }
    // A client's only peer is its host, so losing it means that the session needs a new one.
    MigrateHost(currentHost);
}

// Runs at each remaining client on its own, without any vote. They agree on the new host because
// they apply the same rule to the list that the old host gave them. Called from the worker with
// peersLock held.
void qfCWinsockSession::MigrateHost(DPID lostHost)
{
    // Looked up before known is cleared, as the departure message needs the name.
    std::string lostName;
    for (const KnownPlayer& player : known)
        if (player.id == lostHost)
            lostName = player.name;
    Enqueue({true, 0, 0, DPSYS_DESTROYPLAYERORGROUP, lostHost, lostName, {}}, true);
    std::vector<KnownPlayer> survivors;
    for (const KnownPlayer& player : known)
        if (player.id != lostHost && player.id != localPlayer)
            survivors.push_back(player);
    known.clear();
    // The player with the lowest id takes over; every other one joins it again under its id.
    DPID next = localPlayer;
    // With host 1 lost and players 2, 3 and 4 left, 2 takes over, while 3 and 4 connect to it.
    for (const KnownPlayer& player : survivors)
        if (next == 0 || player.id < next)
            next = player.id;
    // Reports every survivor as gone, so that the program ends up with no remote players. No peer
    // is left either, and Send returns DPERR_CONNECTIONLOST.
    auto endSession = [&] {
        for (const KnownPlayer& player : survivors)
            Enqueue({true, 0, 0, DPSYS_DESTROYPLAYERORGROUP, player.id, player.name, {}}, true);
    };
    // A link dropped for an overflowing queue ends the session here: what was lost cannot be replayed.
    if (localPlayer == 0 || ownListener == INVALID_SOCKET || overflowed)
        return endSession();
    if (next == localPlayer) {
        hosting = true;
        // This socket has been listening since Join on the port the others were told, so those
        // that connect early wait in its backlog. Clearing ownListener leaves one owner to close
        // it.
        listener = ownListener;
        ownListener = INVALID_SOCKET;
        nextPlayerId = localPlayer + 1;
        // New ids start above those in use: with local player 2 and survivors 3 and 5, the next is
        // 6.
        for (const KnownPlayer& player : survivors)
            nextPlayerId = std::max<DPID>(nextPlayerId, player.id + 1);
        // Holds the survivors' places until they send FK_REJOIN; ExpireRejoins removes those that
        // haven't by the silence limit.
        awaitedRejoins = survivors;
        migrationTime = GetTickCount();
        currentHost = localPlayer.load();
        Enqueue({true, 0, 0, DPSYS_HOST, localPlayer, {}, {}});
        return;
    }
    // Always finds an entry: localPlayer isn't 0 at this point, so next can differ from it only by
    // having come from survivors.
    const KnownPlayer& taker = *std::find_if(survivors.begin(), survivors.end(),
                                             [next](const KnownPlayer& player) { return player.id == next; });
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // The address is already in network order, as accept delivered it to the old host; the port
    // travels in host order and needs htons.
    target.sin_addr.s_addr = taker.address;
    target.sin_port = htons(taker.port);
    SOCKET connection = ConnectBounded(target, connectTimeout);
    auto peer = std::make_unique<Peer>();
    peer->socketHandle = connection;
    peer->joined = true;
    peer->lastHeard = peer->lastSent = GetTickCount();
    uint8_t id[4];
    DPID own = localPlayer;
    memcpy(id, &own, 4);
    std::vector<uint8_t> join = JoinFrame(application, instanceGuid);
    // Both frames go out without waiting for the welcome. It arrives later through ReadFrom, and
    // HandleFrameAtClient has no branch for it, so it is ignored.
    if (connection == INVALID_SOCKET || !SendAll(connection, join.data(), join.size()) ||
        !SendFrame(*peer, FK_REJOIN, id, sizeof id)) {
        CloseSocket(peer->socketHandle);
        // No other survivor is tried: had this player picked the next one alone, the players could
        // end up in separate sessions.
        return endSession();
    }
    currentHost = taker.id;
    // The others stay known at their addresses, in case this host is lost too.
    for (const KnownPlayer& player : survivors)
        known.push_back(player.id == taker.id ? KnownPlayer{player.id, player.name, player.address, 0} : player);
    peers.push_back(std::move(peer));
}

// Called in every round of Run under peersLock, but has work only after this player took over as
// host.
void qfCWinsockSession::ExpireRejoins()
{
    if (awaitedRejoins.empty() || GetTickCount() - migrationTime <= silenceLimit)
        return;
    for (const KnownPlayer& player : awaitedRejoins) {
        // Players that returned in time are told of those that didn't, and the local program gets
        // the same message. Once the list is cleared, a later FK_REJOIN with such an id is
        // refused.
        BroadcastSystem(DPSYS_DESTROYPLAYERORGROUP, player.id, player.name, {}, nullptr);
        Enqueue({true, 0, 0, DPSYS_DESTROYPLAYERORGROUP, player.id, player.name, {}}, true);
    }
    awaitedRejoins.clear();
}
