// VRHCFrontEvaluator: collecting the buildings between the two homes and ranking them in turns.
#include "front_evaluator.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>

// Ranks the buildings that lie between a side's home and its main enemy's home. Evaluate measures
// the cost on foot from both homes, gathers neutral buildings into two lists and enemy ones into a
// third, sorts them and draws from them in turns through Pick and Rank. The result is kept twice:
// ranked holds building index plus 1 in rank order, and ranks holds the rank per building, which
// also stops a building that sits in two lists from being ranked twice. GetRank and ListRanked
// answer from the last Evaluate.
bool TerrainPassesFrontMask(const VRHCGame& game, int terrainId, int mask)
{
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    if (!terrain)
        return false;
    return mask == 0 ? terrain->income != 0 : terrain->housingCapacity != 0;
}

void VRHCFrontEvaluator::Reset(const VRHCGame& game)
{
    ratioList.clear();
    distanceList.clear();
    enemyList.clear();
    ranked.clear();
    // One zero per building, so Rank can index it directly and an Evaluate that returns early
    // leaves every building unranked.
    ranks.assign(game.map.buildings.size(), 0);
    countPairA = countPairB = 0;
}

int VRHCFrontEvaluator::GetRank(int building) const
{
    return building >= 0 && building < static_cast<int>(ranks.size()) ? ranks[static_cast<size_t>(building)] : 0;
}

void VRHCFrontEvaluator::Evaluate(VRHCGame& game, int evaluatedSide)
{
    side = evaluatedSide;
    Reset(game);
    const CountryRecord* own = game.GetCountry(side);
    // A missing country is treated like one without a main enemy, whose value is COUNTRY_COUNT or
    // more.
    const int enemy = own ? own->mainEnemy : COUNTRY_COUNT;
    if (enemy >= COUNTRY_COUNT)
        return;
    const HexPoint home = game.GetHomeHex(side);
    const HexPoint enemyHome = game.GetHomeHex(enemy);
    VRHCMoveRange fromHome(side, home.col, home.row, FRONT_RANKING_MOVE_TYPE, FRONT_RANKING_LAYER);
    // Both ranges are computed for the evaluated side, so the two costs are measured under the
    // same rules and can be compared.
    VRHCMoveRange fromEnemy(side, enemyHome.col, enemyHome.row, FRONT_RANKING_MOVE_TYPE, FRONT_RANKING_LAYER);
    fromHome.budget = fromEnemy.budget = FRONT_RANKING_BUDGET;
    fromHome.Compute();
    fromEnemy.Compute();
    // The cost from home to home is the yardstick for what lies between them. If no way is found,
    // nothing is ranked.
    const int span = fromHome.GetReachCost(enemyHome.col, enemyHome.row, -1);
    if (span < 0)
        return;

    auto collect = [&](int mask, bool enemyToo) {
        for (size_t index = 0; index < game.map.buildings.size(); ++index) {
            const BuildingRecord& building = game.map.buildings[index];
            bool neutral = building.owner == 0;
            bool enemyOwned = enemyToo && building.owner == enemy + 1;
            if ((!neutral && !enemyOwned) || !TerrainPassesFrontMask(game, building.terrainId, mask))
                continue;
            int f = fromHome.GetReachCost(building.col, building.row, -1);
            int g = fromEnemy.GetReachCost(building.col, building.row, -1);
            // The limits differ at the edge. With a span of 100, a building at f 100 and g 30
            // stays, while one at f 40 and g 100 is dropped.
            if (f < 0 || g < 0 || f > span || g >= span)
                continue;
            uint16_t key = static_cast<uint16_t>(index);
            if (enemyOwned) {
                enemyList.push_back({key, static_cast<uint32_t>(f)});
                continue;
            }
            int farther = std::max(f, g);
            // The nearer cost as a percentage of the farther one: costs of 30 and 40 give 3000 /
            // 40 = 75, equal costs give 100. The zero case avoids a division by zero.
            uint32_t ratio = farther == 0 ? 100u : static_cast<uint32_t>(std::min(f, g) * 100 / farther);
            ratioList.push_back({key, ratio});
            distanceList.push_back({key, static_cast<uint32_t>(f)});
        }
    };
    collect(0, true);
    // The enemy's buildings were gathered by the first pass, so the second leaves them out and
    // cannot enter them twice.
    if (ratioList.empty())
        collect(1, false);
    SortValueEntries(ratioList, GreaterBySortValue);
    SortValueEntries(distanceList, LessBySortValue);
    SortValueEntries(enemyList, LessBySortValue);

    // A round ranks up to five buildings: ratio, distance, ratio, distance, enemy. Each list that
    // still has entries loses at least one per round, so the loop ends.
    while (!ratioList.empty() || !distanceList.empty() || !enemyList.empty()) {
        Pick(game, ratioList);
        Pick(game, distanceList);
        Pick(game, ratioList);
        Pick(game, distanceList);
        while (!enemyList.empty() && GetRank(enemyList.front().key) != 0)
            enemyList.erase(enemyList.begin());
        if (!enemyList.empty()) {
            // Enemy buildings do not count towards the balance of the two paired terrains.
            Rank(game, enemyList.front().key, false);
            enemyList.erase(enemyList.begin());
        }
    }
}

