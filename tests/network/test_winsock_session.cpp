// The Winsock session transport in one process over 127.0.0.1: enumeration, joining, player ids and
// system messages, ordered messages, and what it does with peers that break the protocol.
#include "winsock_session.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <random>

namespace {

// The two ids differ in their first field alone, so a session check that compared only the later
// bytes would take the stranger for one of ours.
const GUID APPLICATION = {0xC63E6502, 0x8691, 0x4315, {0xBD, 0xDF, 0xA9, 0xEE, 0x7E, 0x55, 0x52, 0x6B}};
const GUID OTHER_APPLICATION = {0x12345678, 0x8691, 0x4315, {0xBD, 0xDF, 0xA9, 0xEE, 0x7E, 0x55, 0x52, 0x6B}};
constexpr DWORD WAIT = 10000;   // the longest any expected message may take

// Holds its own copy of one received message. Next makes the pointers inside a report refer to
// this same vector, so a copied Message would still point into the bytes of the one it was copied
// from.
struct Message {
    DPID from = 0;
    std::vector<uint8_t> bytes;
    // The number means something only when from is DPID_SYSMSG, since an application message
    // yields whatever its first bytes happen to be. A message shorter than four bytes leaves the
    // missing ones zero.
    DWORD Type() const
    {
        DWORD type = 0;
        memcpy(&type, bytes.data(), std::min<size_t>(4, bytes.size()));
        return type;
    }
    // Usable for creation, destruction and player data reports alike, because dpId sits at the
    // same offset in all three. DPSYS_HOST carries no id, and nothing checks the size here, so
    // look at the type first.
    DPID Player() const { return reinterpret_cast<const DPMSG_CREATEPLAYERORGROUP*>(bytes.data())->dpId; }
};

// The next message within WAIT, or false.
bool Next(qfCWinsockSession& session, Message& out)
{
    // Subtracting the start from the current tick stays right when the tick counter wraps past
    // zero, as both are unsigned.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < WAIT) {
        // Buffer and size are made anew on each pass because Receive overwrites size. Any result
        // but DP_OK counts as nothing yet, so a buffer that was too small would only show as a
        // timeout after WAIT.
        std::vector<uint8_t> buffer(70000);
        DWORD size = static_cast<DWORD>(buffer.size());
        DPID to = 0;
        if (session.Receive(&out.from, &to, buffer.data(), &size) == DP_OK) {
            out.bytes.assign(buffer.begin(), buffer.begin() + size);
            // A report's name and data point into the receive buffer: point them into the copy.
            if (out.from == DPID_SYSMSG && size > sizeof(DPMSG_CREATEPLAYERORGROUP) &&
                out.Type() == DPSYS_CREATEPLAYERORGROUP)
                reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(out.bytes.data())->dpnName.lpszShortNameA =
                    reinterpret_cast<char*>(out.bytes.data() + sizeof(DPMSG_CREATEPLAYERORGROUP));
            // The data are taken to follow the structure directly. The >= also admits a report
            // without data, where lpData then points at the end of the bytes and must not be read.
            if (out.from == DPID_SYSMSG && size >= sizeof(DPMSG_SETPLAYERORGROUPDATA) &&
                out.Type() == DPSYS_SETPLAYERORGROUPDATA)
                reinterpret_cast<DPMSG_SETPLAYERORGROUPDATA*>(out.bytes.data())->lpData =
                    out.bytes.data() + sizeof(DPMSG_SETPLAYERORGROUPDATA);
            return true;
        }
        Sleep(5);
    }
    return false;
}

// The next message that is not a system message of the given types.
bool NextSkipping(qfCWinsockSession& session, Message& out, std::initializer_list<DWORD> skipped)
{
    // Each call of Next has its own WAIT, so a run of skipped messages can make this take longer
    // than WAIT in total. What is skipped is gone for later calls.
    while (Next(session, out)) {
        // Application messages are never skipped, even if their first four bytes equal a listed
        // type, because the sender is checked first.
        bool skip = out.from == DPID_SYSMSG && std::find(skipped.begin(), skipped.end(), out.Type()) != skipped.end();
        if (!skip)
            return true;
    }
    return false;
}

