// qfCDirectPlay: DirectPlay 4 calls with their descriptions and flags, and the Winsock fallback.
#include "directplay.h"
#include "error.h"
#include "ini.h"
#include <cstdlib>
#include <cstring>

namespace {

// ConnectFromLobby treats this result like DPERR_CONNECTING and calls ConnectEx again. The HRESULT
// there is cast to DWORD because this constant is unsigned with its top bit set.
constexpr DWORD LOBBY_CONNECT_BUSY = 0x88770078;

// The error is thrown as a pointer, so whoever catches it must catch a pointer and delete it, as
// the destructor does. Codes used here: 0 lobby creation or settings, 1 lobby release, 2 lobby
// connection, 3 player creation, 4 DirectPlay creation, 6 opening a session, 8 destroying a
// player.
void Throw(int code)
{
    throw new qfCDirectPlayError(code, static_cast<const char*>(nullptr));
}

// Runs once per provider inside EnumConnections, with the caller's ConnectionList as context. It
// returns TRUE even for a provider it skips, since FALSE would end the enumeration.
BOOL CALLBACK EnumConnectionsCallback(LPCGUID provider, LPVOID connection, DWORD size, LPCDPNAME name, DWORD,
                                      LPVOID context)
{
    uint8_t kind = IsEqualGUID(*provider, DPSPGUID_TCPIP) ? 1 : IsEqualGUID(*provider, DPSPGUID_IPX) ? 2 : 0;
    if (kind == 0 || !connection)
        return TRUE;
    ConnectionRecord record;
    // DirectPlay's connection data lasts only for this call, so its bytes are copied. The copy is
    // what InitializeConnection later takes to select the provider.
    record.connection.assign(static_cast<const uint8_t*>(connection), static_cast<const uint8_t*>(connection) + size);
    if (name) {
        record.nameSize = name->dwSize;
        record.nameFlags = name->dwFlags;
        if (name->lpszShortNameA)
            record.shortName = name->lpszShortNameA;
        if (name->lpszLongNameA)
            record.longName = name->lpszLongNameA;
    }
    record.kind = kind;
    static_cast<ConnectionList*>(context)->push_back(std::move(record));
    return TRUE;
}

BOOL CALLBACK EnumSessionsCallback(LPCDPSESSIONDESC2 description, LPDWORD, DWORD flags, LPVOID context)
{
    // On a timeout DirectPlay passes no description, so this test must come before the dereference
    // below. FALSE ends the search instead of starting another waiting period.
    if (flags & DPESC_TIMEDOUT)
        return FALSE;
    SessionRecord record;
    record.description = *description;
    if (description->lpszSessionNameA)
        record.name = description->lpszSessionNameA;
    if (description->lpszPasswordA)
        record.password = description->lpszPasswordA;
    // These pointers lead to DirectPlay's strings, which do not outlive the callback. The text is
    // kept in name and password, and the copied description must not carry the stale addresses.
    record.description.lpszSessionNameA = nullptr;
    record.description.lpszPasswordA = nullptr;
    static_cast<SessionList*>(context)->push_back(std::move(record));
    return TRUE;
}

}  // namespace

qfCDirectPlay::qfCDirectPlay()
{
    // S_FALSE, meaning COM was already initialized on this thread, also counts as success and
    // needs its own CoUninitialize. After a failure the destructor must not call it, hence the
    // flag.
    comReady = SUCCEEDED(CoInitialize(nullptr));
    // Where the Winsock transport asks for sessions ("host[:port]", empty for the LAN broadcast) and
    // the port it hosts on, as DirectPlay's TCP/IP provider asks for an address.
    qfCIniEntry(INI_ENVIRONMENT, "NetworkAddress").ReadString(winsockAddress);
    // Read as an int so the range can be checked before narrowing: 70000 is rejected here, while a
    // direct cast to uint16_t would turn it into 4464. A rejected value leaves winsockPort as it
    // was.
    const int port = qfCIniEntry(INI_ENVIRONMENT, "NetworkPort").ReadInt(qfCWinsockSession::DEFAULT_PORT);
    if (port > 0 && port <= 65535)
        winsockPort = static_cast<uint16_t>(port);
    if (qfCIniEntry(INI_ENVIRONMENT, "NetworkWinsock").ReadBool(false))
        StartWinsock();
}

