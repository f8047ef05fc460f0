// The chunk sender of the program's session over the Winsock transport in one process: each chunk
// waits for every other participant once, a second acknowledgement from the same one does not stand
// for another's, and the wait ends with the failure reported when a participant stays silent or leaves.
#include "directplay.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "net_messages.h"
#include "net_peer_support.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

constexpr DWORD WAIT = 10000;
const GUID APPLICATION = VRHC_APPLICATION_GUID;

class NetTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.Start();
        qfCDirectPlay& directPlay = *session.GetDirectPlay();
        port = HostOnFreePort(directPlay, "transfer");
        ASSERT_NE(port, 0);
        directPlay.CreatePlayer("host");
        table.isHost = 1;
        table.sessionActive = 1;
        ParticipantRecord own;
        own.playerId = static_cast<int32_t>(directPlay.GetLocalPlayer());
        table.AddParticipant(own, "host", own.playerId);
        table.SetHostId(own.playerId);
    }
    void TearDown() override { session.Stop(); }

    // A client taken into the host's table.
    std::unique_ptr<qfCWinsockSession> Join(const char* name)
    {
        auto client = std::make_unique<qfCWinsockSession>(APPLICATION);
        std::string address = "127.0.0.1:" + std::to_string(port);
        if (!client->Join(address.c_str(), nullptr) || client->CreatePlayer(name) == 0)
            return nullptr;
        DWORD start = GetTickCount();
        while (!table.FindByPlayer(static_cast<int32_t>(client->GetLocalPlayer())) && GetTickCount() - start < WAIT)
            Sleep(5);
        return client;
    }

    FixtureGame fx;
    NetParticipantTable& table = fx.game.remotePlay.participants;
    VRHCNetSession session{&fx.game};
    uint16_t port = 0;
};

// A client that answers every chunk with the given number of acknowledgements, until stopped.
struct Acknowledger {
    Acknowledger(qfCWinsockSession& client, int acksPerChunk) : client(client)
    {
        worker = std::thread([this, acksPerChunk] {
            std::vector<uint8_t> buffer(70000);
            while (!stop) {
                DWORD size = static_cast<DWORD>(buffer.size());
                DPID from = 0;
                DPID to = 0;
                if (this->client.Receive(&from, &to, buffer.data(), &size) != DP_OK) {
                    Sleep(2);
                    continue;
                }
                uint16_t type = 0;
                memcpy(&type, buffer.data(), 2);
                if (from == DPID_SYSMSG || type != NM_MAP_DATA)
                    continue;
                ++chunks;
                uint16_t ack = NM_CHUNK_ACK;
                for (int i = 0; i < acksPerChunk; ++i)
                    this->client.Send(from, &ack, sizeof ack);
            }
        });
    }
    ~Acknowledger()
    {
        stop = true;
        worker.join();
    }
    qfCWinsockSession& client;
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    std::thread worker;
};

} // namespace

TEST_F(NetTransferTest, EachChunkWaitsForEveryParticipantOnce)
{
    auto eager = Join("eager");
    auto silent = Join("silent");
    ASSERT_TRUE(eager && silent);
    ASSERT_EQ(table.CountParticipants(), 3);
    std::vector<uint8_t> file(2049, 0x5A);
    VRHCNetReceiveThread& thread = *session.GetReceiveThread();
    thread.chunkAckTimeout = 1500;
    {
        // One answers twice, the other never: the second answer does not stand for the silent one.
        Acknowledger twice(*eager, 2);
        DWORD start = GetTickCount();
        EXPECT_FALSE(thread.SendChunked(NM_MAP_DATA, file));
        EXPECT_GE(GetTickCount() - start, 1400u);
        EXPECT_EQ(twice.chunks.load(), 1);
        EXPECT_EQ(thread.chunkAcks.load(), 1);
    }
    // The silent one's queue still holds chunk 0: an answer to it would count for the next file.
    Sleep(300);
    std::vector<uint8_t> buffer(70000);
    DWORD size = static_cast<DWORD>(buffer.size());
    DPID from = 0;
    while (silent->Receive(&from, nullptr, buffer.data(), &size) == DP_OK)
        size = static_cast<DWORD>(buffer.size());
    {
        // Both answer: three chunks, each acknowledged by the two.
        Acknowledger first(*eager, 1);
        Acknowledger second(*silent, 1);
        EXPECT_TRUE(thread.SendChunked(NM_MAP_DATA, file));
        EXPECT_EQ(first.chunks.load(), 3);
        EXPECT_EQ(second.chunks.load(), 3);
        EXPECT_EQ(thread.chunkAcks.load(), 2);
    }
    // A participant that leaves ends the wait long before the time-out.
    thread.chunkAckTimeout = 60000;
    Acknowledger answering(*eager, 1);
    std::thread leaver([&] {
        Sleep(300);
        silent.reset();
    });
    DWORD start = GetTickCount();
    EXPECT_FALSE(thread.SendChunked(NM_MAP_DATA, file));
    EXPECT_LT(GetTickCount() - start, 30000u);
    leaver.join();
    // A file of 0 bytes sends nothing and succeeds.
    EXPECT_TRUE(thread.SendChunked(NM_MAP_DATA, {}));
}
