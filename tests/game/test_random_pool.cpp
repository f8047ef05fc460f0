// The random pool: draw order, positions, wrap-around and the stored form.
#include "error.h"
#include "memory_file.h"
#include "random_pool.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A pool in use holding bytes 0, 1, 2, ... (mod 251, so that the orders give distinct values).
std::unique_ptr<RandomPool> CountingPool()
{
    // Pool bytes run from 0 to 250, so the first cells hold 00 01 02 03, then 04 05 06 07, and a
    // drawn value shows which bytes it took and in which order.
    auto pool = std::make_unique<RandomPool>();
    pool->Fill();
    std::vector<uint8_t> bytes(RandomPool::POOL_BYTES);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    pool->CopyFrom(bytes.data());
    return pool;
}

// The width is -2 - 0 + 1 taken as unsigned, 0xFFFFFFFF, so the reduction leaves the drawn value
// as it is. The one value it would change is 0xFFFFFFFF itself, which bytes of at most 250 cannot
// form.
uint32_t FullDraw(RandomPool& pool)
{
    // The range 0..0xFFFFFFFE is as wide as a draw gets without the 0xFFFF fallback.
    return static_cast<uint32_t>(pool.Draw(0, 0, -2));
}

std::vector<uint8_t> StoredForm(const RandomPool& pool)
{
    // Writes through a real file: the memory file does not write.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "randompool-stored.bin";
    {
        // The inner block ends the writing object's life before the same path is opened again for
        // reading.
        qfCFile file(path.c_str(), FM_CREATE);
        pool.Write(file);
    }
    qfCFile file(path.c_str(), FM_READ);
    std::vector<uint8_t> bytes(file.GetSize());
    if (!bytes.empty())
        ReadExactly(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closed by hand because the object lives until the return, and an open handle can stop
    // Windows from deleting the file.
    file.Close();
    DeleteFileA(path.c_str());
    return bytes;
}

} // namespace

TEST(RandomPoolTest, FirstDrawsCombineTheCellBigEndianThroughOrderRowZero)
{
    auto pool = CountingPool();
    EXPECT_EQ(FullDraw(*pool), 0x00010203u);
    EXPECT_EQ(pool->GetCell(), 1);
    EXPECT_EQ(FullDraw(*pool), 0x04050607u);
    // The range shifts and reduces: 10 + v mod 7.
    pool->SetPosition(0, 0, 0);
    // 0x00010203 is 66051, and 66051 mod 7 is 6, so the result is 16: the upper bound belongs to
    // the range.
    EXPECT_EQ(pool->Draw(0, 10, 16), 10 + static_cast<int>(0x00010203u % 7));
}

TEST(RandomPoolTest, TheWrapMovesToTheNextOrderRowAndBackToTheStart)
{
    auto pool = CountingPool();
    // One draw uses one cell of four bytes, so 4096 draws use up the pool once. The same bytes
    // then serve again in another order.
    for (int i = 0; i < RandomPool::CELL_COUNT; ++i)
        FullDraw(*pool);
    EXPECT_EQ(pool->GetCell(), 0);
    EXPECT_EQ(pool->GetOrderRow(), 1);
    // The 4097th draw: cell 0 through row 1, bytes 0, 1, 3, 2.
    EXPECT_EQ(FullDraw(*pool), 0x00010302u);

    pool->SetPosition(0, 0, 0);
    // 4096 cells times 24 order rows give 98304 draws before the sequence repeats, one pass for
    // each order of four bytes.
    for (int i = 0; i < RandomPool::CELL_COUNT * RandomPool::ORDER_ROWS; ++i)
        FullDraw(*pool);
    EXPECT_EQ(pool->GetCell(), 0);
    EXPECT_EQ(pool->GetOrderRow(), 0);
}

TEST(RandomPoolTest, OrderRowsFollowTheTable)
{
    auto pool = CountingPool();
    // Cell 0 holds its own byte indexes, so each value spells out its row: row 5 reads bytes 0, 3,
    // 2, 1. The rows are not in sorted order: row 14 is 2, 0, 1, 3, where a sorted list would have
    // 2, 1, 0, 3. A generated table would therefore change the draws.
    struct Case { int row; uint32_t value; } cases[] = {
        {5, 0x00030201u}, {9, 0x01020300u}, {14, 0x02000103u}, {18, 0x03010200u}, {23, 0x03000201u}};
    for (const Case& c : cases) {
        pool->SetPosition(0, 0, c.row);
        EXPECT_EQ(FullDraw(*pool), c.value) << "row " << c.row;
    }
}

