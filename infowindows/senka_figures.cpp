// The battle results sheet's figures.
#include "senka_figures.h"
#include "game.h"
#include <cstdio>

namespace {

// The largest number that fits the nine places of "%9d"; it also keeps the cast to int in range.
constexpr int64_t FIGURE_CAP = 999999999;
// The top of each figure's 16-pixel row; the rows come in blocks of three.
constexpr int FIGURE_TOPS[SENKA_FIGURE_COUNT] = {32, 52, 72, 124, 144, 164, 216, 236, 256, 308, 328, 348};

} // namespace

int CountOtherBuildings(const VRHCGame& game, int viewer)
{
    int other = 0;
    for (const BuildingRecord& building : game.map.buildings)
        if (building.owner == 0 || !game.IsAllied(viewer, building.owner - 1))
            ++other;
    return other;
}

std::array<int64_t, SENKA_FIGURE_COUNT> ComputeSenkaFigures(const VRHCGame& game, int viewer)
{
    // viewer is used as an index unchecked, so the caller must pass a valid country.
    const CountryRecord& country = game.countryTables.countries[viewer];
    const int64_t limit = game.map.header.turnLimit;
    const int64_t turn = game.turn.state.turn;
    const int64_t income = static_cast<int64_t>(country.incomeTotal);
    const int64_t spent = static_cast<int64_t>(country.fundsSpent);
    const int64_t all = static_cast<int64_t>(game.map.buildings.size());
    const int64_t other = CountOtherBuildings(game, viewer);
    // The order must match FIGURE_TOPS. Each block of three ends with the difference of its first
    // two; income 100 and spending 300 give -200, which is printed as hyphens.
    return {limit,
            turn,
            limit - turn,
            income,
            spent,
            income - spent,
            country.membersAdded,
            country.membersLost,
            static_cast<int64_t>(country.membersAdded) - country.membersLost,
            all,
            other,
            all - other};
}

std::string FormatSenkaFigure(int64_t value)
{
    if (value < 0)
        return "--------";
    char text[16];
    std::snprintf(text, sizeof text, "%9d", static_cast<int>(value > FIGURE_CAP ? FIGURE_CAP : value));
    return text;
}

RECT SenkaFigureRect(int index)
{
    // An index out of range gives the rectangle at the top of the sheet instead of reading past
    // the table.
    const int top = index >= 0 && index < SENKA_FIGURE_COUNT ? FIGURE_TOPS[index] : 0;
    return RECT{133, top, 205, top + 16};
}