// Sets the port before each attempt to host and returns the one that worked. After 50 failures it
// returns 0, which callers must test for.
uint16_t HostOnFreePort(qfCWinsockSession& session)
{
    for (unsigned attempt = 0; attempt < 50; ++attempt) {
        // Gives a port from 20000 to 59999, spread by time and process so that test runs side by
        // side seldom collide. A sum of 123456 leaves 3456 and so port 23456; the next attempt
        // within the same tick tries 24433.
        uint16_t port = static_cast<uint16_t>(20000 + (GetTickCount() * 7919u + GetCurrentProcessId() + attempt * 977u) % 40000);
        session.SetPort(port);
        if (session.Host("卓", 8))
            return port;
    }
    return 0;
}

std::string Address(uint16_t port)
{
    return "127.0.0.1:" + std::to_string(port);
}

// A peer that speaks the frames by hand.
class RawPeer {
public:
    explicit RawPeer(uint16_t port)
    {
        // Winsock counts its startups, so each peer pairs this call with the WSACleanup in its
        // destructor and can come and go while sessions are still using the library.
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socketHandle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Success only means that the TCP connection stands. The host may still turn the peer away
        // once it reads its frames, which is what ClosedByHost looks for.
        connected = connect(socketHandle, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    ~RawPeer()
    {
        // The socket closes without any farewell frame, so destroying a peer is how a test makes
        // its line drop.
        closesocket(socketHandle);
        WSACleanup();
    }
    void SendBytes(const std::vector<uint8_t>& bytes)
    {
        // The result is not looked at: the host may already have closed the line while a test is
        // still sending, and the tests judge by what the host does instead.
        send(socketHandle, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    }
    void SendFrame(uint8_t kind, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> frame(4);
        // The length counts the kind byte and the body but not its own four bytes. Data(0, 0,
        // "still here") has a body of 8 + 11 = 19 bytes, so it announces 20 and puts 24 on the
        // wire.
        uint32_t length = static_cast<uint32_t>(body.size() + 1);
        memcpy(frame.data(), &length, 4);
        frame.push_back(kind);
        frame.insert(frame.end(), body.begin(), body.end());
        SendBytes(frame);
    }
    void Join(const GUID& application)
    {
        // The application id fills the first 16 bytes and the other 16 stay zero. This has to be
        // sent before Create.
        std::vector<uint8_t> body(32, 0);
        memcpy(body.data(), &application, 16);
        SendFrame(1, body);
    }
    // No port goes in front of the name. The test that is refused for port 0 puts two zero bytes
    // there, so here the first two bytes of the name stand in that place and must not both be
    // zero.
    void Create(const char* name) { SendFrame(4, std::vector<uint8_t>(name, name + strlen(name))); }
    void Data(DPID claimedFrom, DPID to, const char* text)
    {
        // The body is the claimed sender, the recipient and then the text. The terminator is sent
        // too, because the tests read the received bytes as a C string.
        std::vector<uint8_t> body(8);
        memcpy(body.data(), &claimedFrom, 4);
        memcpy(body.data() + 4, &to, 4);
        body.insert(body.end(), text, text + strlen(text) + 1);
        SendFrame(6, body);
    }
    // True once the host closed the connection (reads and drops what it sent before).
    bool ClosedByHost()
    {
        DWORD start = GetTickCount();
        char buffer[4096];
        while (GetTickCount() - start < WAIT) {
            // select changes the set it is given, so the set is filled again on every pass.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(socketHandle, &readable);
            timeval wait{0, 100000};
            // recv runs only once select reports something to read; otherwise it would block and
            // WAIT could not end the loop. A result of 0 is an orderly close and a negative one a
            // reset, and both count as closed.
            if (select(0, &readable, nullptr, nullptr, &wait) > 0 && recv(socketHandle, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

    bool connected = false;

private:
    SOCKET socketHandle = INVALID_SOCKET;
};

// Gives each test a fresh host that already has its own player. A failed assertion in SetUp keeps
// the test body from running, so tests can rely on port and hostPlayer.
class WinsockSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = HostOnFreePort(host);
        ASSERT_NE(port, 0);
        hostPlayer = host.CreatePlayer("親");
        ASSERT_NE(hostPlayer, 0u);
    }

    // A client joined and created as name; its own creation report at the host is taken.
    std::unique_ptr<qfCWinsockSession> Join(const char* name)
    {
        auto client = std::make_unique<qfCWinsockSession>(APPLICATION);
        if (!client->Join(Address(port).c_str(), nullptr) || client->CreatePlayer(name) == 0)
            return nullptr;
        // The creation report must be the next message at the host. Anything left unread there
        // makes this return null, so a test has to take the host's earlier messages before it
        // calls Join.
        Message created;
        if (!Next(host, created) || created.Type() != DPSYS_CREATEPLAYERORGROUP || created.Player() != client->GetLocalPlayer())
            return nullptr;
        // The client's own queue is left as it is: reports about the players already there may
        // still wait in it, which is why tests often skip creation reports first.
        return client;
    }

    // As a member of the fixture the host outlives the sessions and peers that a test body
    // declares.
    qfCWinsockSession host{APPLICATION};
    uint16_t port = 0;
    DPID hostPlayer = 0;
};

TEST_F(WinsockSessionTest, AClientFindsJoinsAndTalksInOrder)
{
    qfCWinsockSession probe(APPLICATION);
    std::vector<WinsockSessionInfo> found;
    ASSERT_TRUE(probe.EnumSessions(Address(port).c_str(), 2000, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "卓");
    EXPECT_EQ(found[0].address, Address(port));
    std::vector<WinsockSessionInfo> none;
    qfCWinsockSession stranger(OTHER_APPLICATION);
    // Finding nothing is not a failure: the call still returns true and leaves the list empty.
    ASSERT_TRUE(stranger.EnumSessions(Address(port).c_str(), 300, none));
    EXPECT_TRUE(none.empty()) << "another application's sessions are not ours";

    auto client = Join("子");
    ASSERT_TRUE(client);
    EXPECT_NE(client->GetLocalPlayer(), hostPlayer);
    Message message;
    ASSERT_TRUE(Next(*client, message));
    EXPECT_EQ(message.from, DPID_SYSMSG);
    EXPECT_EQ(message.Type(), DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(message.Player(), hostPlayer);
    EXPECT_STREQ(reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(message.bytes.data())->dpnName.lpszShortNameA, "親");

    const uint8_t data[38] = {6, 4, 1};
    ASSERT_EQ(client->SetPlayerData(data, sizeof data), DP_OK);
    ASSERT_TRUE(Next(host, message));
    // This points into message.bytes, so everything it shows has to be checked before the next
    // call of Next replaces them.
    auto* changed = reinterpret_cast<DPMSG_SETPLAYERORGROUPDATA*>(message.bytes.data());
    ASSERT_EQ(message.Type(), DPSYS_SETPLAYERORGROUPDATA);
    EXPECT_EQ(changed->dpId, client->GetLocalPlayer());
    ASSERT_EQ(changed->dwDataSize, 38u);
    EXPECT_EQ(memcmp(changed->lpData, data, 38), 0);

    // All hundred go out before the host takes the first, so the order is checked across messages
    // that pile up, not one exchange at a time.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(client->Send(0, &i, sizeof i), DP_OK);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(Next(host, message)) << i;
        ASSERT_EQ(message.from, client->GetLocalPlayer());
        int value = -1;
        memcpy(&value, message.bytes.data(), sizeof value);
        ASSERT_EQ(value, i);
    }
    // A buffer too small keeps the message and names the size it needs.
    const char text[] = "NM_PING";
    ASSERT_EQ(host.Send(client->GetLocalPlayer(), text, sizeof text), DP_OK);
    DWORD start = GetTickCount();
    HRESULT result = DPERR_NOMESSAGES;
    DWORD size = 0;
    DPID from = 0;
    while (result == DPERR_NOMESSAGES && GetTickCount() - start < WAIT) {
        // Receive writes the needed size here, so the capacity is set again on every pass. The
        // host's creation report was taken above, so the first message to arrive is the text: 7
        // characters and the terminator, 8 bytes.
        size = 2;
        char small[2];
        result = client->Receive(&from, nullptr, small, &size);
        Sleep(5);
    }
    EXPECT_EQ(result, DPERR_BUFFERTOOSMALL);
    EXPECT_EQ(size, sizeof text);
    ASSERT_TRUE(Next(*client, message));
    EXPECT_EQ(message.from, hostPlayer);
    EXPECT_STREQ(reinterpret_cast<const char*>(message.bytes.data()), text);

    // Messages larger than the protocol's bound are not sent.
    std::vector<uint8_t> huge(qfCWinsockSession::MAX_MESSAGE + 1);
    // The bound itself is allowed: MAX_MESSAGE + 1 bytes are refused, and after pop_back exactly
    // MAX_MESSAGE bytes go through.
    EXPECT_EQ(client->Send(0, huge.data(), static_cast<DWORD>(huge.size())), DPERR_SENDTOOBIG);
    huge.pop_back();
    EXPECT_EQ(client->Send(0, huge.data(), static_cast<DWORD>(huge.size())), DP_OK);
}

TEST_F(WinsockSessionTest, APeerSpeaksOnlyAsItself)
{
    auto witness = Join("証人");
    ASSERT_TRUE(witness);
    RawPeer forger(port);
    ASSERT_TRUE(forger.connected);
    forger.Join(APPLICATION);
    forger.Create("偽");
    Message message;
    ASSERT_TRUE(Next(host, message));
    ASSERT_EQ(message.Type(), DPSYS_CREATEPLAYERORGROUP);
    // RawPeer never reads the id it was given, so the creation report at the host is where the
    // test learns it.
    DPID forgerId = message.Player();

    // The frame names the host's player as sender and goes to everyone. Both copies must carry the
    // forger's real id: the one the host takes itself and the one it passes on to the witness.
    forger.Data(hostPlayer, 0, "I am the host");
    ASSERT_TRUE(Next(host, message));
    EXPECT_EQ(message.from, forgerId);
    ASSERT_TRUE(NextSkipping(*witness, message, {DPSYS_CREATEPLAYERORGROUP}));
    EXPECT_EQ(message.from, forgerId);
    EXPECT_STREQ(reinterpret_cast<const char*>(message.bytes.data()), "I am the host");
}

// A whole frame of the given length (kind and body included) of a kind the host passes over.
std::vector<uint8_t> PingFrameOfLength(uint32_t length)
{
    // The length must be at least 1, as the kind is written at index 4 in any case. For MAX_FRAME,
    // 0x4040 or 16448, the whole comes to 16452 bytes.
    std::vector<uint8_t> frame(4 + length, 0);
    memcpy(frame.data(), &length, 4);
    frame[4] = 10;
    return frame;
}

TEST_F(WinsockSessionTest, PeersBreakingTheProtocolAreDroppedOrIgnored)
{
    auto witness = Join("証人");
    ASSERT_TRUE(witness);
    // The byte lists are whole frames with the lowest length byte first. {4, 0, 0, 0, 6, 1, 2, 3}
    // announces the kind and three bytes, too few for the two ids. The frame past the bound stops
    // after its kind, so the host must drop it on the length alone.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool dropped;   // closed and reported destroyed; else passed over while the line stays
    } cases[] = {
        {"longest frame", PingFrameOfLength(qfCWinsockSession::MAX_FRAME), false},
        {"frame past the bound", {0x41, 0x40, 0, 0, 10}, true},
        {"empty frame", {0, 0, 0, 0}, true},
        {"system message from a client", {10, 0, 0, 0, 8, 5, 0, 0, 0, 1, 0x10, 0, 0, 0}, false},
        {"data without its ids", {4, 0, 0, 0, 6, 1, 2, 3}, false},
        {"unknown kind", {1, 0, 0, 0, 99}, false},
    };
    // The case past the bound spells its length by hand as 0x41, 0x40, which is 0x4041, one more
    // than MAX_FRAME. If the constant changes, this stops the test before that case loses its
    // meaning.
    ASSERT_EQ(qfCWinsockSession::MAX_FRAME, 0x4040u);
    for (const Case& c : cases) {
        auto peer = std::make_unique<RawPeer>(port);
        ASSERT_TRUE(peer->connected) << c.what;
        peer->Join(APPLICATION);
        peer->Create("乱");
        Message message;
        ASSERT_TRUE(Next(host, message)) << c.what;
        DPID id = message.Player();
        peer->SendBytes(c.bytes);
        if (!c.dropped)
            peer->Data(0, 0, "still here");
        // The witness gets through whatever the broken peer did.
        ASSERT_EQ(witness->Send(0, c.what, static_cast<DWORD>(strlen(c.what) + 1)), DP_OK);
        // The two messages come over separate connections and may arrive in either order, so both
        // lists are sorted before they are compared.
        std::vector<std::pair<DPID, std::string>> seen;
        while (seen.size() < 2 && Next(host, message))
            seen.emplace_back(message.from == DPID_SYSMSG ? message.Player() : message.from,
                              message.from == DPID_SYSMSG ? "destroyed" : reinterpret_cast<const char*>(message.bytes.data()));
        std::sort(seen.begin(), seen.end());
        std::vector<std::pair<DPID, std::string>> expected = {{id, c.dropped ? "destroyed" : "still here"},
                                                              {witness->GetLocalPlayer(), c.what}};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected) << c.what;
        if (c.dropped) {
            EXPECT_TRUE(peer->ClosedByHost()) << c.what;
        } else {
            peer.reset();   // its line drops with it
            // This report must be taken here, or the next round would read it as the creation of
            // its own peer.
            ASSERT_TRUE(Next(host, message)) << c.what;
            EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP) << c.what;
        }
    }
}

TEST_F(WinsockSessionTest, APeerStalledMidFrameIsDroppedAfterTheSilenceLimit)
{
    qfCWinsockSession quick(APPLICATION);
    // The times are set before hosting and kept short, so that the drop comes well within WAIT.
    quick.SetTimeouts(2000, 100, 800);
    uint16_t quickPort = HostOnFreePort(quick);
    ASSERT_NE(quickPort, 0);
    ASSERT_NE(quick.CreatePlayer("親"), 0u);
    RawPeer stalled(quickPort);
    stalled.Join(APPLICATION);
    stalled.Create("止");
    Message message;
    ASSERT_TRUE(Next(quick, message));
    DPID id = message.Player();
    stalled.SendBytes({100, 0, 0, 0, 6, 1, 2});   // 100 bytes announced, 3 sent
    // The peer's socket is still open and the announced length is within the bound, so only the 97
    // bytes that never come can cause this report.
    ASSERT_TRUE(Next(quick, message));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), id);
}

TEST_F(WinsockSessionTest, JoiningIsRefusedForAnotherApplicationAndFailsWithoutAHost)
{
    qfCWinsockSession stranger(OTHER_APPLICATION);
    EXPECT_FALSE(stranger.Join(Address(port).c_str(), nullptr));
    GUID wrongInstance = OTHER_APPLICATION;
    qfCWinsockSession lost(APPLICATION);
    // The application is right this time; the session id asked for is not the host's, and that
    // alone must refuse the join.
    EXPECT_FALSE(lost.Join(Address(port).c_str(), &wrongInstance));
    host.Close();
    qfCWinsockSession late(APPLICATION);
    late.SetTimeouts(1000, 5000, 30000);
    EXPECT_FALSE(late.Join(Address(port).c_str(), nullptr));
}

TEST_F(WinsockSessionTest, WhenTheHostIsLostThePlayerWithTheLowestIdTakesOver)
{
    auto first = Join("一");
    auto second = Join("二");
    ASSERT_TRUE(first && second);
    DPID firstId = first->GetLocalPlayer();
    DPID secondId = second->GetLocalPlayer();
    // The takeover goes by the lowest id, so the rest of the test holds only if the first to join
    // got the lower one.
    ASSERT_LT(firstId, secondId);
    Message message;
    // Waits until first has heard of second, so that it knows the other player before the host
    // goes. Everything up to that report is used up.
    while (Next(*first, message) && !(message.Type() == DPSYS_CREATEPLAYERORGROUP && message.Player() == secondId)) {
    }
    host.Close();

    ASSERT_TRUE(NextSkipping(*first, message, {DPSYS_CREATEPLAYERORGROUP, DPSYS_SETPLAYERORGROUPDATA}));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), hostPlayer);
    // Nothing is skipped here: DPSYS_HOST has to follow directly on the report that the old host's
    // player is gone.
    ASSERT_TRUE(Next(*first, message));
    EXPECT_EQ(message.Type(), DPSYS_HOST);
    EXPECT_TRUE(first->IsHost());
    ASSERT_TRUE(NextSkipping(*second, message, {DPSYS_CREATEPLAYERORGROUP, DPSYS_SETPLAYERORGROUPDATA}));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), hostPlayer);
    EXPECT_FALSE(second->IsHost());

    // The two go on talking through the new host, each under its own id.
    const char text[] = "still playing";
    ASSERT_EQ(second->Send(0, text, sizeof text), DP_OK);
    // Taking the very next message also shows that second's move to the new host is not announced
    // as a new player.
    ASSERT_TRUE(Next(*first, message));
    EXPECT_EQ(message.from, secondId);
    EXPECT_STREQ(reinterpret_cast<const char*>(message.bytes.data()), text);
    ASSERT_EQ(first->Send(secondId, text, sizeof text), DP_OK);
    ASSERT_TRUE(Next(*second, message));
    EXPECT_EQ(message.from, firstId);

    // Its line dropping is reported by the new host.
    second.reset();
    ASSERT_TRUE(Next(*first, message));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), secondId);
}


