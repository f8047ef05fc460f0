// The front ranking of the computer player: the buildings between a side's home and its main enemy's,
// ranked so that contested neutral buildings, near neutral ones and the enemy's own take turns.
#pragma once
#include "sort_value.h"
#include <cstdint>
#include <vector>

class VRHCGame;

// Terrains the ranking treats apart.
enum FrontTerrain { FT_FRONT_PAIR_A = 35, FT_FRONT_PAIR_B = 37, FT_FRONT_LATE = 39 };
inline constexpr int FRONT_RANKING_MOVE_TYPE = 14;   // 歩兵A: the ranking measures distances on foot
inline constexpr int FRONT_RANKING_LAYER = 3;
inline constexpr int FRONT_RANKING_BUDGET = 10000;

// Which buildings the ranking considers: the first mask by the terrain's income, the second, used only
// when the first finds no neutral building, by its housing.
bool TerrainPassesFrontMask(const VRHCGame& game, int terrainId, int mask);

enum FrontListMode { FLM_ALL = 0, FLM_UNOWNED_ON_FREE_GROUND = 1, FLM_NOT_ON_HOSTILE_GROUND = 2 };

class VRHCFrontEvaluator {
public:
    void Evaluate(VRHCGame& game, int side);
    // Appends the ranked buildings' indexes in rank order, filtered by the mode (FrontListMode).
    void ListRanked(const VRHCGame& game, std::vector<int>& out, int mode) const;
    int GetRank(int building) const;   // 1.., 0 = unranked
    int GetSide() const { return side; }

private:
    void Reset(const VRHCGame& game);
    bool IsAcceptable(const VRHCGame& game, int building) const;
    void Pick(const VRHCGame& game, std::vector<SortValueEntry>& list);
    void Rank(const VRHCGame& game, int building, bool counts);

    int32_t side = -1;
    std::vector<SortValueEntry> ratioList;      // neutral buildings, about equally far from both homes first
    std::vector<SortValueEntry> distanceList;   // neutral buildings, nearest own home first
    std::vector<SortValueEntry> enemyList;      // the main enemy's buildings, nearest own home first
    std::vector<uint16_t> ranks;                // per building
    std::vector<uint16_t> ranked;               // building index + 1 in rank order
    int32_t countPairA = 0;
    int32_t countPairB = 0;
};
