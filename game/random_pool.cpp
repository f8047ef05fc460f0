// The random pool: draws, positions and the stored form.
#include "random_pool.h"
#include "app.h"
#include "error.h"
#include "file.h"
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// For each order row, which byte of the cell goes to the result's bytes, most significant first.
const uint8_t byteOrders[RandomPool::ORDER_ROWS][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 3, 1, 0}, {2, 3, 0, 1},
    {3, 1, 2, 0}, {3, 1, 0, 2}, {3, 2, 1, 0}, {3, 2, 0, 1}, {3, 0, 1, 2}, {3, 0, 2, 1},
};

// The remainder takes the sign of value: -1 with a count of 24 leaves -1, which becomes 23. The
// count must be above 0.
int WrapIndex(int value, int count)
{
    int remainder = value % count;
    return remainder < 0 ? remainder + count : remainder;
}

} // namespace

// With inUse at 0, draws go to RandomInRange until Fill or the Read of a stored pool sets it to 1.
RandomPool::RandomPool()
{
    memset(bytes, 0, sizeof bytes);
    inUse = 0;
    reserved = 0;
    memset(&position, 0, sizeof position);
}

void RandomPool::Fill()
{
    inUse = 1;
    // The bytes come from rand, so the same seed and the same earlier calls give the same pool.
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(rand() & 0xFF);
    memset(&position, 0, sizeof position);
}

int RandomPool::Draw(int, int low, int high)
{
    // Taken before the draw, because DrawValue moves the position on and the log must show the
    // cell that was used.
    RandomDrawRecord draw{drawCaller, position.cell, position.orderRow, low, high, 0};
    draw.value = DrawValue(low, high);
    if (drawLog)
        drawLog->OnDraw(draw);
    return draw.value;
}

int RandomPool::DrawValue(int low, int high)
{
    if (inUse != 1)
        return RandomInRange(low, high);
    const uint8_t* cell = bytes + 4 * position.cell;
    const uint8_t* order = byteOrders[position.orderRow];
    // With order row {1, 0, 2, 3} the cell bytes 1, 2, 3, 4 give 0x02010304.
    uint32_t value = static_cast<uint32_t>(cell[order[0]]) << 24 | static_cast<uint32_t>(cell[order[1]]) << 16 |
                     static_cast<uint32_t>(cell[order[2]]) << 8 | cell[order[3]];
    // After the last cell the pool is read again with the next byte order, so the positions repeat
    // only after CELL_COUNT x ORDER_ROWS draws.
    if (++position.cell == CELL_COUNT) {
        position.cell = 0;
        if (++position.orderRow == ORDER_ROWS)
            position.orderRow = 0;
    }
    // Unsigned arithmetic lets a wide range wrap instead of overflowing. For 3..8 the width is 6,
    // and a cell value of 20 gives 3 + 20 % 6 = 5.
    uint32_t width = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1;
    // The full int range wraps to 0, as does a high one below low, and a remainder by 0 is
    // undefined.
    if (width == 0)
        width = 0xFFFF;
    return static_cast<int>(static_cast<uint32_t>(low) + value % width);
}

void RandomPool::SetPosition(int, int cellValue, int orderValue)
{
    // Wrapping keeps both indexes inside their tables, which DrawValue relies on without a check.
    position.cell = WrapIndex(cellValue, CELL_COUNT);
    position.orderRow = WrapIndex(orderValue, ORDER_ROWS);
}

void RandomPool::CopyTo(uint8_t* out) const
{
    memcpy(out, bytes, sizeof bytes);
}

void RandomPool::CopyFrom(const uint8_t* in)
{
    // Only the bytes change; inUse and the position stay as they were.
    memcpy(bytes, in, sizeof bytes);
}

void RandomPool::Write(qfCFile& file) const
{
    WriteExactly(file, &inUse, 1);
    // A pool not in use is stored as its first byte alone. Read and Skip depend on this layout and
    // must change with it.
    if (inUse == 1) {
        WriteExactly(file, bytes, sizeof bytes);
        WriteExactly(file, &position, sizeof position);
    }
}

void RandomPool::Read(qfCFile& file)
{
    uint8_t storedInUse = 0;
    ReadExactly(file, &storedInUse, 1);
    if (storedInUse != 1) {
        memset(bytes, 0, sizeof bytes);
        memset(&position, 0, sizeof position);
        inUse = storedInUse;
        return;
    }
    // Read into a copy: a damaged file must not leave a half-replaced pool behind.
    std::vector<uint8_t> storedBytes(POOL_BYTES);
    RandomPoolPosition storedPosition;
    ReadExactly(file, storedBytes.data(), POOL_BYTES);
    ReadExactly(file, &storedPosition, sizeof storedPosition);
    // These values index the pool and the order table, so a bad one fails here, before any member
    // has changed.
    if (storedPosition.cell < 0 || storedPosition.cell >= CELL_COUNT || storedPosition.orderRow < 0 ||
        storedPosition.orderRow >= ORDER_ROWS)
        throw new qfCFileError(FE_READ, static_cast<const char*>(nullptr));
    memcpy(bytes, storedBytes.data(), sizeof bytes);
    position = storedPosition;
    inUse = 1;
}

// Steps over exactly what Write stores, relative to the current position, without checking the
// contents.
void RandomPool::Skip(qfCFile& file)
{
    uint8_t storedInUse = 0;
    ReadExactly(file, &storedInUse, 1);
    if (storedInUse == 1)
        file.Seek(POOL_BYTES + static_cast<long>(sizeof(RandomPoolPosition)), 1);
}