qfCDirectPlay::~qfCDirectPlay()
{
    // A destructor that threw would end the program: failures here are dropped.
    try {
        // Teardown runs from the inside out: player, session, interfaces, transport, then COM.
        // CloseSession must come before ReleaseDirectPlay, which clears the session flags that
        // CloseSession tests, and CoUninitialize must follow the last Release.
        DestroyPlayer(0);
    } catch (qfCError* error) {
        delete error;
    }
    CloseSession();
    try {
        ReleaseDirectPlay();
        ReleaseLobby();
    } catch (qfCError* error) {
        delete error;
    }
    winsock.reset();
    if (comReady)
        CoUninitialize();
}

void qfCDirectPlay::SetApplicationGuid(const GUID* guid)
{
    // Only the pointer is kept, so the GUID must outlive this object. MakeDescription and
    // StartWinsock read through it later.
    applicationGuid = guid;
    // A transport chosen before the GUID was known is made again for it.
    if (winsock && !winsock->IsOpen()) {
        winsock.reset();
        StartWinsock();
    }
}

// When a transport already exists only the address changes. The next EnumSessions or JoinSession
// passes it on.
void qfCDirectPlay::UseWinsock(const char* address)
{
    winsockAddress = address ? address : "";
    StartWinsock();
}

void qfCDirectPlay::SetWinsockPort(uint16_t port)
{
    // Kept even without a transport, because StartWinsock applies it to the one it makes later.
    winsockPort = port;
    if (winsock)
        winsock->SetPort(port);
}

// Does nothing when a transport exists. Once winsock is set, the session, player and message calls
// go to it in preference to directPlay, so this call switches the whole object over.
void qfCDirectPlay::StartWinsock()
{
    if (winsock)
        return;
    winsock = std::make_unique<qfCWinsockSession>(applicationGuid ? *applicationGuid : GUID{});
    winsock->SetPort(winsockPort);
}

DPSESSIONDESC2 qfCDirectPlay::MakeDescription() const
{
    DPSESSIONDESC2 description{};
    description.dwSize = sizeof description;
    description.dwFlags = SESSION_FLAGS;
    if (applicationGuid)
        description.guidApplication = *applicationGuid;
    return description;
}

void qfCDirectPlay::CreateLobby()
{
    if (FAILED(CoCreateInstance(CLSID_DirectPlayLobby, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlayLobby3A,
                                reinterpret_cast<void**>(&lobby))) ||
        !lobby)
        Throw(0);
}

// Asks twice: the call with a null buffer reports the needed size through DPERR_BUFFERTOOSMALL,
// and the second fills a block of that size. Any other first result, such as DPERR_NOTLOBBIED,
// goes back to the caller with the old settings untouched.
HRESULT qfCDirectPlay::GetConnectionSettings()
{
    DWORD size = 0;
    HRESULT result = lobby->GetConnectionSettings(0, nullptr, &size);
    if (result != DPERR_BUFFERTOOSMALL)
        return result;
    free(lobbySettings);
    lobbySettings = static_cast<DPLCONNECTION*>(malloc(size));
    if (!lobbySettings)
        return DPERR_OUTOFMEMORY;
    return lobby->GetConnectionSettings(0, lobbySettings, &size);
}

void qfCDirectPlay::ReleaseLobby()
{
    free(lobbySettings);
    lobbySettings = nullptr;
    if (!lobby)
        return;
    // Release returns an unsigned count, and a value with the top bit set is read here as an
    // error. The member is nulled before the throw so that no later call uses the released
    // interface.
    LONG result = static_cast<LONG>(lobby->Release());
    lobby = nullptr;
    if (result < 0)
        Throw(1);
}

