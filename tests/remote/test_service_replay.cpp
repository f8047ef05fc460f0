// Fill-phase services, a launch site's missile, a disbanding from the troop list and the automatic
// supply, published by one game and replayed by another over the mail log and over the network: the
// two games stay identical.
#include "command_path.h"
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
constexpr int32_t PEER_ID = 2002;
constexpr int SITE_MISSILE = 3999;
constexpr int SERVICED_SLOT = 20;

// The same starting game on both machines: a damaged tank in country 0's city, a damaged fighter on
// its carrier, and a launch site of country 0 aimed at the enemy tank.
int Prepare(FixtureGame& fx)
{
    fx.SetRule(RO_REPLENISH, 1);
    fx.SetRule(RO_REPAIR, 1);
    fx.SetRule(RO_HOUSING, 0);
    fx.SetRule(RO_MISSILE_PHASE, 0);
    TroopRecord& tank = fx.PlaceTroop(0, SERVICED_SLOT, FW_TANK, 3, 3);
    tank.members[1] = 10;
    tank.members[2] = tank.members[3] = 0;
    fx.Troop(FX_CARRIED_FIGHTER).members[0] = 5;
    WeaponRecord missile = fx.Weapon(FW_MISSILE);
    missile.id = SITE_MISSILE;
    fx.AddWeapon(missile);
    BuildingRecord& site = fx.AddBuilding(FT_CITY, 1, 7, 5);
    site.missileWeaponId = SITE_MISSILE + 1;
    site.launchesLeft = 2;
    site.launchInterval = 3;
    fx.game.turn.state.currentCountry = 0;
    fx.game.turn.state.phase = FASE_FILL;
    return fx.game.GetBuildingIndexAt(7, 5);
}

// Country 0's turn on the sender, each action published as it is taken.
void PlayServiceTurn(VRHCGame& game, int site, bool network)
{
    game.ServiceTroop(0, SERVICED_SLOT, true, true, false);
    game.ServiceFromCarrier(FX_CARRIED_FIGHTER.country, FX_CARRIED_FIGHTER.slot);
    if (network)
        game.PublishActionPhaseEnd();   // the network's end of the fill
    game.turn.state.phase = FASE_ACTION;
    game.BeginBuildingCommand(site);
    game.LaunchMissileFromBuilding(2, 8, 3, 1);
    game.FinishCommand();
    game.SetCommandTroopOnUiThread(0, FX_HEADQUARTERS.slot);
    game.DisbandCurrentTroop();
    game.PublishAction({}, FX_HEADQUARTERS.slot, MA_DISBAND_FROM_LIST, 0, 0, 0, 0);
    game.FinishCommand();
    game.AutoSupplyCurrentCountry();
    game.PublishAction({}, 0, MA_AUTO_SUPPLY, 0, 0, 0, 0);
    game.PublishActionPhaseEnd();
}

class ServiceReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (FixtureGame* fx : {&sender, &receiver}) {
            fx->game.services.network = &network;
            fx->game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        }
        sender.game.services.mainWindow = &senderWindow;
        receiver.game.services.mainWindow = &receiverWindow;
        senderWindow.fillAcceptReplenish = senderWindow.fillAcceptRepair = 1;
        site = Prepare(sender);
        ASSERT_EQ(Prepare(receiver), site);
        receiver.game.randomPool.CopyFrom(sender.game.randomPool.GetBytes());
        receiver.game.randomPool.SetPosition(0, 700, 5);
        MessageBoxScript::Begin(IDYES);
        // The sender plays while the receiver, built last, is the application's game.
        ASSERT_EQ(GetGame(), &receiver.game);
    }
    void TearDown() override { MessageBoxScript::End(); }

    // What the sender's turn changed, for the comparison to mean something.
    void ExpectTurnPlayed(VRHCGame& game)
    {
        EXPECT_EQ(game.GetTroop(0, SERVICED_SLOT)->GetMemberCount(), 4);
        EXPECT_GT(+game.GetTroop(FX_CARRIED_FIGHTER.country, FX_CARRIED_FIGHTER.slot)->members[0], 5);
        EXPECT_EQ(+game.map.buildings[static_cast<size_t>(site)].launchesLeft, 1);
        EXPECT_FALSE(game.GetTroop(0, FX_HEADQUARTERS.slot)->IsUsed());
    }

    FixtureGame sender;
    FixtureGame receiver;
    FakeMainWindow senderWindow;
    FakeMainWindow receiverWindow;
    FakeNetworkLink network;
    int site = -1;
};

} // namespace

