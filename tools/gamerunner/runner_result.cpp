// The runner's --result lines: the figures come from the result window's own window-free code, so a
// run shows what the window would, and the counts beside them come straight from the game.
#include "runner_result.h"
#include "game.h"
#include "result_graph.h"
#include "result_pages.h"
#include "state_hash.h"
#include "turn_statistics.h"
#include <cstdio>
#include <vector>

namespace {

const char* OutcomeName(int outcome)
{
    return outcome == RO_VICTORY ? "victory" : outcome == RO_DEFEAT ? "defeat" : "neither";
}

// The countries the first row has figures for: those that began the game.
uint8_t StartingCountries(const std::vector<TurnStatisticsRecord>& rows)
{
    uint8_t mask = 0;
    for (int country = 0; !rows.empty() && country < COUNTRY_COUNT; ++country)
        for (int32_t figure : rows.front().columns[country])
            if (figure != 0)
                mask |= static_cast<uint8_t>(1 << country);
    return mask;
}

} // namespace

void PrintGameResult(VRHCGame& game)
{
    GameResultSummary summary;
    FillGameResult(game, summary);
    printf("result: %s, country %d, turn %d of %d, score %d, hash %016llx\n", OutcomeName(summary.outcome),
           summary.playerCountry, game.turn.state.turn, game.map.header.turnLimit, summary.score,
           static_cast<unsigned long long>(HashGameState(game)));

    const std::vector<TurnStatisticsRecord> rows = game.turnStatistics.CopyRows();
    const uint8_t starting = StartingCountries(rows);
    printf("result rows: %d\n", static_cast<int>(rows.size()));
    for (int country = 0; !rows.empty() && country < COUNTRY_COUNT; ++country) {
        if (!(starting >> country & 1))
            continue;
        const int32_t* last = rows.back().columns[country];
        printf("result country %d: buildings %d counted %d, troops %d counted %d, income %d, value %d, "
               "destroyed %d, lost %d, loss %d\n",
               country, last[SC_BUILDINGS], game.CountCountryBuildings(country), last[SC_TROOPS],
               game.CountActiveTroops(country), last[SC_INCOME], last[SC_TROOP_VALUE], last[SC_MEMBERS_DESTROYED],
               last[SC_MEMBERS_LOST], last[SC_LOSS_VALUE]);
    }
    // Each graph page as the window draws it for every starting country: its value axis and its lines.
    const int turnScale = SelectTurnScale(game.turn.state.turn);
    for (int page = 1; page <= GRAPH_PAGE_COUNT; ++page) {
        const GraphPage* graph = GetGraphPage(page);
        const uint32_t maximum = FindColumnMaximum(rows, graph->column);
        const ValueScale scale = SelectValueScale(maximum, page);
        printf("result graph %d: maximum %u, top %d, lines %d\n", page, maximum, scale.top,
               static_cast<int>(PlotGraph(rows, graph->column, starting, scale.top, turnScale).size()));
    }

    using S = EvaluationRecord;
    const EvaluationRecord& e = summary.evaluation;
    printf("result evaluation: turns %d %d %d %d%%, funds %lld %lld %lld %lld%%, strength %d %d %d %d%%, "
           "buildings %d %d %d %d%%\n",
           e.slots[S::TURN_LIMIT], e.slots[S::TURNS_USED], e.slots[S::TURNS_LEFT], e.slots[S::TURN_PERCENT],
           static_cast<long long>(e.Get64(S::INCOME)), static_cast<long long>(e.Get64(S::SPENT)),
           static_cast<long long>(e.Get64(S::KEPT)), static_cast<long long>(e.Get64(S::FUNDS_PERCENT)),
           e.slots[S::START_STRENGTH], e.slots[S::MEMBERS_LOST], e.slots[S::STRENGTH], e.slots[S::STRENGTH_PERCENT],
           e.slots[S::BUILDINGS], e.slots[S::NOT_HELD], e.slots[S::HELD], e.slots[S::BUILDING_PERCENT]);
    fflush(stdout);
}
