// A country's supply line: a breadth-first flood along roads from its command posts and large cities,
// through its own and allied buildings and its headquarters, with the blind corridors cut back.
#pragma once
#include <cstdint>
#include <vector>

class VRHCGame;

class VRHCSupplyLineMap {
public:
    static constexpr uint16_t UNREACHED = 0xFFFF;

    // Of the game in play; the game's own code passes its game.
    explicit VRHCSupplyLineMap(int country);
    VRHCSupplyLineMap(const VRHCGame& game, int country);

    // Adds the supply line that starts at the hex; several starts widen the same grids.
    void FloodFrom(int col, int row);
    bool IsReached(int col, int row) const;
    uint8_t GetLiveConnections(int col, int row) const;
    uint8_t GetReachedConnections(int col, int row) const;
    // The hex's road directions; on a bridge hex its link mask.
    static int GetHexConnections(int col, int row);
    static int GetHexConnections(const VRHCGame& game, int col, int row);

private:
    struct CutStart {
        int col;
        int row;
        int direction;
    };

    bool OnGrid(int col, int row) const { return col >= 0 && row >= 0 && col < width && row < height; }
    size_t Index(int col, int row) const { return static_cast<size_t>(col + row * width); }
    bool IsPassThrough(int col, int row) const;   // a building or an own headquarters
    bool CanEnter(int col, int row, int entrySide) const;
    void Cut(CutStart start);

    const VRHCGame& game;
    int country;
    int width;
    int height;
    std::vector<uint16_t> steps;
    std::vector<uint8_t> live;
    std::vector<uint8_t> reached;
};
