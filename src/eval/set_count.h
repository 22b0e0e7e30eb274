#pragma once
// The number of squares in a set of squares (core/square_sets.h).

#include "core/square_sets.h"

// A population count by bit arithmetic: the build targets processors without a counting
// instruction.
static inline int set_count(SquareSet set) {
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return (int)((set * 0x0101010101010101ULL) >> 56);
}
