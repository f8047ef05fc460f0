// The participant table and the receive thread's dispatch, fed messages directly: the table's slots,
// marks and flags; DirectPlay's system messages; control messages from the right sender taken, and
// short, out-of-range and forged ones ignored with the table and the game unchanged.
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "net_message_bytes.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include <dplay.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t CLIENT = 200;
constexpr int32_t OTHER = 300;

ParticipantRecord Record(int32_t player, uint8_t side, uint8_t state = PS_SETUP_DONE)
{
    ParticipantRecord record;
    record.playerId = player;
    record.side = side;
    record.state = state;
    return record;
}

// A created or destroyed player's system message with its name behind it, as DirectPlay lays it out.
template <typename PlayerMessage>
std::vector<uint8_t> PlayerSystemMessage(DWORD type, int32_t player, const char* name)
{
    std::vector<uint8_t> bytes(sizeof(PlayerMessage) + strlen(name) + 1);
    auto* message = reinterpret_cast<PlayerMessage*>(bytes.data());
    message->dwType = type;
    message->dwPlayerType = DPPLAYERTYPE_PLAYER;
    message->dpId = static_cast<DPID>(player);
    char* text = reinterpret_cast<char*>(bytes.data() + sizeof(PlayerMessage));
    strcpy(text, name);
    message->dpnName.lpszShortNameA = text;
    return bytes;
}

class NetReceiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.sessionActive = 1;
        table.hostPlayerId = HOST;
        table.ownPlayerId = CLIENT;
        table.AddParticipant(Record(HOST, 0), "host", CLIENT);
        table.AddParticipant(Record(CLIENT, 1), "client", CLIENT);
        table.phase = NSP_STARTED;
    }
    void Message(const std::vector<uint8_t>& bytes, int32_t from)
    {
        thread.DispatchNetMessage(bytes.data(), static_cast<DWORD>(bytes.size()), from, CLIENT);
    }
    void System(const std::vector<uint8_t>& bytes)
    {
        thread.DispatchNetSystemMessage(bytes.data(), static_cast<DWORD>(bytes.size()), 0, CLIENT);
    }

    FixtureGame fx;
    NetParticipantTable& table = fx.game.remotePlay.participants;
    VRHCNetSession session{&fx.game};
    VRHCNetReceiveThread thread{session};
};

} // namespace

TEST(NetParticipantTableTest, SlotsFlagsAndNames)
{
    NetParticipantTable table;
    table.Reset();
    for (int32_t player = 1; player <= PARTICIPANT_SLOTS; ++player)
        EXPECT_EQ(table.AddParticipant(Record(player, NO_PARTICIPANT_SIDE), "p" + std::to_string(player), 3), player - 1);
    EXPECT_EQ(table.ownPlayerId, 3);
    // A ninth finds no slot: nothing changes but the table-full flag, which a reset keeps.
    EXPECT_EQ(table.AddParticipant(Record(9, 0), "ninth", 3), PARTICIPANT_SLOTS);
    EXPECT_EQ(table.tableFull, 1);
    EXPECT_EQ(table.FindByPlayer(9), nullptr);
    // A record freed for a lost line keeps its player: found, not counted; the next add clears the flag.
    table.FindByPlayer(4)->slotIndex = -1;
    EXPECT_EQ(table.CountParticipants(), 7);
    EXPECT_NE(table.FindByPlayer(4), nullptr);
    EXPECT_EQ(table.AddParticipant(Record(10, 2), "twelve bytes!!", 3), 3);
    EXPECT_EQ(table.tableFull, 0);
    EXPECT_EQ(table.GetName(10), "twelve bytes");   // at most 12 bytes
    table.SetReadyBit(2, true);
    table.SetReadyBit(77, true);   // nobody
    EXPECT_TRUE(table.IsReady(1));
    EXPECT_EQ(table.CountReady(), 1);

    table.hostPlayerId = 1;
    std::string name;
    table.FormatPlayerName(0, name);
    EXPECT_EQ(name, "★p1");
    table.FormatPlayerName(2, name);
    EXPECT_EQ(name, "②p3");
    table.phase = NSP_STARTED;
    table.FormatPlayerNameById(3, name);
    EXPECT_EQ(name, "p3");
    table.FormatPlayerNameById(1, name);
    EXPECT_EQ(name, "★p1");   // the host keeps its mark in every phase
    table.FormatPlayerNameById(99, name);
    EXPECT_EQ(name, "★p1");   // unknown: left as it was

    table.tableFull = 1;
    table.Reset();
    EXPECT_EQ(table.tableFull, 1);
    EXPECT_EQ(table.CountParticipants(), 0);
    EXPECT_EQ(table.readyMask, 0);
}

