// The protocol's messages as bytes: golden layouts of every type, the refusals of the dispatch
// (shapes, ranges and senders) with the game left as it was, the setup messages taken from the right
// sender, the reassembly of chunked files, and random damage that never gets past the checks unsafely.
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "net_messages.h"
#include "net_message_bytes.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t HOST = 100;
constexpr int32_t OTHER = 200;    // the lowest id after the host's
constexpr int32_t CLIENT = 300;   // this machine
constexpr int32_t FOURTH = 400;

std::string Hex(const std::vector<uint8_t>& bytes, size_t from = 0, size_t count = std::string::npos)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = from; i < bytes.size() && i - from < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

SideSettingsMessage Settings(uint16_t slot, uint8_t side)
{
    SideSettingsMessage message{};
    message.type = NM_SIDE_SETTINGS;
    message.slot = slot;
    message.side = side;
    message.turnLimit = -1;
    message.buildingIncome = 255;
    memcpy(message.country.name, "Country", 8);
    return message;
}

// A client's view of a running session of four: the host in slot 0, this machine in slot 2.
class NetMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.sessionActive = 1;
        table.hostPlayerId = HOST;
        table.AddParticipant(Record(HOST, 0), "host", CLIENT);
        table.AddParticipant(Record(OTHER, 1), "other", CLIENT);
        table.AddParticipant(Record(CLIENT, 2), "me", CLIENT);
        table.AddParticipant(Record(FOURTH, 3), "fourth", CLIENT);
        table.phase = NSP_SETUP;
    }
    static ParticipantRecord Record(int32_t player, uint8_t side)
    {
        ParticipantRecord record;
        record.playerId = player;
        record.side = side;
        record.state = PS_WAITING;
        return record;
    }
    void Message(const std::vector<uint8_t>& bytes, int32_t from)
    {
        thread.DispatchNetMessage(bytes.data(), static_cast<DWORD>(bytes.size()), from, CLIENT);
    }
    // Everything a message could change, as text.
    std::string State()
    {
        std::string text;
        for (const ParticipantRecord& record : table.records)
            text += std::to_string(record.slotIndex) + "," + std::to_string(record.playerId) + "," +
                    std::to_string(record.state) + "," + std::to_string(record.side) + ";";
        text += std::to_string(table.hostPlayerId) + "/" + std::to_string(table.phase) + "/" +
                std::to_string(table.dataReady) + "/" + std::to_string(table.readyMask) + "/" +
                std::to_string(thread.GetSetupChanges()) + "/" + std::to_string(fx.game.remotePlay.phaseReachedMask) +
                "/" + std::to_string(fx.game.remotePlay.mailHistoryReplay) + "/" +
                std::to_string(fx.game.remotePlay.queue.Size());
        std::vector<uint8_t> blob(sizeof fx.game.rules + sizeof fx.game.countryTables.countries);
        memcpy(blob.data(), &fx.game.rules, sizeof fx.game.rules);
        memcpy(blob.data() + sizeof fx.game.rules, fx.game.countryTables.countries, sizeof fx.game.countryTables.countries);
        std::vector<uint8_t> pool(fx.game.randomPool.GetBytes(), fx.game.randomPool.GetBytes() + RandomPool::POOL_BYTES);
        return text + "/" + std::to_string(std::hash<std::string>()(Hex(blob) + Hex(pool)));
    }

    FixtureGame fx;
    NetParticipantTable& table = fx.game.remotePlay.participants;
    VRHCNetSession session{&fx.game};
    VRHCNetReceiveThread thread{session};
};

} // namespace

