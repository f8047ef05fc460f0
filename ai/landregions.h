// The land region map of the computer player. So far: the flood that tells whether hexes stay
// connected to a start hex when one hex is taken away (the bridge approach search).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class VRHCLandRegionMap {
public:
    static constexpr int GRID_HEXES = 65536;

    // Land of terrain class B at (col, row); the caller answers for hexes on the map only.
    using LandTest = std::function<bool(int col, int row)>;

    VRHCLandRegionMap();

    // Marks, in the scratch grid, every land hex reachable from the start through land without
    // passing the excluded hex. The region grid is not touched. A start off the map marks nothing.
    void FloodFillExcluding(int width, int height, int startCol, int startRow, int excludedCol, int excludedRow,
                            const LandTest& isLand);
    bool IsMarked(int col, int row) const;
    void FreeScratch();
    bool HasScratch() const { return scratch != nullptr; }

    int GetRegionId(int col, int row) const;   // 0 = not land (no regions are built yet)

private:
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint16_t[]> regions;     // region id per hex, col + row × width
    std::unique_ptr<uint16_t[]> scratch;     // flood marks, made on demand
};