TEST_F(NetReceiveTest, ControlMessagesFromTheirSenderAreTaken)
{
    Message(Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 1, 0}), CLIENT);
    EXPECT_EQ(fx.game.remotePlay.phaseReachedMask, 2);
    Message(Bytes(NetPlayerEntryMessage{NM_PLAYER_ENTRY, CLIENT, {}}), CLIENT);
    EXPECT_TRUE(table.IsReady(1));
    Message(Bytes(NetPlayerIdMessage{NM_REPLAY_START, 7}), HOST);
    EXPECT_EQ(fx.game.remotePlay.mailHistoryReplay, 1);
    EXPECT_EQ(fx.game.remotePlay.mailHistoryReplaySteps, 7);
    fx.game.remotePlay.allianceAskedPlayer = HOST;
    Message(Bytes(NetAllianceAnswerMessage{NM_ALLIANCE_ANSWER, {}, 1}), HOST);
    EXPECT_EQ(fx.game.remotePlay.allianceAnswer, 1);
    EXPECT_EQ(fx.game.remotePlay.allianceAnswerArrived, 1);
    uint16_t all = NM_PHASE_ALL_REACHED;
    Message(Bytes(all), HOST);
    EXPECT_EQ(fx.game.remotePlay.phaseReachedMask, 255);
    Message(Bytes(NetPlayerIdMessage{NM_PLAYER_LEFT, CLIENT}), HOST);
    EXPECT_EQ(table.FindByPlayer(CLIENT), nullptr);
}

TEST_F(NetReceiveTest, AnAllianceAnswerIsTakenOnlyFromTheAskedPlayerWhileItIsAwaited)
{
    RemotePlayBlock& remote = fx.game.remotePlay;
    // Sending the proposal names the asked player and forgets any earlier answer.
    remote.allianceAnswerArrived = 1;
    thread.NetSendAllianceProposal(HOST);
    EXPECT_EQ(remote.allianceAskedPlayer, HOST);
    EXPECT_EQ(remote.allianceAnswerArrived, 0);
    struct Case {
        int32_t asked;
        int32_t from;
        bool taken;
    } cases[] = {
        {HOST, HOST, true},
        {HOST, OTHER, false},    // a player nobody asked
        {HOST, CLIENT, false},   // nor this player's own id
        {0, HOST, false},        // no proposal open
    };
    for (const Case& c : cases) {
        remote.allianceAskedPlayer = c.asked;
        remote.allianceAnswerArrived = 0;
        remote.allianceAnswer = 0;
        Message(Bytes(NetAllianceAnswerMessage{NM_ALLIANCE_ANSWER, {}, 1}), c.from);
        EXPECT_EQ(remote.allianceAnswerArrived, c.taken ? 1 : 0) << c.asked << " " << c.from;
        EXPECT_EQ(remote.allianceAnswer, c.taken ? 1 : 0) << c.asked << " " << c.from;
    }
}

