// Remote play in the game object: alliances, the check of received and mailed actions, the network
// queue and its replay, publication, and two games kept in step by the mail log and by the network path.
#include "command_path.h"
#include "action_check.h"
#include "command_availability.h"
#include "error.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "file.h"
#include "fixture_game.h"
#include "game_compare.h"
#include "mail_action_log.h"
#include "memory_file.h"
#include "message_box.h"
#include "rule_option.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t HOST_ID = 1001;
constexpr int32_t PEER_ID = 2002;     // plays country 1
constexpr int32_t STRANGER_ID = 3003; // no participant

// The receiver starts from the sender's pool bytes, as the network's random table and the mail
// match's game file make it.
void SharePool(const VRHCGame& sender, VRHCGame& receiver)
{
    receiver.randomPool.CopyFrom(sender.randomPool.GetBytes());
}

// A game of the fixture in a network session: this machine plays country own, the host plays 0 and
// the peer plays 1.
void JoinSession(VRHCGame& game, int32_t ownId, bool host)
{
    NetParticipantTable& table = game.GetNetParticipants();
    table.Reset();
    table.sessionActive = 1;
    table.isHost = host ? 1 : 0;
    table.hostPlayerId = HOST_ID;
    table.ownPlayerId = ownId;
    table.AddParticipant({-1, HOST_ID, PS_SETUP_DONE, 0, PL_CONNECTED});
    table.AddParticipant({-1, PEER_ID, PS_SETUP_DONE, 1, PL_CONNECTED});
    game.turn.gameRunning = 1;
}

std::vector<uint8_t> Body(const MailActionRecord& action, std::vector<PathPair> path = {}, int32_t startCell = 0)
{
    RemoteActionHead head{};
    head.action = action;
    head.action.pathPairs = static_cast<uint8_t>(path.size());
    head.commandStartCell = startCell;
    std::vector<uint8_t> body(sizeof head + 2 * path.size() + 2);
    memcpy(body.data(), &head, sizeof head);
    if (!path.empty())
        memcpy(body.data() + sizeof head, path.data(), 2 * path.size());
    return body;
}

MailActionRecord Record(uint8_t code, uint16_t subject = 0, uint8_t small0 = 0, uint8_t small1 = 0, int32_t value0 = 0,
                        int32_t value1 = 0)
{
    MailActionRecord record{};
    record.code = code;
    record.subject = subject;
    record.small0 = small0;
    record.small1 = small1;
    record.value0 = value0;
    record.value1 = value1;
    return record;
}

class RemotePlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.game.services.mainWindow = &mainWindow;
        fx.game.services.network = &network;
        fx.game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        MessageBoxScript::Begin(IDYES);
    }
    void TearDown() override { MessageBoxScript::End(); }

    VRHCGame& game() { return fx.game; }

    FixtureGame fx;
    FakeMainWindow mainWindow;
    FakeNetworkLink network;
};

TEST_F(RemotePlayTest, ConcludingAnAllianceThatWouldTakeInEveryoneLeavesTheThirdOut)
{
    // A (1) concludes with B (2); A is allied with C (0) and B is alone: all three together would leave
    // nobody outside, so B's side takes A and C loses both.
    game().countryTables.countries[0].allianceMask = 1 << 0 | 1 << 1;
    game().countryTables.countries[1].allianceMask = 1 << 0 | 1 << 1;
    game().countryTables.countries[2].allianceMask = 1 << 2;
    game().ChangeAlliance(true, 1, 2, true, false);
    EXPECT_EQ(game().countryTables.countries[1].allianceMask, 1 << 1 | 1 << 2);
    EXPECT_EQ(game().countryTables.countries[2].allianceMask, 1 << 1 | 1 << 2);
    EXPECT_EQ(game().countryTables.countries[0].allianceMask, 1 << 0);

    // With a fourth living country outside, the sides join whole.
    game().countryTables.countries[3].control = CC_COMPUTER;
    game().countryTables.countries[3].status = CS_ALIVE;
    game().countryTables.countries[3].allianceMask = 1 << 3;
    game().ChangeAlliance(true, 0, 1, true, false);
    for (int country : {0, 1, 2})
        EXPECT_EQ(game().countryTables.countries[country].allianceMask, 0b0111) << country;
    EXPECT_EQ(game().countryTables.countries[3].allianceMask, 1 << 3);
}

