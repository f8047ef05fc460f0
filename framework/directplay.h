// qfCDirectPlay: the session the network play runs on. DirectPlay 4 where its TCP/IP provider works;
// otherwise (it cannot open or find sessions under Wine), or when the NetworkWinsock setting is 1,
// the same operations run on the Winsock session transport.
#pragma once
#include "winsock_session.h"
#include <dplay.h>
#include <dplobby.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// One service provider offered to the user: TCP/IP (kind 1) or IPX (kind 2).
struct ConnectionRecord {
    std::vector<uint8_t> connection;   // the connection data, as enumerated
    DWORD nameSize = 0;
    DWORD nameFlags = 0;
    std::string shortName;
    std::string longName;
    uint8_t kind = 0;
};

// One session found by an enumeration; address is the Winsock host ("a.b.c.d:port") when it came from
// the Winsock transport.
struct SessionRecord {
    DPSESSIONDESC2 description{};
    std::string name;
    std::string password;
    std::string address;
};

// Two numbers and two names the connection dialog keeps; the list is only ever cleared.
struct NamePairRecord {
    DWORD first = 0;
    DWORD second = 0;
    std::string firstName;
    std::string secondName;
};

using ConnectionList = std::vector<ConnectionRecord>;
using SessionList = std::vector<SessionRecord>;
using NamePairList = std::vector<NamePairRecord>;

class qfCDirectPlay {
public:
    static constexpr DWORD SESSION_FLAGS = DPSESSION_KEEPALIVE | DPSESSION_MIGRATEHOST;

    qfCDirectPlay();
    // Destroys the own player and closes the session; never throws.
    ~qfCDirectPlay();
    qfCDirectPlay(const qfCDirectPlay&) = delete;
    qfCDirectPlay& operator=(const qfCDirectPlay&) = delete;

    void SetApplicationGuid(const GUID* guid);
    // Chooses the Winsock transport, with the host address that enumeration and joining use
    // ("host[:port]"; empty = the LAN broadcast).
    void UseWinsock(const char* address);
    // The port the Winsock transport hosts on and joins by default.
    void SetWinsockPort(uint16_t port);
    bool IsUsingWinsock() const { return winsock != nullptr; }
    qfCWinsockSession* GetWinsock() { return winsock.get(); }

    // Lobby.
    void CreateLobby();                 // throws qfCDirectPlayError 0
    HRESULT GetConnectionSettings();
    void ReleaseLobby();                // throws qfCDirectPlayError 1
    bool IsLobbyLaunched();             // throws qfCDirectPlayError 0 for an unexpected answer
    bool ConnectFromLobby();            // throws qfCDirectPlayError 0 or 2
    // The player name the lobby gave, empty when none.
    std::string GetLobbyPlayerName() const;

    // Session.
    bool CreateDirectPlay(const void* connection);   // throws qfCDirectPlayError 4
    bool InitializeConnection(const void* connection);
    void ReleaseDirectPlay();
    bool EnumConnections(ConnectionList* list);
    bool EnumSessions(SessionList* list, DWORD flags);
    void CreateSession(const char* name, DWORD maxPlayers);   // throws qfCDirectPlayError 6
    bool JoinSession(const GUID* instance);
    bool JoinListedSession(const SessionRecord& record);
    void CreatePlayer(const char* shortName);                 // throws qfCDirectPlayError 3
    void DestroyPlayer(DPID player);                          // throws qfCDirectPlayError 8
    void CloseSession();
    HRESULT GetSessionDesc();
    void SetSessionDesc();
    void DisableNewPlayers();
    void SetPlayerData(const void* data, DWORD size, DWORD flags);
    HRESULT Receive(DPID* from, DPID* to, DWORD flags, void* buffer, DWORD* size);
    HRESULT Send(DPID to, DWORD flags, const void* data, DWORD size);

    bool IsHost() const { return host != 0; }
    void SetHost(bool value) { host = value ? 1 : 0; }
    DPID GetLocalPlayer() const { return localPlayer; }
    // The player that hosts the joined session when the transport knows it (Winsock), else 0.
    DPID GetSessionHostPlayer() const { return winsock ? winsock->GetHostPlayer() : 0; }
    bool IsSessionCreated() const { return sessionCreated != 0; }
    bool IsSessionJoined() const { return sessionJoined != 0; }
    bool IsPlayerCreated() const { return playerCreated != 0; }
    const std::string& GetSessionName() const { return sessionName; }

private:
    DPSESSIONDESC2 MakeDescription() const;
    void StartWinsock();

    IDirectPlay4A* directPlay = nullptr;
    IDirectPlayLobby3A* lobby = nullptr;
    DPLCONNECTION* lobbySettings = nullptr;   // malloc'd
    DPSESSIONDESC2* sessionDescription = nullptr;
    // Read by the receive thread while the UI thread opens and closes the session.
    std::atomic<uint8_t> host{0};
    std::atomic<DPID> localPlayer{0};
    const GUID* applicationGuid = nullptr;
    std::atomic<uint8_t> playerCreated{0};
    std::atomic<uint8_t> sessionJoined{0};
    std::atomic<uint8_t> sessionCreated{0};
    std::string sessionName;
    bool comReady = false;
    std::unique_ptr<qfCWinsockSession> winsock;
    std::string winsockAddress;
    uint16_t winsockPort = qfCWinsockSession::DEFAULT_PORT;
};