// Each type's bytes as they travel, with the limits of the variable ones.
TEST(NetMessageLayoutTest, GoldenBytesOfEveryMessageType)
{
    std::vector<uint8_t> file = Pattern(2049, 7);
    NetPlayerEntryMessage entry{NM_PLAYER_ENTRY, 0x01020304, {}};
    memcpy(entry.name, "abcdefghijkl", 12);
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = 0x1001;
    list.joinedId = 0x1002;
    list.entries[7] = {0x1002, PS_SETUP_DONE, 8, {'z'}};
    NetRulesMessage rules{NM_RULES, {}};
    rules.rules.presetNumber = 200;
    rules.rules.options[50] = 9;
    NetVictoryMessage victory{};
    victory.type = NM_VICTORY_CONDITIONS;
    victory.entries[7].turnLimitOutcome = 0xEE;
    NetRandomBlockMessage random{};
    random.type = NM_RANDOM_TABLE;
    random.block = 15;
    random.bytes[1023] = 0xAB;
    SideSettingsMessage side = Settings(NET_HOST_SLOT, 7);
    side.controlChoices[7] = 2;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t size;
        std::string head;   // the first bytes
    } cases[] = {
        {"chat", BuildNetChat(0x8005, "ab"), 9, "000005800000616200"},
        {"chat of 300 bytes, cut at 255", BuildNetChat(1, std::string(300, 'x')), 262, "000001000000"},
        {"setup start", Bytes(uint16_t{NM_SETUP_START}), 2, "0100"},
        {"map chunk 0 of 2049 bytes", BuildNetChunk(NM_MAP_DATA, file, 0), 1042, "02000000030000040004000001080000" + Hex(file, 0, 4)},
        {"save chunk 2 of 2049 bytes", BuildNetChunk(NM_SAVE_DATA, file, 2), 19, "03000200030000040100000001080000" + Hex(file, 2048, 1) + "0000"},
        {"setup turn", Bytes(NetSetupTurnMessage{NM_SETUP_TURN, 7}), 4, "04000700"},
        {"side settings", Bytes(side), 2734, "050008000700ffffff00436f756e747279"},
        {"random block 15", Bytes(random), 1028, "06000f0000"},
        {"weapon chunk", BuildNetChunk(NM_WEAPON_PACKAGE, std::vector<uint8_t>(1024, 0x11), 0), 1042, "070000000100000400040000000400001111"},
        {"rules", Bytes(rules), 54, "0800c8"},
        {"victory conditions", Bytes(victory), 42, "09000000000000"},
        {"player entry", Bytes(entry), 18, "0a00040302016162636465666768696a6b6c"},
        {"player list", Bytes(list), 154, "0b00011000000210000000000000"},
        {"host change", Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, 0x1003}), 6, "0c0003100000"},
        {"side lost", Bytes(NetSideLostMessage{NM_SIDE_LOST, 0x1003, 7}), 8, "0d00031000000700"},
        {"version reject", Bytes(uint16_t{NM_VERSION_REJECT}), 2, "0e00"},
        {"alliance answer", Bytes(NetAllianceAnswerMessage{NM_ALLIANCE_ANSWER, {}, 1}), 6, "0f0000000001"},
        {"kick", Bytes(NetPlayerIdMessage{NM_KICK, 0x1004}), 6, "100004100000"},
        {"join refused", Bytes(uint16_t{NM_JOIN_REFUSED}), 2, "1100"},
        {"ping", Bytes(uint16_t{NM_PING}), 2, "1200"},
        {"phase reached", Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 7, 3}), 4, "14000703"},
        {"all reached", Bytes(uint16_t{NM_PHASE_ALL_REACHED}), 2, "1500"},
        {"replay start", Bytes(NetPlayerIdMessage{NM_REPLAY_START, 65535}), 6, "1700ffff0000"},
        {"player left", Bytes(NetPlayerIdMessage{NM_PLAYER_LEFT, 0x1004}), 6, "180004100000"},
        {"chunk ack", Bytes(uint16_t{NM_CHUNK_ACK}), 2, "1900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes.size(), c.size);
        EXPECT_EQ(Hex(c.bytes, 0, c.head.size() / 2), c.head);
        EXPECT_EQ(CheckNetMessageShape(c.bytes.data(), c.bytes.size()), nullptr);
    }
    // The tails of the large ones: the last list entry, the last random byte, the control choices.
    EXPECT_EQ(Hex(Bytes(list), 136, 18), "02100000020" "87a0000000000000000000000");
    EXPECT_EQ(Bytes(random)[1027], 0xAB);
    EXPECT_EQ(Hex(Bytes(side), 2726, 8), "0000000000000002");
    EXPECT_EQ(Hex(Bytes(victory), 41, 1), "ee");
    EXPECT_EQ(Hex(Bytes(rules), 53, 1), "09");
    EXPECT_EQ(Hex(BuildNetChat(1, std::string(300, 'x')), 260, 2), "7800");
}