// Only a probe: it makes a lobby object, asks for the settings and drops both again. The result is
// judged after ReleaseLobby, so the throw for an unexpected error leaves no lobby behind.
bool qfCDirectPlay::IsLobbyLaunched()
{
    CreateLobby();
    HRESULT result = GetConnectionSettings();
    ReleaseLobby();
    if (SUCCEEDED(result))
        return true;
    if (result == DPERR_NOTLOBBIED)
        return false;
    Throw(0);
    return false;
}

// False means the program was not started from a lobby; other failures throw. On success the lobby
// and its settings stay alive, which GetLobbyPlayerName depends on.
bool qfCDirectPlay::ConnectFromLobby()
{
    CreateLobby();
    HRESULT result = GetConnectionSettings();
    if (FAILED(result)) {
        ReleaseLobby();
        if (result == DPERR_NOTLOBBIED)
            return false;
        Throw(0);
    }
    if (lobbySettings->lpSessionDesc && lobbySettings->lpSessionDesc->lpszSessionNameA)
        sessionName = lobbySettings->lpSessionDesc->lpszSessionNameA;
    if (lobbySettings->dwFlags & DPLCONNECTION_CREATESESSION)
        host = 1;
    // The launcher's session flags are replaced with this program's own. They must be handed back
    // through SetConnectionSettings before ConnectEx, which connects with the settings the lobby
    // holds.
    if (lobbySettings->lpSessionDesc)
        lobbySettings->lpSessionDesc->dwFlags = SESSION_FLAGS;
    lobby->SetConnectionSettings(0, 0, lobbySettings);
    // With DPCONNECT_RETURNSTATUS, ConnectEx returns at once with its progress instead of
    // blocking, so it is repeated until the result is neither of the two pending codes.
    do {
        result = lobby->ConnectEx(DPCONNECT_RETURNSTATUS, IID_IDirectPlay4A, reinterpret_cast<void**>(&directPlay),
                                  nullptr);
    } while (static_cast<DWORD>(result) == LOBBY_CONNECT_BUSY || result == DPERR_CONNECTING);
    if (SUCCEEDED(result) && directPlay) {
        sessionJoined = 1;
        return true;
    }
    ReleaseLobby();
    Throw(2);
    return false;
}

// The name lives in lobbySettings, so it is empty after ReleaseLobby or ReleaseDirectPlay has
// freed them, and also when the lobby gave no name.
std::string qfCDirectPlay::GetLobbyPlayerName() const
{
    if (!lobbySettings || !lobbySettings->lpPlayerName || !lobbySettings->lpPlayerName->lpszShortNameA)
        return std::string();
    return lobbySettings->lpPlayerName->lpszShortNameA;
}

// With a null connection this returns false although the interface was created;
// InitializeConnection can then be called separately. With Winsock there is nothing to create, and
// the connection is ignored.
bool qfCDirectPlay::CreateDirectPlay(const void* connection)
{
    if (winsock)
        return true;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay4A,
                                reinterpret_cast<void**>(&directPlay))) ||
        !directPlay)
        Throw(4);
    return connection ? InitializeConnection(connection) : false;
}

bool qfCDirectPlay::InitializeConnection(const void* connection)
{
    if (!connection || !directPlay)
        return false;
    return directPlay->InitializeConnection(const_cast<void*>(connection), 0) == DP_OK;
}

// Clears the player and session flags without closing anything, so DestroyPlayer and CloseSession
// have to run first. It frees the lobby settings too; nulling them keeps the later free in
// ReleaseLobby harmless.
void qfCDirectPlay::ReleaseDirectPlay()
{
    free(sessionDescription);
    sessionDescription = nullptr;
    free(lobbySettings);
    lobbySettings = nullptr;
    if (directPlay)
        directPlay->Release();
    directPlay = nullptr;
    playerCreated = sessionJoined = sessionCreated = 0;
}

bool qfCDirectPlay::EnumConnections(ConnectionList* list)
{
    if (winsock) {
        // The Winsock transport is the one TCP/IP connection it offers.
        ConnectionRecord record;
        record.shortName = "TCP/IP";
        record.kind = 1;
        list->push_back(record);
        return true;
    }
    if (!directPlay)
        return false;
    directPlay->EnumConnections(applicationGuid, EnumConnectionsCallback, list, 0);
    return true;
}

