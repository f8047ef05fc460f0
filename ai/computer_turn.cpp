// VRHCComputerTurn: the turn's steps, the main-enemy choice and the early-end handling.
#include "computer_turn.h"
#include "think_engine.h"
#include "plan_stages.h"
#include "ai_map_analysis.h"
#include "foreground.h"
#include "game.h"
#include "hex_geometry.h"
#include "ini.h"
#include "mail_action_log.h"
#include "main_window_services.h"
#include "rule_option.h"
#include "thread.h"
#include "handoff.h"
#include <algorithm>
#include <cstdint>

namespace {

// Plays one country's action phase. The constructor clears an old abort request and puts up the
// progress display; Run then chooses the main enemy, refreshes the front, supplies the troops if
// the rules have no supply phase, and starts the planning pre-pass and the think engine. An early
// stop arrives as an exception whose reason becomes the result. A normal end goes on to the ghost
// troop check and waits for the display to close.
constexpr uint32_t NOT_A_CANDIDATE = 0xFFFFFFFFu;
// Lies below NOT_A_CANDIDATE, so >= against it skips unreachable homes as well, while > skips only
// the countries that are no candidates.
constexpr uint32_t UNREACHABLE_HOME = 0xFFFF;
constexpr int64_t SCORE_LIMIT = 0xFFFFF;

bool IsCountryInPlay(const CountryRecord& record)
{
    return record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE;
}

} // namespace

VRHCComputerTurn::VRHCComputerTurn(VRHCGame& game, int country, volatile BYTE* stopRequest)
    : VRHCComputerTurn(game, country, stopRequest, ThinkPacing::FromSettings())
{
}

// A country number past the table gets stance 2 instead of a read beyond its end.
VRHCComputerTurn::VRHCComputerTurn(VRHCGame& game, int country, volatile BYTE* stopRequest, const ThinkPacing& pacing)
    : game(game), country(country), stance(country < COUNTRY_COUNT ? game.countryTables.countries[country].aiStance : 2),
      stopRequest(stopRequest), pacing(pacing)
{
    game.turn.abortRequested = 0;
    game.services.mainWindow->PostRequest(UM_MAIN_SHOW_AI_PROGRESS, 1, 0);
    BringMainWindowToFront();
    game.ShowAiProgressAndWait(0);
    Pause(500);
    game.BeginThinkProgress(country);
}

void VRHCComputerTurn::Pause(DWORD milliseconds) const
{
    // The pauses let a person follow the turn; a pause time of 0 in the settings turns them off.
    if (pacing.time > 0)
        Sleep(milliseconds);
}