TEST_F(ServiceReplayTest, TheMailLogCarriesTheTurnToAnIdenticalGame)
{
    for (FixtureGame* fx : {&sender, &receiver}) {
        fx->game.turn.gameRunning = 1;
        fx->game.remotePlay.mailGame = 1;
    }
    receiver.game.turn.state.localMailCountry = 1;
    PlayServiceTurn(sender.game, site, false);
    ExpectTurnPlayed(sender.game);
    ASSERT_EQ(senderWindow.FillRequests().size(), 2u);   // the person is asked for the carrier's repair too

    TempDir dir;
    {
        qfCFile file(dir.File("turn.bin").c_str(), FM_CREATE);
        sender.game.mailActionLog->Write(file);
    }
    std::string bytes = dir.Read("turn.bin");
    VRHCMemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    receiver.game.mailActionLog->Read(file);
    ASSERT_TRUE(receiver.game.mailActionLog->SetReadSlot(0));
    receiver.game.turn.state.phase = FASE_FILL;
    receiver.game.ReplayMailFill();
    receiver.game.turn.state.phase = FASE_ACTION;
    receiver.game.ReplayMailActions();
    EXPECT_TRUE(receiver.game.remotePlay.refusals.empty());
    // Six records up to the phase end, each followed by its share of the phase.
    std::vector<WPARAM> shown;
    for (int tries = 0; tries < 200 && shown.size() < 6; ++tries) {
        shown.clear();
        for (const PostedMessage& posted : receiverWindow.Handled())
            if (posted.message == UM_MAIN_AI_PROGRESS)
                shown.push_back(posted.wParam);
        if (shown.size() < 6)
            Sleep(10);
    }
    EXPECT_EQ(shown, (std::vector<WPARAM>{16, 33, 50, 66, 83, 100}));
    ExpectTurnPlayed(receiver.game);
    EXPECT_EQ(FirstDifference(sender.game, receiver.game), -1);
}

TEST_F(ServiceReplayTest, TheNetworkCarriesTheTurnToAnIdenticalGame)
{
    for (FixtureGame* fx : {&sender, &receiver}) {
        NetParticipantTable& table = fx->game.GetNetParticipants();
        table.Reset();
        table.sessionActive = 1;
        table.isHost = fx == &sender ? 1 : 0;
        table.hostPlayerId = HOST_ID;
        table.ownPlayerId = fx == &sender ? HOST_ID : PEER_ID;
        table.AddParticipant({-1, HOST_ID, PS_SETUP_DONE, 0, PL_CONNECTED});
        table.AddParticipant({-1, PEER_ID, PS_SETUP_DONE, 1, PL_CONNECTED});
        fx->game.turn.gameRunning = 1;
    }
    // The replay runs on the turn thread: the launch's fight is handed to the main window, as the film's
    // windows cannot be driven from there.
    FakeCombatDisplay display;
    receiver.game.services.combatDisplay = &display;
    for (FixtureGame* fx : {&sender, &receiver})
        fx->game.settings.showFight = fx->game.settings.fightOnReal = fx->game.settings.fightOfAll = 1;
    PlayServiceTurn(sender.game, site, true);
    ExpectTurnPlayed(sender.game);
    std::vector<uint8_t> codes;
    for (const std::vector<uint8_t>& body : network.actions) {
        codes.push_back(body[0]);
        ASSERT_TRUE(receiver.game.QueueRemoteAction(body.data(), body.size(), HOST_ID));
    }
    EXPECT_EQ(codes, (std::vector<uint8_t>{MA_REPAIR, MA_REPLENISH, MA_REPAIR_FLAGGED, MA_PHASE_END, MA_MISSILE_LAUNCH,
                                           MA_DISBAND_FROM_LIST, MA_AUTO_SUPPLY, MA_PHASE_END}));
    receiver.game.turn.state.phase = FASE_FILL;
    EXPECT_EQ(receiver.game.ApplyRemoteActions(false), 0);
    receiver.game.turn.state.phase = FASE_ACTION;
    EXPECT_EQ(receiver.game.ApplyRemoteActions(false), 0);
    EXPECT_TRUE(receiver.game.remotePlay.refusals.empty());
    EXPECT_EQ(display.combatHostRuns, 0);
    EXPECT_EQ(receiverWindow.Fights().size(), 1u);
    ExpectTurnPlayed(receiver.game);
    EXPECT_EQ(FirstDifference(sender.game, receiver.game), -1);
}