// An action is 36 bytes with no path and 546 with the longest; both get past the length checks (a
// phase end with a path is then refused for what it says, not for its size).
TEST_F(NetMessagesTest, ActionsAtTheirLimitsPassTheLengthChecks)
{
    table.phase = NSP_STARTED;
    for (int steps : {0, 255}) {
        std::vector<PathPair> path(static_cast<size_t>(steps), PathPair{1, 1});
        std::vector<uint8_t> body = BuildNetAction(fx.game, path, 0, MA_PHASE_END, 0, 0, 0, 0);
        std::vector<uint8_t> message(2 + body.size());
        message[0] = NM_ACTION;
        memcpy(message.data() + 2, body.data(), body.size());
        EXPECT_EQ(message.size(), 36u + 2u * static_cast<unsigned>(steps));
        Message(message, OTHER);
    }
    EXPECT_EQ(fx.game.remotePlay.queue.Size(), 1u);
    std::lock_guard<std::mutex> guard(fx.game.remotePlay.refusalLock);
    const std::vector<std::string>& refusals = fx.game.remotePlay.refusals;
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].find("longer"), std::string::npos) << refusals[0];
    EXPECT_EQ(refusals[0].find("shorter"), std::string::npos) << refusals[0];
}

// Each of these leaves the session and the game exactly as they were.
TEST_F(NetMessagesTest, RefusedMessagesChangeNothing)
{
    std::vector<uint8_t> map = Pattern(3000, 3);
    auto chunk = [&](auto change) {
        std::vector<uint8_t> bytes = BuildNetChunk(NM_MAP_DATA, map, 0);
        NetChunkHeader header;
        memcpy(&header, bytes.data(), sizeof header);
        change(header, bytes);
        memcpy(bytes.data(), &header, sizeof header);
        return bytes;
    };
    auto shortened = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    NetRandomBlockMessage block16{};
    block16.type = NM_RANDOM_TABLE;
    block16.block = 16;
    NetRandomBlockMessage block0{};
    block0.type = NM_RANDOM_TABLE;
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = FOURTH;
    list.entries[0] = {FOURTH, PS_SETUP_DONE, 0, {}};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t from;
        int32_t phase;
    } cases[] = {
        // shapes
        {"one byte", {1}, HOST, NSP_SETUP},
        {"a short chat head", {0, 0, 4, 0}, OTHER, NSP_SETUP},
        {"a short setup turn", {4, 0, 1}, HOST, NSP_SETUP},
        {"a short side settings", shortened(Bytes(Settings(1, 1)), 2733), OTHER, NSP_SETUP},
        {"a short random block", shortened(Bytes(block0), 1027), HOST, NSP_SETUP},
        {"short rules", shortened(Bytes(NetRulesMessage{NM_RULES, {}}), 53), HOST, NSP_SETUP},
        {"short victory conditions", shortened(Bytes(NetVictoryMessage{}), 41), HOST, NSP_SETUP},
        {"a short chunk header", shortened(BuildNetChunk(NM_MAP_DATA, map, 0), 15), HOST, NSP_SETUP},
        {"a chunk shorter than its data", shortened(BuildNetChunk(NM_MAP_DATA, map, 0), 1039), HOST, NSP_SETUP},
        {"a chunk stride of 1023", chunk([](NetChunkHeader& h, auto&) { h.stride = 1023; }), HOST, NSP_SETUP},
        {"a chunk length of 1025", chunk([](NetChunkHeader& h, auto& b) { h.length = 1025; b.push_back(0); }), HOST, NSP_SETUP},
        {"a chunk index at its count", chunk([](NetChunkHeader& h, auto&) { h.index = 3; }), HOST, NSP_SETUP},
        {"a chunk count of 0", chunk([](NetChunkHeader& h, auto&) { h.count = 0; }), HOST, NSP_SETUP},
        {"a total above count x 1024", chunk([](NetChunkHeader& h, auto&) { h.total = 3073; }), HOST, NSP_SETUP},
        {"a total a chunk short of its count", chunk([](NetChunkHeader& h, auto&) { h.total = 2048; }), HOST, NSP_SETUP},
        {"a setup turn for slot 8", Bytes(NetSetupTurnMessage{NM_SETUP_TURN, 8}), HOST, NSP_SETUP},
        {"side settings for slot 9", Bytes(Settings(9, 1)), HOST, NSP_SETUP},
        {"side settings for side 8", Bytes(Settings(NET_HOST_SLOT, 8)), HOST, NSP_SETUP},
        {"random block 16", Bytes(block16), HOST, NSP_SETUP},
        {"a side lost for side 8", Bytes(NetSideLostMessage{NM_SIDE_LOST, 0, 8}), HOST, NSP_STARTED},
        {"a phase report for side 8", Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 8, 0}), OTHER, NSP_STARTED},
        // host-only types from a participant that is not the host
        {"setup start from a client", Bytes(uint16_t{NM_SETUP_START}), OTHER, NSP_LOBBY},
        {"map data from a client", BuildNetChunk(NM_MAP_DATA, map, 0), OTHER, NSP_SETUP},
        {"save data from a client", BuildNetChunk(NM_SAVE_DATA, map, 0), OTHER, NSP_SETUP},
        {"a setup turn from a client", Bytes(NetSetupTurnMessage{NM_SETUP_TURN, 3}), OTHER, NSP_SETUP},
        {"a random block from a client", Bytes(block0), OTHER, NSP_DATA_READY},
        {"rules from a client", Bytes(NetRulesMessage{NM_RULES, {7}}), OTHER, NSP_DATA_READY},
        {"victory conditions from a client", Bytes(NetVictoryMessage{NM_VICTORY_CONDITIONS, {{1, 1, 1, 1, 1}}}), OTHER, NSP_DATA_READY},
        {"a kick from a client", Bytes(NetPlayerIdMessage{NM_KICK, FOURTH}), OTHER, NSP_SETUP},
        {"a side lost from a client", Bytes(NetSideLostMessage{NM_SIDE_LOST, 0, 0}), OTHER, NSP_STARTED},
        {"a replay start from a client", Bytes(NetPlayerIdMessage{NM_REPLAY_START, 3}), OTHER, NSP_STARTED},
        {"a player left from a client", Bytes(NetPlayerIdMessage{NM_PLAYER_LEFT, FOURTH}), OTHER, NSP_STARTED},
        {"all reached from a client", Bytes(uint16_t{NM_PHASE_ALL_REACHED}), OTHER, NSP_STARTED},
        {"a player list from a client", Bytes(list), FOURTH, NSP_SETUP},
        {"host-only from a stranger", Bytes(uint16_t{NM_SETUP_START}), 999, NSP_LOBBY},
        // forged host changes
        {"a host change while the host's line holds", Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, OTHER}), OTHER, NSP_STARTED},
        {"a host change in another's name", Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, OTHER}), FOURTH, NSP_STARTED},
        // setup-turn senders
        {"side settings out of the sender's turn", Bytes(Settings(3, 1)), FOURTH, NSP_DATA_READY},
        {"side settings for another's slot", Bytes(Settings(3, 1)), OTHER, NSP_DATA_READY},
        {"side settings for slot 8 from a client", Bytes(Settings(NET_HOST_SLOT, 1)), OTHER, NSP_DATA_READY},
        {"a weapon package out of the sender's turn", BuildNetChunk(NM_WEAPON_PACKAGE, map, 0), FOURTH, NSP_DATA_READY},
        {"a ready entry in another's name", Bytes(NetPlayerEntryMessage{NM_PLAYER_ENTRY, OTHER, {}}), FOURTH, NSP_LOBBY},
        {"a chunk ack from a stranger", Bytes(uint16_t{NM_CHUNK_ACK}), 999, NSP_DATA_READY},
    };
    // OTHER is in its setup turn for the side-settings cases; FOURTH is not.
    table.GetEntry(1).state = PS_SETTING_UP;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.phase = c.phase;
        std::string before = State();
        Message(c.bytes, c.from);
        EXPECT_EQ(State(), before);
    }
}