TEST_F(RemotePlayTest, BreakingLeavesEveryAllianceAndExpelsGarrisons)
{
    // Country 2's infantry garrisons country 0's city; 0 breaks with 2.
    BuildingRecord& city = game().map.buildings[FB_CITY];
    ASSERT_TRUE(city.AddToGarrison(FX_ALLY_INFANTRY.country, FX_ALLY_INFANTRY.slot));
    game().countryTables.countries[1].allianceMask = 1 << 0 | 1 << 1;
    game().countryTables.countries[0].allianceMask = 1 << 0 | 1 << 1 | 1 << 2;
    game().countryTables.countries[2].allianceMask = 1 << 0 | 1 << 2;

    game().ChangeAlliance(false, 0, 2, true, false);
    EXPECT_EQ(game().countryTables.countries[0].allianceMask, 1 << 0);
    EXPECT_EQ(game().countryTables.countries[1].allianceMask, 1 << 1);
    EXPECT_EQ(game().countryTables.countries[2].allianceMask, 1 << 2);
    EXPECT_EQ(city.CountGarrison(), 0);
    EXPECT_FALSE(fx.Troop(FX_ALLY_INFANTRY).IsUsed());
    EXPECT_TRUE(fx.Troop(FX_INFANTRY).IsUsed());

    // A refused proposal or a report-only change touches no mask.
    game().ChangeAlliance(true, 0, 1, false, false);
    game().ChangeAlliance(true, 0, 1, true, true);
    EXPECT_EQ(game().countryTables.countries[0].allianceMask, 1 << 0);
    // Countries outside 0..7 come only from damaged records.
    game().ChangeAlliance(true, 0, 8, true, false);
    game().ChangeAlliance(true, -1, 0, true, false);
    EXPECT_EQ(game().countryTables.countries[0].allianceMask, 1 << 0);
}

TEST_F(RemotePlayTest, MailReportsNameTheCountriesAndOthersOnlyUnderOpenInformation)
{
    game().turn.gameRunning = 1;
    game().remotePlay.mailGame = 1;
    game().turn.state.localMailCountry = 0;
    game().turn.state.turn = 4;
    game().ChangeAlliance(false, 1, 2, true, false);    // neither is the local country, rule 32 off
    game().ChangeAlliance(true, 0, 1, false, false);    // the local country's proposal was refused
    fx.SetRule(RO_OPEN_INFORMATION, 1);
    game().ChangeAlliance(true, 1, 2, true, false);
    game().ChangeAlliance(false, 2, 0, true, false);
    std::vector<std::string> shown;
    for (const std::string& call : mainWindow.Calls())
        if (call.rfind("ShowCaptionedMessage", 0) == 0)
            shown.push_back(call);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "ShowCaptionedMessage(<赤軍>陣営への同盟締結の申し込みは拒否されました。,報告,0)");
    EXPECT_EQ(shown[1], "ShowCaptionedMessage(<赤軍>陣営と<緑軍>陣営の同盟が締結されました。,報告,0)");
    EXPECT_EQ(shown[2], "ShowCaptionedMessage(<緑軍>陣営との同盟が破棄されました。,報告,0)");
    EXPECT_EQ(game().turn.state.lastAllianceChange[1], 4);
    EXPECT_EQ(game().turn.state.lastAllianceChange[2], 4);
}