bool VRHCFrontEvaluator::IsAcceptable(const VRHCGame& game, int building) const
{
    // The paired terrains are kept level: after one A and no B, a further A must wait for a B,
    // while at equal counts either may come. The late terrain cannot open the ranking.
    switch (game.map.buildings[static_cast<size_t>(building)].terrainId) {
    case FT_FRONT_LATE: return !ranked.empty();
    case FT_FRONT_PAIR_B: return countPairA >= countPairB;
    case FT_FRONT_PAIR_A: return countPairB >= countPairA;
    default: return true;
    }
}

void VRHCFrontEvaluator::Pick(const VRHCGame& game, std::vector<SortValueEntry>& list)
{
    // Drops what the other list has ranked since the last call.
    std::erase_if(list, [this](const SortValueEntry& entry) { return GetRank(entry.key) != 0; });
    if (list.empty())
        return;
    auto chosen = std::find_if(list.begin(), list.end(),
                               [&](const SortValueEntry& entry) { return IsAcceptable(game, entry.key); });
    // When nothing is acceptable, for example when only late terrain is left and nothing is ranked
    // yet, the best entry is taken anyway so that the list shrinks.
    if (chosen == list.end())
        chosen = list.begin();
    Rank(game, chosen->key, true);
    list.erase(chosen);
}

void VRHCFrontEvaluator::Rank(const VRHCGame& game, int building, bool counts)
{
    ranked.push_back(static_cast<uint16_t>(building + 1));
    // Read after the push, so the first building gets rank 1 and 0 stays free for unranked.
    ranks[static_cast<size_t>(building)] = static_cast<uint16_t>(ranked.size());
    if (!counts)
        return;
    int terrain = game.map.buildings[static_cast<size_t>(building)].terrainId;
    countPairA += terrain == FT_FRONT_PAIR_A ? 1 : 0;
    countPairB += terrain == FT_FRONT_PAIR_B ? 1 : 0;
}

void VRHCFrontEvaluator::ListRanked(const VRHCGame& game, std::vector<int>& out, int mode) const
{
    for (uint16_t entry : ranked) {
        int index = entry - 1;
        if (index < 0 || index >= static_cast<int>(game.map.buildings.size()))
            continue;
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        const MapCellRecord* cell = game.GetCell(building.col, building.row);
        if (mode == FLM_UNOWNED_ON_FREE_GROUND) {
            // Ownership is read now, not as it was during Evaluate. A missing cell counts as
            // nobody's ground.
            int owner = cell ? cell->territoryOwner : 0;
            if (building.owner != 0 || !(owner == 0 || owner == side + 1 || owner == CIVILIAN_COUNTRY + 1))
                continue;
        } else if (mode == FLM_NOT_ON_HOSTILE_GROUND && game.IsTerritoryHostile(side, building.col, building.row)) {
            continue;
        }
        out.push_back(index);
    }
}
