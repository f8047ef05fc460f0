// A peer of the two-process network test: "host" opens a session the way the program does (DirectPlay
// first, the Winsock transport when DirectPlay's TCP/IP provider cannot open one) and prints its port;
// "client <port>" finds it on 127.0.0.1, joins, exchanges guaranteed messages and then drops its line
// without leaving, which the host must report as a destroyed player.
#include "directplay.h"
#include "error.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Both roles regenerate the expected bytes from a message number and a salt, so order, size and
// content are checked without a shared file. The client sends its whole batch with salt 1, and the
// host replies with a batch in salt 2 only after the last of these has arrived. The host then
// keeps reading until a player is destroyed, which ends its run. Progress goes out as printed
// lines and the verdict as the exit code, with a different nonzero code for each failure within a
// role.
const GUID TEST_APPLICATION = {0xC63E6502, 0x8691, 0x4315, {0xBD, 0xDF, 0xA9, 0xEE, 0x7E, 0x55, 0x52, 0x6B}};
constexpr int MESSAGES = 40;
constexpr DWORD WAIT_MILLISECONDS = 60000;

void Say(const char* text, long value = 0)
{
    printf("%s %ld\n", text, value);
    // Flushed at once, so a process reading through a pipe gets the port while the host is still
    // running.
    fflush(stdout);
}

// Message i: its number, then bytes that depend on it, in a size that varies up to 3000 bytes.
std::vector<uint8_t> MakeMessage(int i, uint8_t salt)
{
    // The 4 leaves room for the number even when the rest is empty: message 0 has 4 bytes, message
    // 5 has 4 + 2885 = 2889, and message 6 wraps to 4 + 462 = 466.
    std::vector<uint8_t> message(4 + static_cast<size_t>((i * 577) % 3000));
    memcpy(message.data(), &i, 4);
    for (size_t k = 4; k < message.size(); ++k)
        message[k] = static_cast<uint8_t>(k * 31 + i + salt);
    return message;
}

bool IsMessage(const uint8_t* data, DWORD size, int i, uint8_t salt)
{
    std::vector<uint8_t> expected = MakeMessage(i, salt);
    // The size is compared first, so memcmp never reads past either buffer.
    return size == expected.size() && memcmp(data, expected.data(), size) == 0;
}

struct Received {
    HRESULT result;
    DPID from;
    std::vector<uint8_t> bytes;
};

// The next message, waiting up to the deadline.
bool NextMessage(qfCDirectPlay& session, Received& out, DWORD deadline)
{
    std::vector<uint8_t> buffer(100000);
    while (GetTickCount() < deadline) {
        DPID from = 0;
        DPID to = 0;
        // Receive takes the capacity and gives back the length through the same variable, so it is
        // set again before each try.
        DWORD size = static_cast<DWORD>(buffer.size());
        HRESULT result = session.Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size);
        // Any other result, an error as well as an empty queue, counts as nothing yet and is
        // retried until the deadline.
        if (result == DP_OK) {
            out = {result, from, std::vector<uint8_t>(buffer.begin(), buffer.begin() + size)};
            return true;
        }
        Sleep(10);
    }
    return false;
}

DWORD SystemType(const Received& message)
{
    // Stays 0 for a message too short to hold a type, which then matches none of the cases in
    // RunHost.
    DWORD type = 0;
    if (message.bytes.size() >= 4)
        memcpy(&type, message.bytes.data(), 4);
    return type;
}