TEST_F(RemotePlayTest, MalformedTruncatedAndForgedActionsAreRefused)
{
    JoinSession(game(), HOST_ID, true);
    const std::string before = SavedBytes(game());
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int32_t sender;
        bool queued;
    };
    std::vector<uint8_t> truncated = Body(Record(0, 1, 3, 3), {{3, 3}, {4, 3}});
    truncated.resize(sizeof(RemoteActionHead) + 3);
    std::vector<uint8_t> badStart = Body(Record(0, 1, 3, 3), {}, RandomPool::CELL_COUNT);
    const Case cases[] = {
        {"a move", Body(Record(0, 1, 3, 3), {{3, 3}, {4, 3}}), PEER_ID, true},
        {"shorter than the head", std::vector<uint8_t>(31), PEER_ID, false},
        {"path past the message", truncated, PEER_ID, false},
        {"unknown sender", Body(Record(0, 1, 3, 3)), STRANGER_ID, false},
        {"unknown code", Body(Record(38)), PEER_ID, false},
        {"slot 999", Body(Record(30, 999)), PEER_ID, true},
        {"slot 1000", Body(Record(30, 1000)), PEER_ID, false},
        {"command hex off the map", Body(Record(0, 1, FIXTURE_WIDTH, 0)), PEER_ID, false},
        {"path hex off the map", Body(Record(0, 1, 3, 3), {{3, FIXTURE_HEIGHT}}), PEER_ID, false},
        {"command start cell 4096", badStart, PEER_ID, false},
        {"weapon in the catalogue", Body(Record(25, FW_TANK, 3, 3, 10, 50)), PEER_ID, true},
        {"weapon not in the catalogue", Body(Record(25, 4999, 3, 3, 10, 50)), PEER_ID, false},
        {"pack 3", Body(Record(25, FW_TANK, 3, 3, 3 << 16 | 10, 50)), PEER_ID, true},
        {"pack 4", Body(Record(25, FW_TANK, 3, 3, 4 << 16 | 10, 50)), PEER_ID, false},
        {"no members", Body(Record(25, FW_TANK, 3, 3, 0, 50)), PEER_ID, false},
        {"new slot 1000", Body(Record(25, FW_TANK, 3, 3, 10, 1000)), PEER_ID, false},
        {"country 7", Body(Record(35, 0, 1, 7, 1, 1)), PEER_ID, true},
        {"country 8", Body(Record(35, 0, 1, 8, 1, 1)), PEER_ID, false},
        {"last building", Body(Record(37, FB_NEUTRAL_CITY, 3, 3)), PEER_ID, true},
        {"building past the last", Body(Record(37, FB_NEUTRAL_CITY + 1, 3, 3)), PEER_ID, false},
        {"proposal as itself", Body(Record(34, 0, 0, 0, PEER_ID)), PEER_ID, true},
        {"proposal in the host's name", Body(Record(34, 0, 0, 0, HOST_ID)), PEER_ID, false},
        {"path on a phase end", Body(Record(24), {{1, 1}}), PEER_ID, false},
        {"play order of every country", Body(Record(36, 0x0001, 2, 3, 0x0504, 0x0706)), PEER_ID, true},
        {"play order with a country twice", Body(Record(36, 0x0000, 2, 3, 0x0504, 0x0706)), PEER_ID, false},
        {"play order with country 8", Body(Record(36, 0x0001, 2, 3, 0x0504, 0x0806)), PEER_ID, false},
    };
    size_t queued = 0;
    for (const Case& c : cases) {
        size_t refusals = game().remotePlay.refusals.size();
        EXPECT_EQ(game().QueueRemoteAction(c.body.data(), c.body.size(), c.sender), c.queued) << c.what;
        queued += c.queued ? 1 : 0;
        EXPECT_EQ(game().remotePlay.queue.Size(), queued) << c.what;
        EXPECT_EQ(game().remotePlay.refusals.size(), refusals + (c.queued ? 0 : 1)) << c.what;
    }
    EXPECT_EQ(SavedBytes(game()), before);

    // A peer sending nothing but refused records leaves a bounded trace of them.
    std::vector<uint8_t> bad = Body(Record(38));
    uint32_t counted = game().remotePlay.refusalCount;
    for (int i = 0; i < 150; ++i)
        game().QueueRemoteAction(bad.data(), bad.size(), PEER_ID);
    EXPECT_EQ(game().remotePlay.refusalCount, counted + 150);
    EXPECT_EQ(game().remotePlay.refusals.size(), RemotePlayBlock::MAX_REFUSALS_KEPT);
}

TEST_F(RemotePlayTest, AReplayTakesActionsInOrderFromThePlayerOfTheCountryOnly)
{
    JoinSession(game(), HOST_ID, true);
    game().turn.state.currentCountry = 1;
    game().turn.state.phase = FASE_ACTION;
    game().countryTables.countries[1].control = CC_PERSON;
    auto queue = [&](const MailActionRecord& record, int32_t sender) {
        std::vector<uint8_t> body = Body(record);
        ASSERT_TRUE(game().QueueRemoteAction(body.data(), body.size(), sender));
    };
    // Country 1 joins country 0's side and then breaks; the host may not speak for country 1 (except
    // to end its phase); the phase end stops the replay and what follows waits for the next phase.
    queue(Record(35, 0, 1, 2, 1, 1), HOST_ID);   // host speaks for countries 1 and 2: refused
    queue(Record(35, 0, 1, 0, 1, 1), PEER_ID);
    MailActionRecord end = Record(24);
    end.randomCell = 77;
    end.randomOrderRow = 3;
    queue(end, HOST_ID);
    queue(Record(35, 0, 1, 0, 0, 1), PEER_ID);

    EXPECT_EQ(game().ApplyRemoteActions(false), 0);
    EXPECT_EQ(game().countryTables.countries[1].allianceMask, 0b011);
    EXPECT_EQ(game().randomPool.GetCell(), 77);
    EXPECT_EQ(game().randomPool.GetOrderRow(), 3);
    ASSERT_EQ(game().remotePlay.refusals.size(), 1u);
    EXPECT_EQ(game().remotePlay.queue.Cursor(), 3);

    // The host ends the phase of a country the computer took over, after the waiting break.
    game().countryTables.countries[1].control = CC_COMPUTER;
    EXPECT_EQ(game().ApplyRemoteActions(false), 0);
    EXPECT_EQ(game().countryTables.countries[1].allianceMask, 1 << 1);
    ASSERT_EQ(network.actions.size(), 1u);
    EXPECT_EQ(network.actions[0][0], MA_PHASE_END);
    // A game that is no longer running stops the replay.
    game().turn.gameRunning = 0;
    EXPECT_EQ(game().ApplyRemoteActions(false), 1);
}

