// The runner's players. The computer player plugs in through the same seam the turn thread calls.
#include "runner_players.h"
#include "computer_player_turns.h"
#include "game.h"
#include "carrier_meeting.h"
#include "move_range.h"
#include "paired_timing.h"
#include "think_terms.h"
#include <cstdio>
#include <vector>

int ScriptedPlayer::RunActionPhase(int, volatile BYTE*)
{
    game.RunAutoMoveOrders();
    return 0;
}

int ScriptedPlayer::RunProduction(int)
{
    return 0;
}

namespace {

// --bench: a country turn of the computer with the pauses off, and as its baseline one movement range
// (the think engine's scoped kind) for every troop of that country, measured before the turn in every
// other pair and after it in the rest.
class TimedComputerPlayer : public ComputerPlayer {
public:
    TimedComputerPlayer(VRHCGame& game, std::unique_ptr<VRHCComputerPlayer> inner)
        : game(game), inner(std::move(inner))
    {
    }
    int RunActionPhase(int country, volatile BYTE* stopRequest) override
    {
        const bool rangesFirst = turnTimes.size() % 2 == 1;
        double ranges = rangesFirst ? TimeRanges(country) : 0;
        const double start = BenchSeconds();
        const int result = inner->RunActionPhase(country, stopRequest);
        turnTimes.push_back(BenchSeconds() - start);
        if (!rangesFirst)
            ranges = TimeRanges(country);
        rangeTimes.push_back(ranges);
        return result;
    }
    int RunProduction(int country) override { return inner->RunProduction(country); }

    void Report() const
    {
        if (turnTimes.empty())
            return;
        std::vector<double> ratios;
        for (size_t index = 0; index < turnTimes.size(); ++index)
            ratios.push_back(rangeTimes[index] > 0 ? turnTimes[index] / rangeTimes[index] : 0);
        PairedTiming timing{Quantile(turnTimes, 0.5), Quantile(rangeTimes, 0.5), Quantile(ratios, 0.5),
                            Quantile(ratios, 0.25), Quantile(ratios, 0.75), static_cast<int>(ratios.size())};
        ReportPairs("game runner: computer country turn", "turn", "ranges", timing);
    }

private:
    double TimeRanges(int country)
    {
        const double start = BenchSeconds();
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (!troop || !IsTroopActive(*troop))
                continue;
            MakePlanRange(country, slot);
        }
        return BenchSeconds() - start;
    }

    VRHCGame& game;
    std::unique_ptr<VRHCComputerPlayer> inner;
    std::vector<double> turnTimes;
    std::vector<double> rangeTimes;
};

} // namespace

void ReportComputerTurnBench(ComputerPlayer& player)
{
    if (const auto* timed = dynamic_cast<const TimedComputerPlayer*>(&player))
        timed->Report();
}

std::unique_ptr<ComputerPlayer> CreateComputerPlayer(VRHCGame& game, bool bench)
{
    // No pauses, and the turn checks after every computer turn: each problem is a "check:" line.
    auto player = std::make_unique<VRHCComputerPlayer>(game);
    player->pausesOff = true;
    player->onTurnChecked = [](int country, const std::string& report) {
        size_t start = 0;
        while (start < report.size()) {
            size_t end = report.find('\n', start);
            if (end == std::string::npos)
                end = report.size();
            printf("check: country %d: %s\n", country, report.substr(start, end - start).c_str());
            start = end + 1;
        }
        fflush(stdout);
    };
    if (bench)
        return std::make_unique<TimedComputerPlayer>(game, std::move(player));
    return player;
}