int VRHCComputerTurn::Run()
{
    int result = TSR_NONE;
    try {
        if (country < COUNTRY_COUNT) {
            ChooseMainEnemy();
            if (game.aiMapAnalysis)
                game.aiMapAnalysis->RefreshFront(game, country);
        }
        if (!game.GetRuleOption(RO_SUPPLY_PHASE)) {
            game.AutoSupplyCurrentCountry();
            // The peers and the mail log learn of it as of a person's supply of all troops.
            if ((game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame())
                game.PublishAction({}, 0, MA_AUTO_SUPPLY, 0, 0, 0, 0);
        }
        RunPlanPrePass(game, country, stance);
        VRHCThinkLauncher(game, country, stance, stopRequest, pacing).Run();
    } catch (const VRHCThinkProcActionExp& stop) {
        result = stop.reason;
    }
    if (result != TSR_NONE) {
        // No hand-off here: after an early stop the display is told to hide and the turn returns
        // without waiting for it.
        game.services.mainWindow->PostRequest(UM_MAIN_HIDE_AI_PROGRESS, 0, 0);
    } else {
        BringMainWindowToFront();
        game.ShowAiProgressAndWait(100);
        Pause(1000);
        CheckGhostTroops();
        BringMainWindowToFront();
        ScopedHandOff closed(game.handOffs, 0);
        // Waits only if the post succeeded, since a message that was never queued could not lead
        // to the event being signalled.
        if (game.services.mainWindow->PostRequest(UM_MAIN_HIDE_AI_PROGRESS,
                                                  reinterpret_cast<WPARAM>(closed.GetEvent()), 0))
            closed.Wait();
    }
    // Cleared after either ending, so that the request doesn't outlast this turn.
    if (game.IsAbortRequested())
        game.turn.abortRequested = 0;
    return result;
}

void VRHCComputerTurn::ChooseMainEnemy()
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    const HexPoint home = game.GetHomeHex(country);
    int chosen = -1;
    // The second pass, over countries with a non-aggression pact, runs only if no enemy is in
    // play: with at least one candidate, the straight-line step at the end finds somebody.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        uint32_t distance[COUNTRY_COUNT];
        int candidates = 0;
        int only = -1;
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            distance[other] = NOT_A_CANDIDATE;
            if (other == country || !IsCountryInPlay(game.countryTables.countries[other]))
                continue;
            bool fits = pass == 0 ? game.IsEnemy(country, other) : game.HasNonAggressionPact(country, other);
            if (!fits)
                continue;
            HexPoint otherHome = game.GetHomeHex(other);
            int cost = game.GetHomeMoveCost(country, MAIN_ENEMY_MOVE_TYPE, otherHome.col, otherHome.row);
            // A cost of -1 becomes 0xFFFFFFFF in the cast and is cut to 0xFFFF, so an unreachable
            // home ranks as farthest and still remains a candidate.
            distance[other] = std::min(static_cast<uint32_t>(cost), UNREACHABLE_HOME);
            ++candidates;
            only = other;
        }
        if (candidates == 1) {
            chosen = only;
            break;
        }
        // Near homes first: one of those within a drawn distance.
        const uint32_t threshold = static_cast<uint32_t>(game.GetRandom(9, 15) + 12);
        // A draw of 9 makes the threshold 21, so a home at cost 20 is near and one at 21 is not.
        // Unreachable homes and non-candidates lie far above any threshold.
        std::vector<int> nearHomes;
        for (int other = 0; other < COUNTRY_COUNT; ++other)
            if (distance[other] < threshold)
                nearHomes.push_back(other);
        if (!nearHomes.empty()) {
            chosen = nearHomes[static_cast<size_t>(game.GetRandom(0, static_cast<int>(nearHomes.size()) - 1))];
            break;
        }
        // Then by the buildings: the nearest building of each country, and its home not far beyond.
        int nearestBuilding[COUNTRY_COUNT] = {};   // 0 for a country without buildings
        // Needed beside the costs because 0 in nearestBuilding can't tell a country without
        // buildings from one whose building costs 0.
        bool owns[COUNTRY_COUNT] = {};
        for (const BuildingRecord& building : game.map.buildings) {
            int owner = building.owner - 1;
            if (owner < 0 || owner >= COUNTRY_COUNT)
                continue;
            int cost = game.GetHomeMoveCost(country, MAIN_ENEMY_MOVE_TYPE, building.col, building.row);
            if (!owns[owner] || cost < nearestBuilding[owner])
                nearestBuilding[owner] = cost;   // signed: an unreachable building (-1) stays the least
            owns[owner] = true;
        }
        int64_t bestScore = SCORE_LIMIT;
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            if (distance[other] >= UNREACHABLE_HOME)
                continue;
            int m = nearestBuilding[other];
            uint32_t doubled = static_cast<uint32_t>(2 * m);
            // The home counts for at most twice the building's cost: building 8 and home 30 score
            // 8 + 16 = 24, home 12 scores 20. With -1 the doubled value wraps to a huge number, so
            // the home's distance counts in full and home 40 scores 39. A country without
            // buildings scores 0.
            int64_t score = m + static_cast<int64_t>(std::min(distance[other], doubled));
            // Strict, so on equal scores the lower country number stays.
            if (score < bestScore) {
                bestScore = score;
                chosen = other;
            }
        }
        if (chosen >= 0)
            break;
        // Last, the nearest home in a straight line, reachable or not.
        int bestDistance = INT32_MAX;
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            // Unlike the building step, this lets homes at exactly 0xFFFF through, which is how an
            // enemy that cannot be reached by road still gets chosen.
            if (distance[other] > UNREACHABLE_HOME)
                continue;
            int straight = HexDistance(home, game.GetHomeHex(other));
            if (straight < bestDistance) {
                bestDistance = straight;
                chosen = other;
            }
        }
    }
    // Written in every case, so a choice from an earlier turn doesn't linger when both passes find
    // nobody.
    game.countryTables.countries[country].mainEnemy = chosen >= 0 ? static_cast<uint16_t>(chosen) : NO_MAIN_ENEMY;
}