TEST_F(RemotePlayTest, TheHostActsForTheComputerCountriesAndEachPlayerForItsOwn)
{
    JoinSession(game(), PEER_ID, false);
    game().countryTables.countries[1].control = CC_PERSON;
    game().countryTables.countries[2].control = CC_COMPUTER;
    game().countryTables.countries[3].control = CC_PERSON;   // nobody in the session plays it: the host's computer does
    struct Case {
        int32_t sender;
        int country;
        uint8_t code;
        bool allowed;
    } cases[] = {
        {HOST_ID, 0, CMD_MOVE, true},       // the host's own country
        {HOST_ID, 2, CMD_MOVE, true},       // a computer country
        {HOST_ID, 3, MA_PRODUCE, true},     // a country without a player
        {HOST_ID, 1, CMD_MOVE, false},      // the peer's country
        {HOST_ID, 1, MA_PHASE_END, true},   // but the host may end its phase
        {PEER_ID, 1, CMD_MOVE, true},
        {PEER_ID, 2, CMD_MOVE, false},      // a player never acts for the computer
        {PEER_ID, 0, MA_PHASE_END, false},
        {STRANGER_ID, 2, CMD_MOVE, false},
    };
    for (const Case& c : cases) {
        RemoteAction action;
        action.senderId = c.sender;
        action.head.action.code = c.code;
        EXPECT_EQ(MaySenderActFor(game(), action, c.country), c.allowed) << c.sender << " " << c.country;
    }
}

// Produces a tank of five with its second pack at (1, 1), as the production dialog does, and publishes it.
void ProduceTank(VRHCGame& game)
{
    int slot = game.CreateTroop(1, 1, game.turn.state.currentCountry, FW_TANK, 5, 0, -1);
    ASSERT_GE(slot, 0);
    game.GetTroop(game.turn.state.currentCountry, slot)->SelectArmamentPack(1);
    game.PublishProduceTroop(FW_TANK, 1, 1, 1, slot, 5);
}

// Plays a short round on the sender: an alliance answer, a troop's new name, the next round's order
// and the end of the action phase, each published as the Parts say.
void PlayRound(FixtureGame& sender)
{
    VRHCGame& game = sender.game;
    game.LogAllianceAnswer(1, 0, 1, 1);
    game.ChangeAlliance(true, 0, 1, true, false);
    strcpy(sender.Troop(FX_TANK).name, "第七戦車隊");
    game.LogTroopNameForMail(FX_TANK.slot);
    const uint8_t order[8] = {2, 1, 3, 0, 4, 5, 6, 7};
    memcpy(game.turn.state.nextOrder, order, sizeof order);
    game.PublishAction({}, 0x0102, MA_TURN_ORDER, 3, 0, 0x0504, 0x0706);
    CommandRequest move;   // through the command path, which logs it
    move.country = FX_TANK.country;
    move.slot = FX_TANK.slot;
    move.code = CMD_MOVE;
    move.target = {4, 4};
    move.path = {{4, 4}};
    ASSERT_EQ(game.RunCommand(move), nullptr);
    game.GetRandom(0, 100);
    game.GetRandom(0, 100);
    game.PublishActionPhaseEnd();
    ProduceTank(game);
    game.PublishProductionPhaseEnd();
}