TEST_F(NetReceiveTest, ThePlayerListReplacesTheRecords)
{
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = HOST;
    list.joinedId = OTHER;
    list.entries[0] = {HOST, PS_SETUP_DONE, 0, {'h', 'o', 's', 't'}};
    list.entries[2] = {OTHER, PS_WAITING, 200, {}};   // a side above 8 is taken as 8
    memcpy(list.entries[2].name, "exactly12byt", 12);   // no NUL: all twelve bytes
    list.entries[3] = {CLIENT, PS_SETTING_UP, 1, {'m', 'e'}};
    Message(Bytes(list), HOST);
    EXPECT_EQ(table.CountParticipants(), 3);
    EXPECT_EQ(table.GetEntry(1).playerId, OTHER);   // empty entries are left out
    EXPECT_EQ(table.GetEntry(1).side, NO_PARTICIPANT_SIDE);
    EXPECT_EQ(table.GetName(OTHER), "exactly12byt");
    EXPECT_EQ(table.GetEntry(2).playerId, CLIENT);
    EXPECT_EQ(table.GetEntry(2).state, PS_SETTING_UP);
}

// Each of these leaves the table and the game as they were.
TEST_F(NetReceiveTest, ShortOutOfRangeAndForgedMessagesAreIgnored)
{
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = OTHER;
    list.entries[0] = {OTHER, PS_SETUP_DONE, 0, {}};
    std::vector<uint8_t> shortList = Bytes(list);
    shortList.resize(100);
    std::vector<uint8_t> shortPhase = Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 1, 0});
    shortPhase.resize(3);
    std::vector<uint8_t> unknown = Bytes(NetPlayerIdMessage{26, 0});
    std::vector<uint8_t> empty(1, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t from;
    } cases[] = {
        {"a player list from a client", Bytes(list), CLIENT},
        {"a short player list", shortList, HOST},
        {"a phase report for another player's side", Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 0, 0}), CLIENT},
        {"a phase report for side 9", Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 9, 0}), CLIENT},
        {"a short phase report", shortPhase, CLIENT},
        {"everyone reached, from a client", Bytes(uint16_t{NM_PHASE_ALL_REACHED}), CLIENT},
        {"a player freed by a client", Bytes(NetPlayerIdMessage{NM_PLAYER_LEFT, HOST}), CLIENT},
        {"a host change in another's name", Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, CLIENT}), OTHER},
        {"a side lost, from a client", Bytes(NetSideLostMessage{NM_SIDE_LOST, HOST, 0}), CLIENT},
        {"a side lost out of range", Bytes(NetSideLostMessage{NM_SIDE_LOST, HOST, 8}), HOST},
        {"a ready entry in another's name", Bytes(NetPlayerEntryMessage{NM_PLAYER_ENTRY, HOST, {}}), CLIENT},
        {"a replay start from a client", Bytes(NetPlayerIdMessage{NM_REPLAY_START, 9}), CLIENT},
        {"an unknown type", unknown, HOST},
        {"one byte", empty, HOST},
    };
    const std::string before = [&] {
        std::string text;
        for (const ParticipantRecord& record : table.records)
            text += std::to_string(record.slotIndex) + "," + std::to_string(record.playerId) + "," +
                    std::to_string(record.side) + "," + std::to_string(record.lineState) + ";";
        return text + std::to_string(table.hostPlayerId);
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Message(c.bytes, c.from);
        std::string after;
        for (const ParticipantRecord& record : table.records)
            after += std::to_string(record.slotIndex) + "," + std::to_string(record.playerId) + "," +
                     std::to_string(record.side) + "," + std::to_string(record.lineState) + ";";
        EXPECT_EQ(after + std::to_string(table.hostPlayerId), before);
        EXPECT_EQ(fx.game.remotePlay.phaseReachedMask, 0);
        EXPECT_EQ(table.readyMask, 0);
        EXPECT_EQ(fx.game.remotePlay.mailHistoryReplay, 0);
        int status = fx.game.countryTables.countries[0].status;   // a copy: the record is packed
        EXPECT_EQ(status, CS_ALIVE);
    }
}

