// The land region map of the computer player: the connected pieces of land (terrain class B) numbered
// 1..n, statistics per piece for one side, and a flood that tells whether hexes stay connected to a
// start hex when one hex is taken away.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VRHCGame;

#pragma pack(push, 1)
struct LandRegionStatsRecord {
    uint8_t ownBuildings;
    uint8_t alliedBuildings;
    uint8_t otherBuildings;
    uint8_t unownedBuildings;
    uint8_t ownTroops;
    uint8_t nonAlliedTroops;
    uint8_t featureFlags;   // LandRegionFeature
    uint8_t ownBaseFlags;
};
#pragma pack(pop)
static_assert(sizeof(LandRegionStatsRecord) == 8);

enum LandRegionFeature : uint8_t {
    LRF_AIR_DROP = 0x01,
    LRF_TERRAIN_FLAG8 = 0x02,
    LRF_TERRAIN_KIND5 = 0x04,
    LRF_PORT = 0x0C,
    LRF_BASING_BUILDING = 0x10,
    LRF_AIRPORT = 0x20,        // a building on an airport
    LRF_HARBOUR = 0x40,        // a building on a port
};

inline constexpr int TERRAIN_KIND_PORT = 17;
inline constexpr int TERRAIN_KIND_AIRPORT = 16;

class VRHCLandRegionMap {
public:
    static constexpr int GRID_HEXES = 65536;

    // Land of terrain class B at (col, row); the caller answers for hexes on the map only.
    using LandTest = std::function<bool(int col, int row)>;

    VRHCLandRegionMap();

    // Numbers the land of the map in play and counts, per region, what the side has there.
    void Build(const VRHCGame& game, int side);
    // The same numbering over a land test alone, without statistics.
    void BuildRegions(int width, int height, const LandTest& isLand);
    int GetRegionId(int col, int row) const;   // 0 = not land
    int GetRegionCount() const { return static_cast<int>(stats.size()); }
    // Statistics of region id 1..n; a zeroed record for any other id.
    LandRegionStatsRecord GetRegionStats(int regionId) const;
    int GetSide() const { return side; }

    // Marks, in the scratch grid, every land hex reachable from the start through land without
    // passing the excluded hex. The region grid is not touched. A start off the map marks nothing.
    void FloodFillExcluding(int width, int height, int startCol, int startRow, int excludedCol, int excludedRow,
                            const LandTest& isLand);
    bool IsMarked(int col, int row) const;
    void FreeScratch();
    bool HasScratch() const { return scratch != nullptr; }

private:
    void CountStatistics(const VRHCGame& game);

    int32_t width = 0;
    int32_t height = 0;
    int32_t side = -1;
    std::unique_ptr<uint16_t[]> regions;     // region id per hex, col + row × width
    std::unique_ptr<uint16_t[]> scratch;     // flood marks, made on demand
    std::vector<LandRegionStatsRecord> stats;
};