// The host marks only itself: a client learns which player hosts, and a player that gives no port to
// take over at (port 0, as the host's own report has) is turned away.
TEST_F(WinsockSessionTest, TheHostIsMarkedByItselfAndPortZeroIsRefused)
{
    // The host's report reaches a client just after its join.
    auto hostSeenBy = [](qfCWinsockSession& client) {
        // Join can return before the host's report has arrived, and until then GetHostPlayer gives
        // 0. If it never comes, the lambda returns 0 after WAIT and the comparison fails.
        DWORD start = GetTickCount();
        while (client.GetHostPlayer() == 0 && GetTickCount() - start < WAIT)
            Sleep(5);
        return client.GetHostPlayer();
    };
    auto first = Join("一");
    ASSERT_TRUE(first);
    EXPECT_EQ(hostSeenBy(*first), hostPlayer);
    RawPeer posing(port);
    posing.Join(APPLICATION);
    posing.SendFrame(4, {0, 0, 'h', 'o', 's', 't'});
    EXPECT_TRUE(posing.ClosedByHost());
    // The helper insists that the next message at the host is this client's creation, so it would
    // return null if the refused peer had been reported as a player.
    auto second = Join("二");
    ASSERT_TRUE(second);
    EXPECT_EQ(hostSeenBy(*second), hostPlayer);
    EXPECT_EQ(first->GetHostPlayer(), hostPlayer);
    // The host heard of no one but the two.
    Message message;
    const char text[] = "x";
    ASSERT_EQ(first->Send(0, text, sizeof text), DP_OK);
    ASSERT_TRUE(Next(host, message));
    EXPECT_EQ(message.from, first->GetLocalPlayer());
}