TEST_F(NetReceiveTest, ActionsAreCheckedBeforeTheyAreQueued)
{
    std::vector<uint8_t> action = BuildNetAction(fx.game, {}, 0, MA_PHASE_END, 0, 0, 0, 0);
    std::vector<uint8_t> message(2 + action.size());
    message[0] = NM_ACTION;
    memcpy(message.data() + 2, action.data(), action.size());
    std::vector<uint8_t> longPath = message;
    longPath[2 + offsetof(MailActionRecord, pathPairs)] = 3;   // six bytes of path that are not there
    std::vector<uint8_t> truncated(message.begin(), message.begin() + 20);
    Message(longPath, CLIENT);
    Message(truncated, CLIENT);
    Message(message, OTHER);   // no participant
    EXPECT_EQ(fx.game.remotePlay.queue.Size(), 0u);
    EXPECT_EQ(fx.game.remotePlay.refusalCount, 3u);
    Message(message, CLIENT);
    RemoteAction queued;
    ASSERT_TRUE(fx.game.PopRemoteAction(queued));
    EXPECT_EQ(queued.senderId, CLIENT);
    EXPECT_EQ(+queued.head.action.code, MA_PHASE_END);
}

// DirectPlay's reports: the host takes a new player in while the game is not set up, a lost line is
// kept for the disconnect handling once the game is prepared, and a name pointing outside the message
// is not read.
TEST_F(NetReceiveTest, SystemMessagesKeepTheTable)
{
    table.isHost = 1;
    table.phase = NSP_SETUP;
    System(PlayerSystemMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, OTHER, "third"));
    ASSERT_NE(table.FindByPlayer(OTHER), nullptr);
    EXPECT_EQ(table.FindByPlayer(OTHER)->side, NO_PARTICIPANT_SIDE);
    EXPECT_EQ(table.GetName(OTHER), "third");
    std::vector<uint8_t> outside = PlayerSystemMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, 400, "x");
    static char elsewhere[] = "elsewhere";
    reinterpret_cast<DPMSG_CREATEPLAYERORGROUP*>(outside.data())->dpnName.lpszShortNameA = elsewhere;
    System(outside);
    EXPECT_EQ(table.GetName(400), "");
    table.phase = NSP_DATA_READY;
    System(PlayerSystemMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, 500, "late"));
    EXPECT_EQ(table.FindByPlayer(500), nullptr);   // refused once the game is prepared

    table.SetReadyBit(OTHER, true);
    System(PlayerSystemMessage<DPMSG_DESTROYPLAYERORGROUP>(DPSYS_DESTROYPLAYERORGROUP, OTHER, "third"));
    const ParticipantRecord* lost = table.FindByPlayer(OTHER);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->slotIndex, -1);
    EXPECT_EQ(lost->lineState, PL_LOST);
    EXPECT_EQ(table.readyMask, 0);
    table.phase = NSP_SETUP;
    System(PlayerSystemMessage<DPMSG_DESTROYPLAYERORGROUP>(DPSYS_DESTROYPLAYERORGROUP, 400, "x"));
    EXPECT_EQ(table.FindByPlayer(400)->lineState, PL_CONNECTED);   // before the game only the slot is freed
    std::vector<uint8_t> shortCreate(8, 0);
    shortCreate[0] = DPSYS_CREATEPLAYERORGROUP;
    System(shortCreate);
    EXPECT_EQ(table.CountParticipants(), 2);
}

// The lost player is named as the table shows it; the box never blocks an unattended run.
TEST_F(NetReceiveTest, ALostLineIsReportedWithThePlayersDisplayName)
{
    MessageBoxScript::Begin(IDOK);
    table.phase = NSP_SETUP;
    session.ReportLineLost(HOST, "対戦を終了します。");
    session.ReportLineLost(CLIENT, "");
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    MessageBoxScript::End();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "報告");
    EXPECT_EQ(boxes[0].text, "★hostさんの回線が切断されました。対戦を終了します。");
    EXPECT_EQ(boxes[1].text, "①clientさんの回線が切断されました。");
}