// A new host is taken only after the old host's line was lost, only in a running game and only from
// the lowest id left.
TEST_F(NetMessagesTest, AHostChangeFollowsTheLostHostAndTheLowestId)
{
    table.phase = NSP_STARTED;
    ParticipantRecord& host = table.GetEntry(0);
    host.slotIndex = -1;
    host.lineState = PL_LOST;
    Message(Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, FOURTH}), FOURTH);
    EXPECT_EQ(table.hostPlayerId, HOST);
    table.phase = NSP_DATA_READY;
    Message(Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, OTHER}), OTHER);
    EXPECT_EQ(table.hostPlayerId, HOST);
    table.phase = NSP_STARTED;
    Message(Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, OTHER}), OTHER);
    EXPECT_EQ(table.hostPlayerId, OTHER);
    // From then on the host's messages come from the new host alone.
    Message(Bytes(NetPlayerIdMessage{NM_REPLAY_START, 4}), HOST);
    EXPECT_EQ(fx.game.remotePlay.mailHistoryReplay, 0);
    Message(Bytes(NetPlayerIdMessage{NM_REPLAY_START, 4}), OTHER);
    EXPECT_EQ(fx.game.remotePlay.mailHistoryReplay, 1);
}

// Before the newcomer knows its host it takes the list only from a peer that names itself the host
// (the transport of this test cannot name the joined peer).
TEST_F(NetMessagesTest, ANewcomerTakesTheListFromTheHostItNames)
{
    table.Reset();
    table.sessionActive = 1;
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = HOST;
    list.joinedId = CLIENT;
    list.entries[0] = {HOST, PS_WAITING, 8, {'h'}};
    list.entries[1] = {CLIENT, PS_WAITING, 8, {'m', 'e'}};
    Message(Bytes(list), OTHER);
    EXPECT_EQ(table.CountParticipants(), 0);
    Message(Bytes(list), HOST);
    EXPECT_EQ(table.CountParticipants(), 2);
    EXPECT_EQ(table.hostPlayerId, HOST);
    NetPlayerListMessage forged = list;
    forged.hostId = OTHER;
    Message(Bytes(forged), OTHER);
    EXPECT_EQ(table.hostPlayerId, HOST);
}