// False means only that the user cancelled. DPERR_UNSUPPORTED starts the Winsock transport and the
// same call goes on to fill the list from it; with neither transport the list is left as it was.
bool qfCDirectPlay::EnumSessions(SessionList* list, DWORD flags)
{
    if (!winsock && directPlay) {
        DPSESSIONDESC2 description = MakeDescription();
        description.dwFlags = 0;
        HRESULT result = directPlay->EnumSessions(&description, 0, EnumSessionsCallback, list, flags);
        if (result == DPERR_USERCANCEL)
            return false;
        if (result != DPERR_UNSUPPORTED)
            return true;
        StartWinsock();   // the TCP/IP provider cannot find sessions here
    }
    if (!winsock)
        return true;
    std::vector<WinsockSessionInfo> found;
    winsock->EnumSessions(winsockAddress.c_str(), 1000, found);
    for (const WinsockSessionInfo& info : found) {
        SessionRecord record;
        record.description = MakeDescription();
        // The instance GUID and the address travel with the record so that JoinListedSession can
        // reach this very host.
        record.description.guidInstance = info.instance;
        record.description.dwCurrentPlayers = info.currentPlayers;
        record.description.dwMaxPlayers = info.maxPlayers;
        record.name = info.name;
        record.address = info.address;
        list->push_back(record);
    }
    return true;
}

void qfCDirectPlay::CreateSession(const char* name, DWORD maxPlayers)
{
    // Stored first because the description below points into this string while Open runs, and the
    // Winsock path hosts under the same name.
    sessionName = name ? name : "";
    if (!winsock && directPlay) {
        DPSESSIONDESC2 description = MakeDescription();
        description.dwMaxPlayers = maxPlayers;
        description.lpszSessionNameA = const_cast<char*>(sessionName.c_str());
        HRESULT result = directPlay->Open(&description, DPOPEN_CREATE);
        if (SUCCEEDED(result)) {
            sessionCreated = 1;
            return;
        }
        if (result != DPERR_UNSUPPORTED)
            Throw(6);
        StartWinsock();   // the TCP/IP provider cannot open sessions here
    }
    if (!winsock || !winsock->Host(sessionName.c_str(), maxPlayers))
        Throw(6);
    host = 1;
    sessionCreated = 1;
}

// Failure is reported by false, not by a throw as in CreateSession. After DPERR_UNSUPPORTED the
// join is tried again over Winsock within the same call.
bool qfCDirectPlay::JoinSession(const GUID* instance)
{
    if (!winsock && directPlay) {
        DPSESSIONDESC2 description = MakeDescription();
        if (instance)
            description.guidInstance = *instance;
        HRESULT result = directPlay->Open(&description, DPOPEN_JOIN);
        if (SUCCEEDED(result)) {
            sessionJoined = 1;
            return true;
        }
        if (result != DPERR_UNSUPPORTED)
            return false;
        StartWinsock();
    }
    if (!winsock || !winsock->Join(winsockAddress.c_str(), instance))
        return false;
    // The caller gave at most a GUID, so the name is taken from the session that was joined.
    sessionName = winsock->GetSessionName();
    sessionJoined = 1;
    return true;
}

bool qfCDirectPlay::JoinListedSession(const SessionRecord& record)
{
    sessionName = record.name;
    // Must be set before JoinSession, which passes winsockAddress to the transport. Records listed
    // by DirectPlay have no address and leave the current one in place.
    if (!record.address.empty())
        winsockAddress = record.address;
    return JoinSession(&record.description.guidInstance);
}