TEST(RandomPoolTest, SetPositionTakesRemainders)
{
    auto pool = CountingPool();
    // 5000 - 4096 is 904 and 25 - 24 is 1.
    pool->SetPosition(0, 5000, 25);
    EXPECT_EQ(pool->GetCell(), 904);
    EXPECT_EQ(pool->GetOrderRow(), 1);
    // A damaged record or message may carry negative values: they wrap instead of indexing outside.
    pool->SetPosition(0, -1, -1);
    EXPECT_EQ(pool->GetCell(), 4095);
    EXPECT_EQ(pool->GetOrderRow(), 23);
    // Cell 4095 starts at byte 16380, and row 23 takes its bytes in the order 3, 0, 2, 1. The
    // remainders are 68, 65, 67 and 66, which makes 0x44414342.
    EXPECT_EQ(FullDraw(*pool), static_cast<uint32_t>((16383 % 251) << 24 | (16380 % 251) << 16 |
                                                     (16382 % 251) << 8 | (16381 % 251)));
}

// Any value mod 1 is 0, so the result is known beforehand, yet the draw still uses a cell.
// Skipping it would shift every later draw of a pool that must stay in step with another.
TEST(RandomPoolTest, ARangeOfWidthOneStillAdvances)
{
    auto pool = CountingPool();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool->Draw(0, 5, 5), 5);
    EXPECT_EQ(pool->GetCell(), 3);
    // A width that wraps to 0 reduces by 0xFFFF.
    pool->SetPosition(0, 0, 0);
    // 66051 mod 65535 is 516.
    EXPECT_EQ(pool->Draw(0, 0, -1), static_cast<int>(0x00010203u % 0xFFFFu));
}

TEST(RandomPoolTest, SameBytesAndPositionGiveTheSameSequence)
{
    auto first = std::make_unique<RandomPool>();
    first->Fill();
    first->SetPosition(0, 1234, 7);
    auto second = std::make_unique<RandomPool>();
    second->Fill();
    std::vector<uint8_t> bytes(RandomPool::POOL_BYTES);
    first->CopyTo(bytes.data());
    second->CopyFrom(bytes.data());
    // The position is set apart from the bytes; two pools agree when both are the same.
    second->SetPosition(0, 1234, 7);
    const int ranges[][2] = {{0, 99}, {1, 6}, {5, 5}, {-50, 50}, {0, 1}, {100, 100000}};
    // From cell 1234, 5000 draws pass the end of the pool and finish at cell 2138 of row 8, so the
    // change of order row is compared too.
    for (int i = 0; i < 5000; ++i) {
        const int* range = ranges[i % 6];
        ASSERT_EQ(first->Draw(0, range[0], range[1]), second->Draw(0, range[0], range[1])) << i;
    }
    EXPECT_EQ(first->GetCell(), second->GetCell());
}

TEST(RandomPoolTest, StoredFormRoundTripsAndAnEmptyPoolStoresOneByte)
{
    auto pool = CountingPool();
    pool->SetPosition(0, 77, 3);
    std::vector<uint8_t> stored = StoredForm(*pool);
    ASSERT_EQ(stored.size(), 1u + RandomPool::POOL_BYTES + 16);
    EXPECT_EQ(stored[0], 1);
    // The position follows the in-use byte and the pool bytes as little-endian integers of four
    // bytes. 77 and 3 fit in the lowest byte, so looking at one byte is enough.
    EXPECT_EQ(stored[1 + RandomPool::POOL_BYTES], 77);
    EXPECT_EQ(stored[1 + RandomPool::POOL_BYTES + 4], 3);

    auto loaded = std::make_unique<RandomPool>();
    VRHCMemoryFile file(stored.data(), static_cast<uint32_t>(stored.size()));
    loaded->Read(file);
    EXPECT_TRUE(loaded->IsInUse());
    EXPECT_EQ(loaded->GetCell(), 77);
    EXPECT_EQ(memcmp(loaded->GetBytes(), pool->GetBytes(), RandomPool::POOL_BYTES), 0);
    // Equal draws also show that order row 3 came back, since another row would combine the same
    // cell differently.
    EXPECT_EQ(loaded->Draw(0, 0, 1000), pool->Draw(0, 0, 1000));

    EXPECT_EQ(StoredForm(RandomPool()), std::vector<uint8_t>{0});
}

