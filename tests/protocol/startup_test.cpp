/*
 * Checks how a hash size in megabytes becomes an entry count, limits included.
 */
#include <gtest/gtest.h>

#include "protocol/startup.h"

TEST(Startup, HashSizeIsClampedToItsDeclaredRange) {
    // At 65536 entries per megabyte, 24 would give 1572864; the expected count is the power of two
    // below, 1048576.
    struct Case {
        int megabytes;
        uint32_t entries;
    } cases[] = {
        {1, 65536}, {16, 1048576}, {24, 1048576},    {1024, 67108864},
        {0, 65536}, {-5, 65536},   {2048, 67108864}, {5000, 67108864},
    };
    for (const Case &c : cases) EXPECT_EQ(startup_hash_entry_count(c.megabytes), c.entries) << c.megabytes;
}