int RunHost()
{
    qfCDirectPlay session;
    session.SetApplicationGuid(&TEST_APPLICATION);
    try {
        if (session.CreateDirectPlay(nullptr)) {
        }
    } catch (qfCError* error) {
        delete error;   // no DirectPlay at all: the Winsock transport takes over below
        session.UseWinsock("");
    }
    ConnectionList connections;
    session.EnumConnections(&connections);
    for (const ConnectionRecord& connection : connections)
        if (connection.kind == 1 && !session.IsUsingWinsock())
            session.InitializeConnection(connection.connection.data());
    bool hosted = false;
    for (int attempt = 0; attempt < 20 && !hosted; ++attempt) {
        // The sum is reduced to 0..39999, giving ports 20000 to 59999, which fit 16 bits: a sum of
        // 123456 gives 23456. Each attempt shifts the sum by another 977, so a port already in use
        // is not simply tried again.
        uint16_t port = static_cast<uint16_t>(
            20000 + (GetTickCount() * 7919u + GetCurrentProcessId() * 31u + static_cast<unsigned>(attempt) * 977u) % 40000);
        session.SetWinsockPort(port);
        try {
            session.CreateSession("hexwar-test", 8);
            hosted = true;
            Say(session.IsUsingWinsock() ? "TRANSPORT-WINSOCK" : "TRANSPORT-DIRECTPLAY");
            Say("PORT", port);
        } catch (qfCError* error) {
            delete error;
        }
    }
    if (!hosted)
        return 2;
    session.CreatePlayer("host");
    // One deadline covers the whole exchange; arriving messages do not extend it.
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    DPID client = 0;
    int next = 0;
    bool dataSeen = false;
    Received message;
    while (NextMessage(session, message, deadline)) {
        if (message.from == DPID_SYSMSG) {
            DWORD type = SystemType(message);
            auto* created = reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(message.bytes.data());
            // The name picks out the client's player, whose id the later checks compare against.
            if (type == DPSYS_CREATEPLAYERORGROUP && strcmp(created->dpnName.lpszShortNameA, "client") == 0) {
                client = created->dpId;
                Say("CREATED", static_cast<long>(client));
            } else if (type == DPSYS_SETPLAYERORGROUPDATA) {
                auto* changed = reinterpret_cast<DPMSG_SETPLAYERORGROUPDATA*>(message.bytes.data());
                // 38 is the size of the block RunClient sets. A later change overwrites the
                // result, so the last one counts.
                dataSeen = changed->dpId == client && changed->dwDataSize == 38;
                Say("PLAYERDATA", static_cast<long>(changed->dwDataSize));
            } else if (type == DPSYS_DESTROYPLAYERORGROUP) {
                auto* destroyed = reinterpret_cast<DPMSG_DESTROYPLAYERORGROUP*>(message.bytes.data());
                Say("DESTROYED", static_cast<long>(destroyed->dpId));
                // The drop passes only if it is the client's, all 40 messages came before it and
                // the player data was seen.
                return destroyed->dpId == client && next == MESSAGES && dataSeen ? 0 : 3;
            }
            continue;
        }
        // next is both the count so far and the number expected, so a lost, repeated or swapped
        // message fails here.
        if (message.from != client || !IsMessage(message.bytes.data(), static_cast<DWORD>(message.bytes.size()), next, 1)) {
            Say("OUT-OF-ORDER", next);
            return 4;
        }
        if (++next == MESSAGES) {
            Say("RECEIVED", next);
            for (int i = 0; i < MESSAGES; ++i) {
                std::vector<uint8_t> reply = MakeMessage(i, 2);
                if (session.Send(client, DPSEND_GUARANTEED, reply.data(), static_cast<DWORD>(reply.size())) != DP_OK)
                    return 5;
            }
        }
    }
    Say("TIMEOUT", next);
    return 6;
}

int RunClient(const char* port)
{
    std::string address = std::string("127.0.0.1:") + port;
    qfCDirectPlay* session = new qfCDirectPlay;   // never deleted: the line is dropped, not left
    session->SetApplicationGuid(&TEST_APPLICATION);
    session->UseWinsock(address.c_str());
    session->CreateDirectPlay(nullptr);
    SessionList sessions;
    session->EnumSessions(&sessions, 0);
    Say("SESSIONS", static_cast<long>(sessions.size()));
    if (sessions.empty() || sessions[0].name != "hexwar-test")
        return 2;
    if (!session->JoinListedSession(sessions[0]))
        return 3;
    try {
        session->CreatePlayer("client");
    } catch (qfCError* error) {
        delete error;
        return 4;
    }
    // The remaining 36 bytes are zero.
    uint8_t playerData[38] = {0x06, 0x04};
    session->SetPlayerData(playerData, sizeof playerData, DPSET_GUARANTEED);
    for (int i = 0; i < MESSAGES; ++i) {
        std::vector<uint8_t> message = MakeMessage(i, 1);
        // Id 0 addresses all players in the session.
        if (session->Send(0, DPSEND_GUARANTEED, message.data(), static_cast<DWORD>(message.size())) != DP_OK)
            return 5;
    }
    DWORD deadline = GetTickCount() + WAIT_MILLISECONDS;
    int next = 0;
    Received message;
    // The count is tested first, so the client does not wait again after the last reply.
    while (next < MESSAGES && NextMessage(*session, message, deadline)) {
        // System messages are skipped without advancing next.
        if (message.from == DPID_SYSMSG)
            continue;
        if (!IsMessage(message.bytes.data(), static_cast<DWORD>(message.bytes.size()), next, 2)) {
            Say("OUT-OF-ORDER", next);
            return 6;
        }
        ++next;
    }
    Say("RECEIVED", next);
    fflush(stdout);
    // Ends without leaving the session: the host sees the line drop.
    ExitProcess(next == MESSAGES ? 0 : 7);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "host") == 0)
        return RunHost();
    if (argc >= 3 && strcmp(argv[1], "client") == 0)
        return RunClient(argv[2]);
    fprintf(stderr, "usage: netpeer host | netpeer client <port>\n");
    return 1;
}
