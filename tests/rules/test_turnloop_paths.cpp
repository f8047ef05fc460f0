// The turn loop's paths around the phases: the end of a campaign map and what follows it.
#include "campaign_branches.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "turnthread.h"
#include <gtest/gtest.h>

namespace {

// Exercises EndGame by direct call on a turn thread built over a fixture game. A campaign case
// writes a country's end state and the branch entries of the campaign record, and EndGame turns
// them into the next map index, the survivor pool, the ended flag and a stop request. The same
// call outside a campaign leaves the next map at -1 and the pool empty, and tells the remote
// participants that the game is over.
class TurnLoopPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        services.computerPlayer = &computer;
        fx.game.AttachServices(services);
    }

    // The fakes are declared before the game because the game keeps pointers to them: members are
    // destroyed in reverse order, so the game goes first. The thread comes last since it is built
    // from the game.
    FakeMainWindow mainWindow;
    FakeComputerPlayer computer;
    FixtureGame fx;
    VRHCTurnThread thread{fx.game};
};

void SetBranch(CampaignStateRecord& state, int map, int outcome, int kind, int index)
{
    // Entries lie map by map with CO_COUNT outcomes per map, so map 2 with outcome o is entry 2 ×
    // CO_COUNT + o. The map is counted from 0 here, while the record's mapNumber counts from 1.
    uint8_t* bytes = state.record + CAMPAIGN_BRANCH_TABLE + (map * CO_COUNT + outcome) * CAMPAIGN_BRANCH_SIZE;
    bytes[0] = static_cast<uint8_t>(kind);
    bytes[1] = static_cast<uint8_t>(index);
}

TEST_F(TurnLoopPathTest, ACampaignMapEndsWithTheBranchOfItsOutcome)
{
    // The campaign player is country 0, on the campaign's third map (index 2).
    struct Case {
        const char* what;
        int endState;
        int kind;
        int index;
        bool skipSurvivors;
        int next;
    } cases[] = {
        {"won, next map 4", 1, CB_MAP, 4, false, 4},
        {"won at the turn limit, next map 4", 99, CB_MAP, 4, false, 4},
        {"neither, the same map again", 0, CB_REPLAY, 9, false, 2},
        {"lost: the campaign ends", 101, CB_END, 4, false, -1},
        {"no branch", 1, CB_NONE, 4, false, -1},
        {"a game ended already keeps its survivors out", 1, CB_MAP, 4, true, 4},
        {"an index outside the directory is kept for the loader to refuse", 1, CB_MAP, 200, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMainWindow window;
        FakeComputerPlayer player;
        FixtureGame game;
        GameServices services;
        services.mainWindow = &window;
        services.computerPlayer = &player;
        game.game.AttachServices(services);
        CampaignStateRecord& state = game.game.campaignState;
        state.inCampaign = 1;
        state.country = 0;
        state.mapNumber = 3;
        // End state 0 decides nothing, 1 to 99 is a win and anything above is a loss, so 99 still
        // takes the winning branch and 101 the losing one.
        int outcome = c.endState == 0 ? CO_NEITHER : c.endState <= 99 ? CO_WON : CO_LOST;
        // The map's other outcomes get an ending branch, so reading the wrong outcome would show
        // up as -1 in the cases that expect a next map.
        for (int other = 0; other < CO_COUNT; ++other)
            SetBranch(state, 2, other, CB_END, 0);
        SetBranch(state, 2, outcome, c.kind, c.index);
        SetBranch(state, 1, outcome, CB_MAP, 7);   // the previous map's branch is not read
        game.game.countries[0].endState = static_cast<uint16_t>(c.endState);
        VRHCTurnThread turns(game.game);
        turns.EndGame(c.skipSurvivors);
        EXPECT_EQ(game.game.nextCampaignMapIndex, c.next);
        EXPECT_EQ(+turns.gameEnded, 1);
        EXPECT_TRUE(turns.IsStopRequested());
        // Survivors enter the pool only on the way to a next map.
        bool stored = c.next != -1 && !c.skipSurvivors;
        EXPECT_EQ(game.game.GetCampaignPoolCount() > 0, stored) << game.game.GetCampaignPoolCount();
    }
}

TEST_F(TurnLoopPathTest, OutsideACampaignTheGameJustEnds)
{
    // A winning branch is laid out although inCampaign is not set, so a next map of -1 shows that
    // the branch was not followed.
    SetBranch(fx.game.campaignState, 0, CO_WON, CB_MAP, 1);
    fx.game.countries[0].endState = 1;
    thread.EndGame(false);
    EXPECT_EQ(fx.game.nextCampaignMapIndex, -1);
    EXPECT_EQ(fx.game.GetCampaignPoolCount(), 0);
    EXPECT_EQ(fx.game.remotePlay.participants.gameOver, 1);
}

} // namespace
