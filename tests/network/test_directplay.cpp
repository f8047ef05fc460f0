// The DirectPlay wrapper: what it answers without a lobby or a session, and that its state bytes follow
// only what succeeded, on DirectPlay and on the Winsock transport it falls back to.
#include "directplay.h"
#include "error.h"
#include <gtest/gtest.h>

namespace {

const GUID APPLICATION = {0xC63E6502, 0x8691, 0x4315, {0xBD, 0xDF, 0xA9, 0xEE, 0x7E, 0x55, 0x52, 0x6B}};

// The qfCDirectPlayError code a call throws, or -1.
template <typename Call>
int ThrownCode(Call call)
{
    try {
        call();
    } catch (qfCError* error) {
        int code = error->GetCode();
        delete error;
        return code;
    }
    return -1;
}

TEST(DirectPlayWrapper, WithoutLobbyOrSessionNothingIsSentOrThrown)
{
    qfCDirectPlay session;
    session.SetApplicationGuid(&APPLICATION);
    EXPECT_FALSE(session.IsLobbyLaunched());
    EXPECT_FALSE(session.ConnectFromLobby());
    char byte = 0;
    EXPECT_EQ(session.Send(0, DPSEND_GUARANTEED, &byte, 1), E_FAIL);
    DWORD size = 1;
    EXPECT_EQ(session.Receive(nullptr, nullptr, DPRECEIVE_ALL, &byte, &size), E_FAIL);
    EXPECT_EQ(ThrownCode([&] { session.DestroyPlayer(0); }), -1);
    EXPECT_FALSE(session.IsPlayerCreated());
}

TEST(DirectPlayWrapper, AHostThatCannotOpenIsNotMarkedCreated)
{
    // The first wrapper holds a port; the second, asked for the same one, must fail and say so.
    qfCDirectPlay first;
    first.SetApplicationGuid(&APPLICATION);
    first.UseWinsock("");
    uint16_t port = 0;
    for (unsigned attempt = 0; attempt < 50 && port == 0; ++attempt) {
        uint16_t candidate = static_cast<uint16_t>(20000 + (GetTickCount() * 7919u + attempt * 977u) % 40000);
        first.SetWinsockPort(candidate);
        if (ThrownCode([&] { first.CreateSession("一", 8); }) == -1)
            port = candidate;
    }
    ASSERT_NE(port, 0);
    EXPECT_TRUE(first.IsSessionCreated());
    EXPECT_TRUE(first.IsHost());

    qfCDirectPlay second;
    second.SetApplicationGuid(&APPLICATION);
    second.UseWinsock("");
    second.SetWinsockPort(port);
    EXPECT_EQ(ThrownCode([&] { second.CreateSession("二", 8); }), 6);
    EXPECT_FALSE(second.IsSessionCreated());
    EXPECT_EQ(ThrownCode([&] { second.CreatePlayer("二"); }), 3);
    EXPECT_FALSE(second.IsPlayerCreated());

    // A join to a session of another port finds nobody and stays unjoined.
    qfCDirectPlay joiner;
    joiner.SetApplicationGuid(&APPLICATION);
    joiner.UseWinsock(("127.0.0.1:" + std::to_string(port == 65535 ? 65534 : port + 1)).c_str());
    EXPECT_FALSE(joiner.JoinSession(nullptr));
    EXPECT_FALSE(joiner.IsSessionJoined());
}

TEST(DirectPlayWrapper, TheTcpIpProviderFallsBackToWinsockWhenItCannotOpen)
{
    qfCDirectPlay session;
    session.SetApplicationGuid(&APPLICATION);
    bool created = ThrownCode([&] { session.CreateDirectPlay(nullptr); }) == -1;
    ConnectionList connections;
    session.EnumConnections(&connections);
    for (const ConnectionRecord& connection : connections) {
        EXPECT_TRUE(connection.kind == 1 || connection.kind == 2) << "only TCP/IP and IPX are offered";
        if (connection.kind == 1 && !session.IsUsingWinsock())
            session.InitializeConnection(connection.connection.data());
    }
    int thrown = -1;
    for (unsigned attempt = 0; attempt < 20; ++attempt) {
        session.SetWinsockPort(static_cast<uint16_t>(20000 + (GetTickCount() * 31u + attempt * 1237u) % 40000));
        thrown = ThrownCode([&] { session.CreateSession("卓", 8); });
        if (thrown == -1)
            break;
    }
    ASSERT_EQ(thrown, -1);
    EXPECT_TRUE(session.IsSessionCreated());
    // Under Wine DirectPlay's TCP/IP provider cannot open sessions: the Winsock transport hosts it.
    if (created) {
        EXPECT_TRUE(session.IsUsingWinsock());
    }
    session.CreatePlayer("親");
    EXPECT_TRUE(session.IsPlayerCreated());
    EXPECT_NE(session.GetLocalPlayer(), 0u);
}

}  // namespace