// When the transport names the peer this machine joined, only that peer's list and refusals count,
// whatever a list claims.
TEST_F(NetMessagesTest, ANewcomerHearsOnlyThePeerItJoined)
{
    table.Reset();
    table.ownPlayerId = CLIENT;
    NetPlayerListMessage list{};
    list.type = NM_PLAYER_LIST;
    list.hostId = OTHER;
    std::vector<uint8_t> claim = Bytes(list);
    std::vector<uint8_t> refusal = Bytes(uint16_t{NM_JOIN_REFUSED});
    std::vector<uint8_t> reject = Bytes(uint16_t{NM_VERSION_REJECT});
    for (const std::vector<uint8_t>* message : {&claim, &refusal, &reject}) {
        EXPECT_NE(CheckNetMessageSender(message->data(), message->size(), OTHER, table, HOST), nullptr);
        EXPECT_NE(CheckNetMessageSender(message->data(), message->size(), CLIENT, table, CLIENT), nullptr);
        EXPECT_EQ(CheckNetMessageSender(message->data(), message->size(), HOST, table, HOST), nullptr);
    }
}

TEST_F(NetMessagesTest, SetupMessagesFromTheirSendersAreTaken)
{
    Message(Bytes(uint16_t{NM_SETUP_START}), HOST);
    EXPECT_EQ(table.phase, NSP_SETUP);
    table.phase = NSP_DATA_READY;
    Message(Bytes(NetSetupTurnMessage{NM_SETUP_TURN, 1}), HOST);
    EXPECT_EQ(table.GetEntry(1).state, PS_SETTING_UP);
    uint32_t changes = thread.GetSetupChanges();
    EXPECT_GT(changes, 0u);

    RuleSetRecord rules{};
    rules.presetNumber = 200;
    rules.options[3] = 1;
    Message(Bytes(NetRulesMessage{NM_RULES, rules}), HOST);
    EXPECT_EQ(memcmp(&fx.game.rules, &rules, sizeof rules), 0);
    NetVictoryMessage victory{};
    victory.type = NM_VICTORY_CONDITIONS;
    victory.entries[2] = {3, 4, 50, 1, 2};
    Message(Bytes(victory), HOST);
    int percent = fx.game.countryTables.countries[2].victory.transportPercent;
    EXPECT_EQ(percent, 50);

    // The participant in its turn sends its side: anthem 49 stays, 50 becomes 0, and a client's -1 and
    // 255 leave the turn limit and the building income alone; an unended name is ended in its field.
    uint16_t turnLimit = fx.game.map.header.turnLimit;
    uint8_t income = fx.game.map.header.buildingIncome;
    SideSettingsMessage settings = Settings(1, 4);
    settings.country.anthem = 49;
    memset(settings.country.name, 'N', sizeof settings.country.name);
    memset(settings.production.name, 'P', sizeof settings.production.name);
    settings.allianceMasks[4] = 0x30;
    settings.pactMasks[0] = 0x10;
    settings.controlChoices[4] = 1;
    Message(Bytes(settings), OTHER);
    const CountryRecord& country = fx.game.countryTables.countries[4];
    EXPECT_EQ(+country.anthem, 49);
    EXPECT_EQ(std::string(country.name), std::string(41, 'N'));
    EXPECT_EQ(std::string(fx.game.countryTables.productionTypes[4].name), std::string(33, 'P'));
    EXPECT_EQ(+country.allianceMask, 0x30);
    EXPECT_EQ(+fx.game.countryTables.countries[0].pactMask, 0x10);
    EXPECT_EQ(table.GetEntry(1).state, PS_SETUP_DONE);
    EXPECT_EQ(+table.GetEntry(1).side, 4);
    EXPECT_EQ(fx.game.map.header.turnLimit, turnLimit);
    EXPECT_EQ(fx.game.map.header.buildingIncome, income);
    uint8_t choices[COUNTRY_COUNT];
    thread.GetControlChoices(choices);
    EXPECT_EQ(choices[4], 1);
    // The same side again from a participant in its turn: another plays it now.
    table.GetEntry(3).state = PS_SETTING_UP;
    std::string before = State();
    Message(Bytes(Settings(3, 4)), FOURTH);
    EXPECT_EQ(State(), before);
    // The host's own settings carry the turn limit and the income; a side nobody plays comes as slot 8.
    table.GetEntry(0).state = PS_SETTING_UP;
    SideSettingsMessage hosts = Settings(0, 0);
    hosts.turnLimit = 30;
    hosts.buildingIncome = 1;
    Message(Bytes(hosts), HOST);
    EXPECT_EQ(fx.game.map.header.turnLimit, 30);
    EXPECT_EQ(fx.game.map.header.buildingIncome, 1);
    SideSettingsMessage computer = Settings(NET_HOST_SLOT, 6);
    computer.country.anthem = 50;
    Message(Bytes(computer), HOST);
    EXPECT_EQ(+fx.game.countryTables.countries[6].anthem, 0);
    EXPECT_EQ(std::string(fx.game.countryTables.countries[6].name), "Country");
}