TEST_F(RemotePlayTest, AMailRoundReplayedOnAnotherMachineGivesTheSameGame)
{
    FixtureGame receiver;
    FakeMainWindow receiverWindow;
    receiver.game.services.mainWindow = &receiverWindow;
    receiver.game.mailActionLog = std::make_unique<VRHCMailActionLog>();
    game().turn.gameRunning = 1;
    game().remotePlay.mailGame = 1;
    receiver.game.turn.gameRunning = 1;
    receiver.game.remotePlay.mailGame = 1;
    receiver.game.turn.state.localMailCountry = 1;
    SharePool(game(), receiver.game);
    game().randomPool.SetPosition(0, 0, 0);
    receiver.game.randomPool.SetPosition(0, 500, 7);
    EXPECT_NE(FirstDifference(game(), receiver.game), -1) << "the pool positions start apart";

    PlayRound(fx);
    TempDir dir;
    {
        qfCFile file(dir.File("turn.bin").c_str(), FM_CREATE);
        game().mailActionLog->Write(file);
        game().mailActionLog->WritePending(file);
    }
    std::string bytes = dir.Read("turn.bin");
    VRHCMemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    receiver.game.mailActionLog->Read(file);
    receiver.game.mailActionLog->ReadPending(file);
    ASSERT_TRUE(receiver.game.mailActionLog->SetReadSlot(0));

    receiver.game.ReplayMailFill();
    receiver.game.ReplayMailActions();
    receiver.game.ReplayMailProduction();
    EXPECT_TRUE(receiver.game.remotePlay.refusals.empty());
    EXPECT_EQ(FirstDifference(game(), receiver.game), -1);
    // The answer also waits for the proposing country's turn; applied there, it changes nothing more.
    receiver.game.ApplyPendingDiplomacy(0);
    EXPECT_TRUE(receiver.game.mailActionLog->GetPendingAnswers().empty());
    EXPECT_EQ(FirstDifference(game(), receiver.game), -1);
}

TEST_F(RemotePlayTest, ANetworkRoundReplayedOnThePeerGivesTheSameGame)
{
    FixtureGame receiver;
    FakeMainWindow receiverWindow;
    receiver.game.services.mainWindow = &receiverWindow;
    JoinSession(game(), HOST_ID, true);
    JoinSession(receiver.game, PEER_ID, false);
    SharePool(game(), receiver.game);
    receiver.game.randomPool.SetPosition(0, 900, 2);

    // The host (country 0) concludes with country 1, moves a troop through the command path (which
    // publishes it), draws and ends its phase.
    game().services.network->SendAction(BuildNetAction(game(), {}, 0, MA_ALLIANCE_CHANGE, 0, 1, 1, 1));
    game().ChangeAlliance(true, 0, 1, true, false);
    game().command.startCell = 40;
    game().command.startOrderRow = 1;
    game().randomPool.SetPosition(0, 40, 1);
    CommandRequest move;
    move.country = FX_TANK.country;
    move.slot = FX_TANK.slot;
    move.code = CMD_MOVE;
    move.target = {4, 4};
    move.path = {{4, 4}};
    ASSERT_EQ(game().RunCommand(move), nullptr);
    game().GetRandom(0, 10);
    game().PublishActionPhaseEnd();
    ProduceTank(game());
    game().PublishProductionPhaseEnd();
    ASSERT_EQ(network.actions.size(), 5u);
    EXPECT_EQ(network.actions[1].size(), 34u + 2);   // the message after its type: one path pair

    for (const std::vector<uint8_t>& body : network.actions)
        ASSERT_TRUE(receiver.game.QueueRemoteAction(body.data(), body.size(), HOST_ID));
    receiver.game.turn.state.currentCountry = 0;
    EXPECT_EQ(receiver.game.ApplyRemoteActions(false), 0);   // the action phase
    EXPECT_EQ(receiver.game.ApplyRemoteActions(false), 0);   // the production phase
    EXPECT_TRUE(receiver.game.remotePlay.refusals.empty());
    EXPECT_EQ(FirstDifference(game(), receiver.game), -1);
}

TEST_F(RemotePlayTest, OnlyTheCurrentPhaseSynchronisationMarksACountry)
{
    game().BeginPhaseSync(7);
    struct Case {
        int country;
        int syncId;
        uint8_t maskAfter;
    } cases[] = {{2, 7, 0x04}, {3, 6, 0x04}, {7, 7, 0x84}, {8, 7, 0x84}, {-1, 7, 0x84}};
    for (const Case& c : cases) {
        game().MarkPhaseReached(c.country, c.syncId);
        EXPECT_EQ(game().remotePlay.phaseReachedMask, c.maskAfter) << c.country << " " << c.syncId;
    }
    game().MarkAllPhaseReached();
    EXPECT_EQ(game().remotePlay.phaseReachedMask, 255);
    game().BeginPhaseSync(8);
    EXPECT_EQ(game().remotePlay.phaseReachedMask, 0);
}