void qfCDirectPlay::CreatePlayer(const char* shortName)
{
    if (winsock) {
        localPlayer = winsock->CreatePlayer(shortName);
        if (localPlayer == 0)
            Throw(3);
    } else {
        DPNAME name{};
        name.dwSize = sizeof name;
        name.lpszShortNameA = const_cast<char*>(shortName);
        // DirectPlay writes the id into a plain DPID. It reaches localPlayer only after success,
        // so a failed call leaves the previous id there.
        DPID created = 0;
        if (!directPlay || FAILED(directPlay->CreatePlayer(&created, &name, nullptr, nullptr, 0, 0)))
            Throw(3);
        localPlayer = created;
    }
    playerCreated = 1;
}

// Id 0 stands for the local player. Its flag is cleared before the transport is called, so a
// failure is thrown once and a repeated call, such as the destructor's, does nothing.
void qfCDirectPlay::DestroyPlayer(DPID player)
{
    if (player == 0) {
        if (!playerCreated)
            return;
        playerCreated = 0;
        if (winsock) {
            winsock->DestroyLocalPlayer();
            return;
        }
        if (directPlay && FAILED(directPlay->DestroyPlayer(localPlayer.load())))
            Throw(8);
        return;
    }
    // Another player: the Winsock host has no such operation; its players leave by themselves.
    if (!winsock && directPlay && FAILED(directPlay->DestroyPlayer(player)))
        Throw(8);
}

void qfCDirectPlay::CloseSession()
{
    if (sessionCreated || sessionJoined) {
        if (winsock)
            winsock->Close();
        else if (directPlay)
            directPlay->Close();
    }
    sessionCreated = sessionJoined = 0;
}

// Uses the same two-step size query as GetConnectionSettings. The block belongs to this object and
// is replaced by the next call, so pointers into it must not be kept. Without DirectPlay the
// result is E_FAIL.
HRESULT qfCDirectPlay::GetSessionDesc()
{
    free(sessionDescription);
    sessionDescription = nullptr;
    if (!directPlay)
        return E_FAIL;
    DWORD size = 0;
    HRESULT result = directPlay->GetSessionDesc(nullptr, &size);
    if (result == DPERR_BUFFERTOOSMALL)
        sessionDescription = static_cast<DPSESSIONDESC2*>(malloc(size));
    if (!sessionDescription)
        return result;
    return directPlay->GetSessionDesc(sessionDescription, &size);
}

// Writes back whatever GetSessionDesc loaded last, and only for a session this object created.
void qfCDirectPlay::SetSessionDesc()
{
    if (sessionCreated && directPlay && sessionDescription)
        directPlay->SetSessionDesc(sessionDescription, 0);
}

void qfCDirectPlay::DisableNewPlayers()
{
    if (!sessionCreated || !directPlay)
        return;
    // The description is read afresh so that only the one flag changes and the other fields go
    // back with their present values.
    if (SUCCEEDED(GetSessionDesc()) && sessionDescription) {
        sessionDescription->dwFlags |= DPSESSION_NEWPLAYERSDISABLED;
        SetSessionDesc();
    }
}

void qfCDirectPlay::SetPlayerData(const void* data, DWORD size, DWORD flags)
{
    if (winsock)
        winsock->SetPlayerData(data, size);
    else if (directPlay)
        directPlay->SetPlayerData(localPlayer.load(), const_cast<void*>(data), size, flags);
}

// On entry size holds the buffer's capacity for DirectPlay, and on return the message's length.
// The flags reach DirectPlay only; the Winsock call has no parameter for them.
HRESULT qfCDirectPlay::Receive(DPID* from, DPID* to, DWORD flags, void* buffer, DWORD* size)
{
    if (winsock)
        return winsock->Receive(from, to, buffer, size);
    if (!directPlay)
        return E_FAIL;
    return directPlay->Receive(from, to, flags, buffer, size);
}

// DirectPlay is told the sender, localPlayer, so CreatePlayer must have succeeded first. Over
// Winsock the flags are not passed on.
HRESULT qfCDirectPlay::Send(DPID to, DWORD flags, const void* data, DWORD size)
{
    if (winsock)
        return winsock->Send(to, data, size);
    if (!directPlay)
        return E_FAIL;
    return directPlay->Send(localPlayer.load(), to, flags, const_cast<void*>(data), size);
}