TEST(RandomPoolTest, AStoredInUseByteOfZeroLoadsAnEmptyPool)
{
    auto pool = CountingPool();
    uint8_t stored[] = {0, 0xAA, 0xBB};
    VRHCMemoryFile file(stored, sizeof stored);
    pool->Read(file);
    EXPECT_FALSE(pool->IsInUse());
    EXPECT_EQ(pool->GetCell(), 0);
    // Byte 1 was 1 before the read, so 0 here shows that the old contents were wiped; byte 0 was 0
    // already and would show nothing.
    EXPECT_EQ(pool->GetBytes()[1], 0);
    // Reading stops after the in-use byte, so 0xAA is left for whatever is read next.
    EXPECT_EQ(file.GetPosition(), 1u);
    // Draws then come from rand() and do not move the position.
    int value = pool->Draw(0, 3, 9);
    EXPECT_GE(value, 3);
    EXPECT_LE(value, 9);
    EXPECT_EQ(pool->GetCell(), 0);
}

TEST(RandomPoolTest, ADamagedStoredPoolIsRefusedAndLeavesThePoolAsItWas)
{
    auto good = CountingPool();
    std::vector<uint8_t> stored = StoredForm(*good);
    // SetPosition wraps a position outside the range, but Read refuses it: 4096 and 24 are the
    // first values past the last cell and the last row.
    struct Case { const char* name; size_t size; int cell; int row; } cases[] = {
        {"truncated bytes", 100, 0, 0},
        {"no position", 1 + RandomPool::POOL_BYTES + 8, 0, 0},
        {"cell out of range", stored.size(), 4096, 0},
        {"negative cell", stored.size(), -1, 0},
        {"order row out of range", stored.size(), 0, 24},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(stored.begin(), stored.begin() + static_cast<long>(c.size));
        // The shortened copies end before or inside the position, so patching it there would write
        // past the vector.
        if (c.size == stored.size()) {
            memcpy(&bytes[1 + RandomPool::POOL_BYTES], &c.cell, 4);
            memcpy(&bytes[1 + RandomPool::POOL_BYTES + 4], &c.row, 4);
            bytes[1] = 0xEE;
        }
        auto pool = std::make_unique<RandomPool>();
        // A position other than zero tells a pool left alone from one that was reset.
        pool->SetPosition(0, 9, 2);
        VRHCMemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
        try {
            pool->Read(file);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (qfCError* error) {
            // The error is thrown as a pointer, and the catcher has to free it.
            delete error;
        }
        EXPECT_FALSE(pool->IsInUse()) << c.name;
        EXPECT_EQ(pool->GetCell(), 9) << c.name;
        EXPECT_EQ(pool->GetBytes()[1], 0) << c.name;
    }
}

TEST(RandomPoolTest, SkipPassesOverAStoredPool)
{
    auto pool = CountingPool();
    std::vector<uint8_t> stored = StoredForm(*pool);
    // The extra byte shows where Skip stopped: one byte too few or too many would make the next
    // read miss 0x5A.
    stored.push_back(0x5A);
    VRHCMemoryFile file(stored.data(), static_cast<uint32_t>(stored.size()));
    RandomPool::Skip(file);
    uint8_t next = 0;
    file.Read(&next, 1);
    EXPECT_EQ(next, 0x5A);

    // An empty pool takes a single byte, so Skip must look at the in-use byte before it moves on.
    uint8_t empty[] = {0, 0x5B};
    VRHCMemoryFile emptyFile(empty, sizeof empty);
    RandomPool::Skip(emptyFile);
    emptyFile.Read(&next, 1);
    EXPECT_EQ(next, 0x5B);
}
