// Application object: module paths and the random range.
#include "app.h"
#include <climits>
#include <gtest/gtest.h>
#include <set>

TEST(App, ModuleDirectoryEndsInABackslashAndPrefixesThePath)
{
    std::string path, directory;
    EXPECT_GT(theApp.GetModulePath(path), 0u);
    theApp.GetModuleDirectory(directory);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(path.compare(0, directory.size(), directory), 0);
    EXPECT_EQ(path.find('\\', directory.size()), std::string::npos);
}

TEST(App, WindowLookupMutexExistsBeforeMain)
{
    EXPECT_NE(windowLookupMutex, nullptr);
}

TEST(App, RandomInRange)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomInRange(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = RandomInRange(-3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty range (high = low - 1) takes the modulus 65535.
    srand(1);
    int expected = static_cast<int>(static_cast<unsigned>(rand()) % 65535u);
    srand(1);
    EXPECT_EQ(RandomInRange(0, -1), expected);
    // The generator only reaches the first 32768 values of a wider range.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(RandomInRange(0, 100000), 32768);
    // The widest ranges: the modulus is an unsigned number, 2^32 values wrap to 0 and become 65535.
    struct Case {
        int low, high;
        long long first, last;   // the values the generator can reach
    } cases[] = {
        {0, INT_MAX, 0, 32767},
        {-1, INT_MAX, -1, 32766},
        {INT_MIN, INT_MAX, INT_MIN, INT_MIN + 32767LL},
        {INT_MIN, -1, INT_MIN, INT_MIN + 32767LL},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            int value = RandomInRange(c.low, c.high);
            EXPECT_GE(value, c.first) << c.low << " " << c.high;
            EXPECT_LE(value, c.last) << c.low << " " << c.high;
        }
    }
    srand(7);
    expected = INT_MIN + static_cast<int>(static_cast<unsigned>(rand()) % 65535u);
    srand(7);
    EXPECT_EQ(RandomInRange(INT_MIN, INT_MAX), expected);
}