TEST_F(RemotePlayTest, ProposalsAreAskedInOrderAndACancellationIsAppliedAtOnce)
{
    game().turn.gameRunning = 1;
    game().remotePlay.mailGame = 1;
    game().turn.state.localMailCountry = 1;
    game().turn.state.currentCountry = 1;
    game().countryTables.countries[0].allianceMask = 1 << 0;
    game().countryTables.countries[2].allianceMask = 1 << 2 | 1 << 1;
    game().countryTables.countries[1].allianceMask = 1 << 1 | 1 << 2;
    game().QueueDiplomacyProposal(true, 0, 1);
    game().QueueDiplomacyProposal(true, 0, 2);   // for another country: stays
    game().QueueDiplomacyProposal(false, 2, 1);
    MessageBoxScript::PushAnswer(IDNO);

    game().AnswerDiplomacyProposals();
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "<青軍>陣営から同盟締結の申し込みがありました。\n同盟締結を行いますか？");
    EXPECT_EQ(game().countryTables.countries[0].allianceMask, 1 << 0) << "No changes nothing";
    EXPECT_EQ(game().countryTables.countries[2].allianceMask, 1 << 2) << "the cancellation breaks country 2's alliances";
    ASSERT_EQ(game().remotePlay.proposals.size(), 1u);
    EXPECT_EQ(game().remotePlay.proposals[0].addressee, 2);
    // Both answers are logged for the proposers' turns: the refusal and the cancellation.
    const auto& answers = game().mailActionLog->GetPendingAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(+answers[0].value1, 0);
    EXPECT_EQ(+answers[1].value0, 0);
    EXPECT_EQ(+answers[1].value1, 1);
}

TEST_F(RemotePlayTest, PendingDiplomacyIsAppliedForItsCountryOnly)
{
    game().mailActionLog->LogDiplomacy(1, 0, 2);
    game().mailActionLog->LogDiplomacy(1, 0, 3);
    game().mailActionLog->LogAllianceAnswer(1, 0, 2, 1);
    game().ApplyPendingDiplomacy(2);
    ASSERT_EQ(game().remotePlay.proposals.size(), 1u);
    EXPECT_EQ(game().remotePlay.proposals[0].addressee, 2);
    ASSERT_EQ(game().mailActionLog->GetPendingProposals().size(), 1u);
    EXPECT_EQ(game().mailActionLog->GetPendingProposals()[0].small1, 3);
    EXPECT_EQ(game().mailActionLog->GetPendingAnswers().size(), 1u) << "the answer waits for country 0";
    game().ApplyPendingDiplomacy(0);
    EXPECT_TRUE(game().mailActionLog->GetPendingAnswers().empty());
}

}  // namespace

TEST_F(RemotePlayTest, AMailRecordWhosePathRunsOutIsRefusedBeforeItsPairsAreRead)
{
    game().turn.state.currentCountry = 1;
    struct Case {
        const char* what;
        uint8_t pathPairs;
        const char* refusal;   // null: no refusal for the path
    };
    // Two pairs are in the log; a record naming more must not read past them.
    const Case cases[] = {
        {"as many pairs as logged", 2, nullptr},
        {"one pair more than logged", 3, "mail action 0 refused: path shorter than its count"},
        {"far more pairs than logged", 255, "mail action 0 refused: path shorter than its count"},
    };
    for (const Case& c : cases) {
        game().mailActionLog = std::make_unique<VRHCMailActionLog>();
        game().remotePlay.refusals.clear();
        ASSERT_EQ(game().mailActionLog->AppendPath({{3, 3}, {4, 3}}), 2) << c.what;
        MailActionRecord record = Record(0, 1, 3, 3);
        record.pathPairs = c.pathPairs;
        game().mailActionLog->AppendRecord(record);
        game().ReplayMailActions();
        const auto& refusals = game().remotePlay.refusals;
        if (c.refusal) {
            ASSERT_EQ(refusals.size(), 1u) << c.what;
            EXPECT_EQ(refusals[0], c.refusal) << c.what;
        } else {
            for (const std::string& refusal : refusals)
                EXPECT_EQ(refusal.find("path"), std::string::npos) << c.what << ": " << refusal;
        }
    }
}
