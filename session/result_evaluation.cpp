// The four criteria of a victory and the score they give.
#include "result_evaluation.h"
#include "game.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Indexed by the percentage divided by ten, so entry 10 covers 100 to 109. The values in turn
// index pointTable and must stay within 0..5.
const int levelTable[11] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5};
const int pointTable[6] = {0, 20, 40, 60, 80, 100};

// Integer division drops the fraction: 7 of 30 gives 23. The product part × 100 has to fit 64
// bits, which is why the funds are capped before they come here.
int64_t Percent(int64_t part, int64_t whole)
{
    return whole == 0 ? 0 : part * 100 / whole;
}

int32_t ClampTo32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The strength the rules keep at byte 86 of the country record.
int32_t KeptStrength(const CountryRecord& country)
{
    // Copied byte by byte, so the value may lie at any alignment.
    int32_t value = 0;
    std::memcpy(&value, country.rulesState82 + 4, sizeof value);
    return value;
}

} // namespace

int GetEvaluationLevel(int64_t percent)
{
    if (percent < 0)
        return 0;
    // The cap at 109 keeps the index at 10 or below, however large the percentage. For example 57
    // gives index 5, level 2 and so 40 points.
    return levelTable[std::min<int64_t>(percent, 109) / 10];
}

int GetEvaluationPoints(int64_t percent)
{
    return pointTable[GetEvaluationLevel(percent)];
}

int ComputeEvaluation(const VRHCGame& game, int outcome, int country, EvaluationRecord& record)
{
    // Cleared first, so no figure of an earlier call survives in a record that is used again.
    record = EvaluationRecord{};
    if (outcome != RO_VICTORY || country < 0 || country >= COUNTRY_COUNT) {
        std::fill(std::begin(record.slots), std::end(record.slots), -1);
        return -1;
    }
    using S = EvaluationRecord;
    const CountryRecord& player = game.countryTables.countries[country];
    int32_t* slot = record.slots;

    const int limit = game.map.header.turnLimit;
    // A turn past the limit counts as the limit, so the turns left never fall below 0. With limit
    // 30 and turn 12, 18 turns are left: 60 percent, level 3, 60 points.
    const int used = std::min<int>(game.turn.state.turn, limit);
    slot[S::TURN_LIMIT] = limit;
    slot[S::TURNS_USED] = used;
    slot[S::TURNS_LEFT] = limit - used;
    slot[S::TURN_PERCENT] = ClampTo32(Percent(limit - used, limit));

    // The totals are unsigned 64-bit in the record (copied out: the record is packed); so large that a
    // percentage of them would not fit, they count as that limit.
    const uint64_t incomeTotal = player.incomeTotal;
    const uint64_t spentTotal = player.fundsSpent;
    // With both totals between 0 and this cap, their difference times 100 stays within a signed
    // 64-bit value in either direction.
    const int64_t income = static_cast<int64_t>(std::min<uint64_t>(incomeTotal, INT64_MAX / 100));
    const int64_t spent = static_cast<int64_t>(std::min<uint64_t>(spentTotal, INT64_MAX / 100));
    record.Set64(S::INCOME, income);
    record.Set64(S::SPENT, spent);
    record.Set64(S::KEPT, income - spent);
    // Spending nothing counts as everything kept, even with no income, where Percent alone would
    // answer 0. Spending above the income gives a negative percentage, which scores level 0.
    record.Set64(S::FUNDS_PERCENT, spent == 0 ? 100 : Percent(income - spent, income));

    const int32_t start = player.membersAdded;
    // Widened before adding, so the sum cannot overflow 32 bits; only the stored slot is clamped,
    // while the percentage uses the full sum.
    const int64_t strength = static_cast<int64_t>(KeptStrength(player)) + game.CountDeployedMembers(country);
    slot[S::START_STRENGTH] = start;
    slot[S::MEMBERS_LOST] = player.membersLost;
    slot[S::STRENGTH] = ClampTo32(strength);
    slot[S::STRENGTH_PERCENT] = ClampTo32(Percent(strength, start));

    const int buildings = static_cast<int>(game.map.buildings.size());
    int notHeld = 0;
    for (const BuildingRecord& building : game.map.buildings) {
        const int owner = building.owner;
        // Owners count from 1 and 0 means no owner, so the range is tested before the shift by
        // owner − 1. A building of any country in the alliance mask counts as held, not just the
        // player's own.
        if (owner == 0 || owner > COUNTRY_COUNT || (player.allianceMask >> (owner - 1) & 1) == 0)
            ++notHeld;
    }
    slot[S::BUILDINGS] = buildings;
    slot[S::NOT_HELD] = notHeld;
    slot[S::HELD] = buildings - notHeld;
    slot[S::BUILDING_PERCENT] = ClampTo32(Percent(buildings - notHeld, buildings));

    // Each part is a multiple of 20, so the division by 4 is exact: 60 + 100 + 80 + 40 gives 70.
    const int score = (GetEvaluationPoints(record.Get64(S::FUNDS_PERCENT)) +
                       GetEvaluationPoints(slot[S::BUILDING_PERCENT]) + GetEvaluationPoints(slot[S::STRENGTH_PERCENT]) +
                       GetEvaluationPoints(slot[S::TURN_PERCENT])) /
                      4;
    slot[S::SCORE] = score;
    return score;
}

std::string FormatEvaluationNumber(int64_t value)
{
    if (value < 0)
        return "--------";
    char text[16];
    // The cap keeps the text at eight characters, which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%8d", static_cast<int>(std::min<int64_t>(value, 99999999)));
    return text;
}