// A message with no peer left to carry it is reported lost, not sent.
TEST_F(WinsockSessionTest, ASendWithNoPeerLeftReportsALostConnection)
{
    const char text[] = "anyone?";
    EXPECT_EQ(host.Send(0, text, sizeof text), DPERR_CONNECTIONLOST);
    auto client = Join("一");
    ASSERT_TRUE(client);
    // With a client connected, an unknown recipient is a different error from having no one to
    // send to, so this check has to come after the join.
    EXPECT_EQ(host.Send(0x7777, text, sizeof text), DPERR_INVALIDPLAYER);
    host.Close();
    Message message;
    ASSERT_TRUE(NextSkipping(*client, message, {DPSYS_CREATEPLAYERORGROUP, DPSYS_SETPLAYERORGROUPDATA}));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    // Alone now (it took the session over with no one to take in): nothing reaches anyone.
    EXPECT_EQ(client->Send(0, text, sizeof text), DPERR_CONNECTIONLOST);
}

// Player data larger than a message drops the peer that sent it and no one else.
TEST_F(WinsockSessionTest, OversizedPlayerDataDropsThatPeerOnly)
{
    auto witness = Join("証人");
    ASSERT_TRUE(witness);
    RawPeer big(port);
    big.Join(APPLICATION);
    big.Create("大");
    Message message;
    ASSERT_TRUE(Next(host, message));
    DPID bigId = message.Player();
    // SendFrame applies no bound of its own, unlike the session's Send, so the oversized data
    // really goes out.
    big.SendFrame(7, std::vector<uint8_t>(qfCWinsockSession::MAX_MESSAGE + 1, 0x55));
    EXPECT_TRUE(big.ClosedByHost());
    ASSERT_TRUE(Next(host, message));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), bigId);
    // The witness saw it come and go, never its data, and still talks.
    const char text[] = "here";
    ASSERT_EQ(witness->Send(0, text, sizeof text), DP_OK);
    ASSERT_TRUE(Next(host, message));
    EXPECT_STREQ(reinterpret_cast<const char*>(message.bytes.data()), text);
    // Reads the reports up to the first destruction. None before it may be a data report, and the
    // check after the loop makes sure that it ended on the destruction and not on a timeout.
    while (Next(*witness, message) && message.from == DPID_SYSMSG && message.Type() != DPSYS_DESTROYPLAYERORGROUP)
        EXPECT_NE(message.Type(), static_cast<DWORD>(DPSYS_SETPLAYERORGROUPDATA));
    EXPECT_EQ(message.Type(), static_cast<DWORD>(DPSYS_DESTROYPLAYERORGROUP));
}

