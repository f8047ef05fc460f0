// The computer player's scope grid and the connectivity flood of the land regions.
#include "ai_map_analysis.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(AiMapAnalysisTest, TheScopeIsABitGrid256HexesWide)
{
    VRHCAiMapAnalysis analysis;
    EXPECT_FALSE(analysis.IsHexInScope(3, 2));
    analysis.AddToScope(3, 2, false);
    analysis.AddToScope(255, 255, false);
    analysis.AddToScope(7, 7, true);
    EXPECT_TRUE(analysis.IsHexInScope(3, 2));
    EXPECT_FALSE(analysis.IsHexInScope(2, 3));
    EXPECT_FALSE(analysis.IsHexInScope(3 + 256, 1));   // the same bit, were it not refused
    EXPECT_TRUE(analysis.IsHexInScope(255, 255));
    EXPECT_FALSE(analysis.IsHexInScope(7, 7));
    EXPECT_TRUE(analysis.IsHexInTargetScope(7, 7));
    EXPECT_FALSE(analysis.IsHexInScope(-1, 0));
    EXPECT_FALSE(analysis.IsHexInScope(0, 256));
}

namespace {

// A map drawn as rows of text: '#' land, '.' water.
struct TextMap {
    std::vector<std::string> rows;
    int Width() const { return static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    bool IsLand(int col, int row) const { return rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == '#'; }
};

std::vector<std::string> Marks(VRHCLandRegionMap& regions, const TextMap& map)
{
    std::vector<std::string> out;
    for (int row = 0; row < map.Height(); ++row) {
        std::string line;
        for (int col = 0; col < map.Width(); ++col)
            line += regions.IsMarked(col, row) ? 'x' : map.rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(LandRegionMapTest, TheFloodStopsAtWaterAndAtTheExcludedHex)
{
    // Odd rows are shifted right: (2, 1) touches (2, 0), (3, 0), (1, 1), (3, 1), (2, 2), (3, 2).
    TextMap map{{"###..",
                 "..#..",
                 "..##.",
                 "...#."}};
    VRHCLandRegionMap regions;
    auto isLand = [&map](int col, int row) { return map.IsLand(col, row); };
    regions.FloodFillExcluding(map.Width(), map.Height(), 0, 0, -1, -1, isLand);
    EXPECT_EQ(Marks(regions, map), (std::vector<std::string>{"xxx..", "..x..", "..xx.", "...x."}));

    // Without the neck (2, 1) the south part is cut off.
    regions.FloodFillExcluding(map.Width(), map.Height(), 0, 0, 2, 1, isLand);
    EXPECT_EQ(Marks(regions, map), (std::vector<std::string>{"xxx..", "..#..", "..##.", "...#."}));
    EXPECT_EQ(regions.GetRegionId(0, 0), 0);   // the region grid is not touched

    regions.FreeScratch();
    EXPECT_FALSE(regions.HasScratch());
    EXPECT_FALSE(regions.IsMarked(0, 0));

    // A start off the map marks nothing.
    regions.FloodFillExcluding(map.Width(), map.Height(), -1, 0, -1, -1, isLand);
    EXPECT_FALSE(regions.IsMarked(0, 0));
}
