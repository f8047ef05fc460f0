// A network session over Winsock 2 with the contract of a DirectPlay session: sessions of one
// application found by a LAN broadcast or a typed host address, player ids given by the host,
// guaranteed ordered messages, and the system messages a receiver expects (player created, player
// destroyed, player data set), delivered in DirectPlay's own message layouts.
//
// The host is the hub: clients connect to it over TCP, and it forwards their messages, stamping the
// sender itself, so no peer can speak as another. Frames are length-prefixed and bounded; a peer that
// sends an oversized frame, stops mid-frame beyond the silence limit or floods the host is dropped and
// reported as a destroyed player.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <dplay.h>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct WinsockSessionInfo {
    GUID instance{};
    std::string name;
    uint32_t currentPlayers = 0;
    uint32_t maxPlayers = 0;
    std::string address;   // the host, as "a.b.c.d:port"
};

class qfCWinsockSession {
public:
    static constexpr uint32_t MAX_MESSAGE = 16384;        // above every message of the game's protocol
    static constexpr uint32_t MAX_FRAME = MAX_MESSAGE + 64;
    static constexpr size_t MAX_QUEUED_BYTES = 16u << 20; // received but not yet taken
    static constexpr uint16_t DEFAULT_PORT = 47710;
    static constexpr size_t MAX_NAME = 32;
    // Room kept beyond the bound for the reports of lost players, so that they are never lost.
    static constexpr size_t QUEUE_RESERVE = 64u << 10;

    explicit qfCWinsockSession(const GUID& application);
    // Closes the session; never throws.
    ~qfCWinsockSession();
    qfCWinsockSession(const qfCWinsockSession&) = delete;
    qfCWinsockSession& operator=(const qfCWinsockSession&) = delete;

    // The TCP and UDP port of hosted sessions and of addresses typed without one.
    void SetPort(uint16_t value) { port = value; }
    // Connect time-out, keep-alive interval and the silence after which a peer counts as lost.
    void SetTimeouts(DWORD connectMilliseconds, DWORD keepAliveMilliseconds, DWORD silenceMilliseconds);

    bool Host(const char* sessionName, DWORD maxPlayers);
    // Asks address ("host[:port]"; empty or null = the LAN broadcast) for sessions of the application
    // and collects the answers that arrive within waitMilliseconds.
    bool EnumSessions(const char* address, DWORD waitMilliseconds, std::vector<WinsockSessionInfo>& out);
    // Connects to address and joins its session (instance null = whichever it hosts); false on refusal,
    // a different application or no answer within the connect time-out.
    bool Join(const char* address, const GUID* instance);
    // The id the host gives the local player, or 0 when it could not be created.
    DPID CreatePlayer(const char* shortName);
    void DestroyLocalPlayer();
    void Close();

    HRESULT Send(DPID to, const void* data, DWORD size);
    // DP_OK, DPERR_NOMESSAGES, or DPERR_BUFFERTOOSMALL with the size needed (the message stays).
    HRESULT Receive(DPID* from, DPID* to, void* buffer, DWORD* size);
    HRESULT SetPlayerData(const void* data, DWORD size);

    bool IsHost() const { return hosting; }
    bool IsOpen() const { return open; }
    DPID GetLocalPlayer() const { return localPlayer; }
    // The player that hosts the session: this one when hosting, else the one the host marked as itself.
    DPID GetHostPlayer() const { return hosting ? localPlayer.load() : currentHost.load(); }
    const std::string& GetSessionName() const { return sessionName; }

private:
    struct Peer;
    // A player of the session as a client knows it: where it listens, should it have to take over.
    struct KnownPlayer {
        DPID id;
        std::string name;
        uint32_t address;   // IPv4, network order; 0 for the host itself
        uint16_t port;      // its listening port; 0 for the host itself
    };
    struct Inbound {
        bool system = false;
        DPID from = 0;
        DPID to = 0;
        DWORD systemType = 0;
        DPID player = 0;
        std::string name;
        std::vector<uint8_t> bytes;
    };

    void Run();
    void AcceptPeer();
    void AnswerEnumeration();
    bool ReadFrom(Peer& peer);
    void HandleFrame(Peer& peer, uint8_t kind, const uint8_t* body, uint32_t size);
    void HandleFrameAtHost(Peer& peer, uint8_t kind, const uint8_t* body, uint32_t size);
    void HandleFrameAtClient(Peer& peer, uint8_t kind, const uint8_t* body, uint32_t size);
    void DropPeer(size_t index);
    // A client whose queue is full drops its link rather than lose a guaranteed message.
    void DropOverflowedLink(Peer& host);
    void MigrateHost(DPID lostHost);
    void ExpireRejoins();
    bool SendFrame(Peer& peer, uint8_t kind, const void* body, size_t size);
    void SendSystem(Peer& peer, DWORD type, DPID player, const std::string& name, const std::vector<uint8_t>& data);
    void BroadcastSystem(DWORD type, DPID player, const std::string& name, const std::vector<uint8_t>& data,
                         const Peer* except);
    // False when the queue is full; reserved messages (reports of lost players) may use the reserve.
    bool Enqueue(Inbound message, bool reserved = false);
    void StartThread();
    void StopThread();

    GUID application;
    GUID instanceGuid{};
    uint16_t port = DEFAULT_PORT;
    DWORD connectTimeout = 5000;
    DWORD keepAliveInterval = 5000;
    DWORD silenceLimit = 30000;
    bool winsockReady = false;
    // Read by the caller's threads while the worker migrates the host.
    std::atomic<bool> hosting{false};
    std::atomic<bool> open{false};
    std::atomic<bool> overflowed{false};   // a client's queue overflowed: its link was dropped
    std::atomic<bool> stopping{false};
    std::string sessionName;
    DWORD maxPlayers = 8;
    std::atomic<DPID> localPlayer{0};
    std::string localName;
    std::vector<uint8_t> localData;
    DPID nextPlayerId = 0x1001;
    SOCKET listener = INVALID_SOCKET;
    SOCKET datagrams = INVALID_SOCKET;
    SOCKET ownListener = INVALID_SOCKET;        // a client's, for the case it becomes the host
    uint16_t ownListenPort = 0;
    std::vector<KnownPlayer> known;             // at a client: the session's players
    std::vector<KnownPlayer> awaitedRejoins;    // at a new host: players of the old host not back yet
    DWORD migrationTime = 0;
    std::atomic<DPID> currentHost{0};           // at a client: the player that hosts now
    std::vector<std::unique_ptr<Peer>> peers;   // the host's clients, or a client's one host
    std::mutex peersLock;                       // the list and every socket write
    std::mutex queueLock;
    std::deque<Inbound> queue;
    size_t queuedBytes = 0;
    HANDLE createdEvent = nullptr;              // a client's CreatePlayer waits for its id
    std::atomic<DPID> assignedId{0};
    std::thread worker;
};