// A client that takes nothing while the host sends drops its link when its queue is full: what it
// holds ends with the lost host, so no guaranteed message goes missing unnoticed.
TEST_F(WinsockSessionTest, AFullQueueDropsTheLink)
{
    auto client = Join("満");
    ASSERT_TRUE(client);
    DPID clientId = client->GetLocalPlayer();
    std::vector<uint8_t> block(qfCWinsockSession::MAX_MESSAGE, 0x33);
    // The division rounds down, and the 8 added blocks make the total exceed the queue's bound by
    // more than seven blocks. The sending loop normally ends sooner, when Send fails because the
    // link is gone.
    size_t needed = qfCWinsockSession::MAX_QUEUED_BYTES / block.size() + 8;
    size_t sent = 0;
    while (sent < needed && host.Send(clientId, block.data(), static_cast<DWORD>(block.size())) == DP_OK)
        ++sent;
    Message message;
    ASSERT_TRUE(Next(host, message));
    EXPECT_EQ(message.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(message.Player(), clientId);
    size_t received = 0;
    while (Next(*client, message) && message.from != DPID_SYSMSG)
        ++received;
    EXPECT_LT(received, needed);
    // The loop above has already taken this message, so it is judged before more are read;
    // otherwise a loss report that ended that loop would be missed.
    bool lostHost = message.from == DPID_SYSMSG && message.Type() == DPSYS_DESTROYPLAYERORGROUP && message.Player() == hostPlayer;
    // Creation reports of the start may come first.
    while (!lostHost && Next(*client, message))
        lostHost = message.Type() == DPSYS_DESTROYPLAYERORGROUP && message.Player() == hostPlayer;
    EXPECT_TRUE(lostHost);
    // The host is still running and only this client's link has ended, so it must not take the
    // session over as it would after host.Close().
    EXPECT_FALSE(client->IsHost());
}

// Random frames from many peers: the frame reader drops or passes over each, and the host and a
// well-behaved client go on.
TEST_F(WinsockSessionTest, FuzzedFramesNeverBreakTheHost)
{
    auto witness = Join("証人");
    ASSERT_TRUE(witness);
    // The fixed seed gives the same frames on every run, so a round that fails can be repeated.
    std::mt19937 random(4711);
    for (int round = 0; round < 30; ++round) {
        {
            // The inner block closes the peer's line before the witness speaks, so every round
            // also covers a peer that vanishes, perhaps in the middle of a frame.
            RawPeer peer(port);
            ASSERT_TRUE(peer.connected);
            // About half of the peers send frames without joining, a quarter join without a
            // player, and a quarter do both, so the host meets random frames in each of these
            // states.
            if (random() % 2) {
                peer.Join(APPLICATION);
                if (random() % 2)
                    peer.Create("乱");
            }
            for (int frame = 0; frame < 4; ++frame) {
                std::vector<uint8_t> body(random() % 48);
                for (uint8_t& byte : body)
                    byte = static_cast<uint8_t>(random());
                // About one body in four goes out bare, so that its first bytes are read as a
                // length. The others get a correct length and a kind from 0 to 12, and so get past
                // the length check.
                if (random() % 4 == 0)
                    peer.SendBytes(body);   // no frame at all
                else
                    peer.SendFrame(static_cast<uint8_t>(random() % 13), body);
            }
        }
        // The round number makes each text unique, so one left over from an earlier round cannot
        // pass for this one.
        std::string text = "alive " + std::to_string(round);
        ASSERT_EQ(witness->Send(0, text.c_str(), static_cast<DWORD>(text.size() + 1)), DP_OK);
        Message message;
        // Reports and data from the random peers may come first, so the loop reads on until the
        // witness's text turns up or nothing arrives for WAIT.
        bool heard = false;
        while (!heard && Next(host, message))
            heard = message.from == witness->GetLocalPlayer() && text == reinterpret_cast<const char*>(message.bytes.data());
        ASSERT_TRUE(heard) << round;
    }
}

}  // namespace
