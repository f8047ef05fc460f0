// The roll of the troops that end a campaign, without a window: its entries, their order and its
// scroll length. An entry is (index << 16) | kind: kind 0..7 a troop of that country (index = slot),
// 8 a troop of the campaign pool (index = pool slot), 9 a header line (index = layer × 10 + j, j 0..3).
#pragma once
#include <cstdint>
#include <vector>

class VRHCGame;

inline constexpr int ROLL_POOL_KIND = 8;
inline constexpr int ROLL_HEADER_KIND = 9;
inline constexpr int ROLL_LINE_HEIGHT = 20;
inline constexpr int ROLL_LAYERS = 6;

struct TroopRoll {
    std::vector<int32_t> entries;
    int scrollLength = 0;   // entries × 20 + 400 pixels; 0 for an empty roll
};

// The country's troops in play (not in production) and the used pool entries, each layer led by its
// four header lines, sorted. Troops whose weapon has no record or no layer 0..5 are left out.
TroopRoll BuildTroopRoll(const VRHCGame& game, int country);

// The troop record of an entry; null for a header or an entry without a troop.
const struct TroopRecord* GetRollTroop(const VRHCGame& game, int32_t entry);
// The layer of an entry: a header's index / 10, a troop's weapon layer; -1 when unknown.
int GetRollEntryLayer(const VRHCGame& game, int32_t entry);

// True when a goes before b: troops by layer, then higher rank, then lower weapon type; a layer's
// headers before its troops; headers among themselves by index.
bool CompareRollEntries(const VRHCGame& game, int32_t a, int32_t b);
