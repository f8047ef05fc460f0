// The shared random pool: 16384 bytes drawn four at a time through 24 byte orders, saved with the game.
#pragma once
#include <cstddef>
#include <cstdint>

class qfCFile;

#pragma pack(push, 1)
struct RandomPoolPosition {
    int32_t cell;        // 0..4095: bytes 4 * cell .. 4 * cell + 3
    int32_t orderRow;    // 0..23: how the four bytes are combined
    uint8_t reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(RandomPoolPosition) == 16);

// Peers and replays draw the same numbers only when they start from the same bytes and position and
// draw in the same order; every random decision of the rules goes through VRHCGame::GetRandom.
class RandomPool {
public:
    static constexpr int POOL_BYTES = 16384;
    static constexpr int CELL_COUNT = POOL_BYTES / 4;
    static constexpr int ORDER_ROWS = 24;

    RandomPool();

    void Fill();                                   // fresh bytes from rand(), position 0
    int Draw(int positionRow, int low, int high);  // a value in low..high
    // Negative values (a damaged record or a peer's message) wrap like positive ones.
    void SetPosition(int positionRow, int cellValue, int orderValue);

    void CopyTo(uint8_t* out) const;    // the pool bytes only
    void CopyFrom(const uint8_t* in);

    // Stored form: the in-use byte, then (when it is 1) the pool bytes and the position block.
    void Write(qfCFile& file) const;
    void Read(qfCFile& file);            // throws qfCFileError; on failure the pool is unchanged
    static void Skip(qfCFile& file);

    bool IsInUse() const { return inUse == 1; }
    int GetCell() const { return position.cell; }
    int GetOrderRow() const { return position.orderRow; }
    const uint8_t* GetBytes() const { return bytes; }

private:
    uint8_t bytes[POOL_BYTES];
    uint8_t inUse;
    uint8_t reserved;
    RandomPoolPosition position;
};
