// bench_combat: 10,000 fights between two tanks of the fixture catalogue on an open field (critical hits
// and experience on, each fight filled as a caller fills it, both troops restored before the next),
// against the baseline of restoring the troops and filling the pair alone (the armament choice and the
// values, which a caller computes before every fight): the ratio is what resolving adds. The two are
// measured interleaved; prints fights per millisecond, the draws taken, and the median ratio with its
// spread.
#include "combat_pair.h"
#include "fixture_game.h"
#include "open_field.h"
#include "paired_timing.h"
#include "rule_option.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int FIGHTS = 10000;
constexpr int REPETITIONS = 11;

class DrawCounter : public RandomDrawLog {
public:
    void OnDraw(const RandomDrawRecord&) override { ++count; }
    long long count = 0;
};

struct Duel {
    VRHCGame& game;
    TroopRecord attacker;
    TroopRecord defender;

    void Restore()
    {
        *game.GetTroop(0, 0) = attacker;
        *game.GetTroop(1, 0) = defender;
    }
    void Fill()
    {
        Restore();
        CombatPairRecord& pair = game.combatPair;
        pair.SetAttacker(game, 0, 0, attacker.col, attacker.row, 0);
        pair.SetDefender(game, 1, 0);
        pair.ChooseWeapons(game);
        pair.ComputeHitRates(game);
        pair.sides[1].isTarget = 1;
    }
    void Fight()
    {
        Fill();
        game.ResolveCombat();
    }
};

} // namespace

int main()
{
    std::unique_ptr<FixtureGame> fx(new FixtureGame);
    VRHCGame& game = fx->game;
    MakeOpenField(*fx, 32, 32);
    fx->SetRule(RO_CRITICAL_HIT, 1);
    fx->SetRule(RO_EXPERIENCE, 1);
    Duel duel{game, fx->PlaceTroop(0, 0, FW_TANK, 10, 10), fx->PlaceTroop(1, 0, FW_TANK, 11, 10)};

    DrawCounter counter;
    game.randomPool.AttachDrawLog(&counter);
    for (int i = 0; i < FIGHTS; ++i)
        duel.Fight();
    game.randomPool.AttachDrawLog(nullptr);
    long long draws = counter.count;

    PairedTiming timing = TimeInPairs(REPETITIONS, [&] {
        for (int i = 0; i < FIGHTS; ++i)
            duel.Fight();
    }, [&] {
        for (int i = 0; i < FIGHTS; ++i)
            duel.Fill();
    });
    printf("%-44s %9.1f fights/ms   fight / filled pair ratio %.2f (middle half %.2f .. %.2f, %d pairs)   (%lld draws)\n",
           "10000 tank fights, critical and experience", FIGHTS / (timing.measuredMedian * 1000), timing.ratioMedian,
           timing.ratioLow, timing.ratioHigh, timing.pairs, draws);
    return 0;
}