// Blocks 0..14 change nothing visible; block 15 loads the pool only when every block came.
TEST_F(NetMessagesTest, TheRandomTableIsTakenWhole)
{
    table.phase = NSP_DATA_READY;
    std::vector<uint8_t> pool = Pattern(RandomPool::POOL_BYTES, 11);
    auto send = [&](int block) {
        NetRandomBlockMessage message{};
        message.type = NM_RANDOM_TABLE;
        message.block = static_cast<uint16_t>(block);
        memcpy(message.bytes, pool.data() + block * 1024, 1024);
        Message(Bytes(message), HOST);
    };
    std::vector<uint8_t> before(fx.game.randomPool.GetBytes(), fx.game.randomPool.GetBytes() + RandomPool::POOL_BYTES);
    for (int block = 0; block < 15; ++block)
        if (block != 9)
            send(block);
    send(15);   // block 9 is missing
    EXPECT_EQ(std::vector<uint8_t>(fx.game.randomPool.GetBytes(), fx.game.randomPool.GetBytes() + RandomPool::POOL_BYTES), before);
    EXPECT_EQ(table.phase, NSP_DATA_READY);
    for (int block = 0; block < 15; ++block)
        send(block);
    EXPECT_EQ(table.phase, NSP_DATA_READY);
    send(15);
    EXPECT_EQ(std::vector<uint8_t>(fx.game.randomPool.GetBytes(), fx.game.randomPool.GetBytes() + RandomPool::POOL_BYTES), pool);
    EXPECT_EQ(table.phase, NSP_STARTED);
}

