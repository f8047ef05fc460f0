// The test build traps an index past a fixed array instead of reading beyond it.
#include <gtest/gtest.h>
#include <array>

namespace {

volatile int outside = 4;

int ReadPastStdArray()
{
    std::array<int, 4> values{1, 2, 3, 4};
    return values[outside];
}

int ReadPastPlainArray()
{
    int values[4] = {1, 2, 3, 4};
    return values[outside];
}

} // namespace

TEST(HardeningDeathTest, IndexPastAFixedArrayTraps)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ReadPastStdArray(), "");
    EXPECT_DEATH(ReadPastPlainArray(), "");
}
