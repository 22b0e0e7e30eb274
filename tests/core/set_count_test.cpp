/*
 * Holds set_count to the compiler's own popcount on empty, full, single-bit, both-ends and mixed
 * 64-bit sets.
 */
#include <gtest/gtest.h>

#include "core/square_sets.h"

TEST(SetCount, CountsEveryBit) {
    const SquareSet sets[] = {
        0, 1, SquareSet{1} << 63, 0x8000000000000001ULL, 0xFF00FF00FF00FF00ULL, ~SquareSet{0}, 0x0123456789ABCDEFULL};
    for (const SquareSet set : sets) EXPECT_EQ(set_count(set), __builtin_popcountll(set)) << std::hex << set;
}