// Files of 0, 1024, 2048 and 2049 bytes and a large map go through whole; chunk 0 again restarts;
// a chunk out of its place is dropped.
TEST(NetChunkAssemblerTest, FilesAreReassembledWhole)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{1024}, size_t{2048}, size_t{2049}, size_t{700001}}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> file = Pattern(size, static_cast<uint32_t>(size));
        uint32_t chunks = NetChunkCount(size);
        EXPECT_EQ(chunks, (size + 1023) / 1024);
        NetChunkAssembler assembler;
        NetChunkAssembler::Result last = NetChunkAssembler::DROPPED;
        for (uint32_t index = 0; index < chunks; ++index) {
            std::vector<uint8_t> message = BuildNetChunk(NM_MAP_DATA, file, index);
            ASSERT_EQ(CheckNetMessageShape(message.data(), message.size()), nullptr);
            EXPECT_EQ(message.size(), 18 + std::min<size_t>(1024, size - index * 1024));
            NetChunkHeader header;
            memcpy(&header, message.data(), sizeof header);
            last = assembler.Take(header, message.data() + sizeof header);
            EXPECT_EQ(last, index + 1 == chunks ? NetChunkAssembler::COMPLETE : NetChunkAssembler::TAKEN);
        }
        if (chunks)
            EXPECT_EQ(assembler.TakeFile(), file);
    }

    std::vector<uint8_t> first = Pattern(3000, 1);
    std::vector<uint8_t> second = Pattern(2500, 2);
    auto take = [](NetChunkAssembler& assembler, const std::vector<uint8_t>& message) {
        NetChunkHeader header;
        memcpy(&header, message.data(), sizeof header);
        return assembler.Take(header, message.data() + sizeof header);
    };
    NetChunkAssembler assembler;
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, first, 0)), NetChunkAssembler::TAKEN);
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, first, 1)), NetChunkAssembler::TAKEN);
    // Chunk 0 of another file: the first is forgotten.
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, second, 0)), NetChunkAssembler::TAKEN);
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, first, 2)), NetChunkAssembler::DROPPED);   // another total
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_SAVE_DATA, second, 1)), NetChunkAssembler::DROPPED);  // another type
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, second, 2)), NetChunkAssembler::DROPPED);   // chunk 1 skipped
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, second, 1)), NetChunkAssembler::TAKEN);
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, second, 1)), NetChunkAssembler::DROPPED);   // twice
    EXPECT_EQ(take(assembler, BuildNetChunk(NM_MAP_DATA, second, 2)), NetChunkAssembler::COMPLETE);
    EXPECT_EQ(assembler.TakeFile(), second);
    NetChunkAssembler fresh;
    EXPECT_EQ(take(fresh, BuildNetChunk(NM_MAP_DATA, second, 1)), NetChunkAssembler::DROPPED);   // no chunk 0
}

// A map that does not load leaves the client where it was; every chunk is still acknowledged (the
// acknowledgement needs a session, which this test has not).
TEST_F(NetMessagesTest, AMapThatDoesNotLoadLeavesTheFlags)
{
    MessageBoxScript::Begin(IDOK);
    std::vector<uint8_t> garbage = Pattern(1500, 5);
    Message(BuildNetChunk(NM_MAP_DATA, garbage, 0), HOST);
    EXPECT_EQ(table.phase, NSP_RECEIVING);
    Message(BuildNetChunk(NM_MAP_DATA, garbage, 1), HOST);
    EXPECT_EQ(table.dataReady, 0);
    EXPECT_EQ(table.phase, NSP_RECEIVING);
    // A running game is never replaced by map data.
    table.phase = NSP_STARTED;
    Message(BuildNetChunk(NM_MAP_DATA, garbage, 0), HOST);
    EXPECT_EQ(table.phase, NSP_STARTED);
    MessageBoxScript::End();
}

// Random damage to valid messages of every type, from the host and from a client: the checks hold and
// nothing reads outside its buffer (the hardened build traps on that).
TEST_F(NetMessagesTest, FuzzedMessagesAreTakenOrRefusedCleanly)
{
    std::vector<std::vector<uint8_t>> seeds = {
        BuildNetChat(0xFF, "hello"),
        Bytes(uint16_t{NM_SETUP_START}),
        BuildNetChunk(NM_MAP_DATA, Pattern(2049, 1), 0),
        BuildNetChunk(NM_SAVE_DATA, Pattern(1000, 1), 0),
        Bytes(NetSetupTurnMessage{NM_SETUP_TURN, 1}),
        Bytes(Settings(1, 1)),
        Bytes(NetRandomBlockMessage{NM_RANDOM_TABLE, 15, {}}),
        BuildNetChunk(NM_WEAPON_PACKAGE, Pattern(1500, 1), 0),
        Bytes(NetRulesMessage{NM_RULES, {}}),
        Bytes(NetVictoryMessage{NM_VICTORY_CONDITIONS, {}}),
        Bytes(NetPlayerEntryMessage{NM_PLAYER_ENTRY, OTHER, {}}),
        Bytes(NetPlayerListMessage{NM_PLAYER_LIST, HOST, OTHER, {}}),
        Bytes(NetPlayerIdMessage{NM_HOST_CHANGE, OTHER}),
        Bytes(NetSideLostMessage{NM_SIDE_LOST, OTHER, 1}),
        Bytes(NetAllianceAnswerMessage{NM_ALLIANCE_ANSWER, {}, 1}),
        Bytes(NetPlayerIdMessage{NM_KICK, FOURTH}),
        Bytes(NetPhaseReachedMessage{NM_PHASE_REACHED, 1, 0}),
        Bytes(NetPlayerIdMessage{NM_REPLAY_START, 2}),
        Bytes(NetPlayerIdMessage{NM_PLAYER_LEFT, FOURTH}),
    };
    std::mt19937 random(20261219);
    table.GetEntry(1).state = PS_SETTING_UP;
    MessageBoxScript::Begin(IDOK);   // the loads of damaged maps and saves say why
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change) {
            switch (random() % 4) {
            case 0:
                bytes.resize(random() % (bytes.size() + 1));
                break;
            case 1:
                bytes.push_back(static_cast<uint8_t>(random()));
                break;
            default:
                if (!bytes.empty())
                    bytes[random() % std::min<size_t>(bytes.size(), random() % 2 ? 20 : bytes.size())] =
                        static_cast<uint8_t>(random());
            }
        }
        table.phase = static_cast<int32_t>(random() % 2 ? NSP_SETUP : NSP_DATA_READY);
        Message(bytes, random() % 2 ? HOST : OTHER);
        if (HasFatalFailure())
            FAIL() << "round " << round;
    }
    MessageBoxScript::End();
    // The table's invariants held through it all.
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        const ParticipantRecord& record = table.GetEntry(slot);
        EXPECT_TRUE(record.slotIndex == -1 || record.slotIndex == slot);
        EXPECT_LE(record.side, NO_PARTICIPANT_SIDE);
        EXPECT_LE(record.state, PS_SETUP_DONE);
    }
}
