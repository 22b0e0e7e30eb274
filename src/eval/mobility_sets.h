#pragma once
// The squares a bishop, rook or queen reaches from a square of a given board, as sets
// by square index (core/square_sets.h): every empty square up to the first piece on each ray,
// and that piece's square. The evaluation counts its mobility units on these sets.
//
// A slider's set is found per line through its square without scanning the line: the rank
// from a table of the six inner squares of a rank; the file and the two diagonals, which have
// at most one square on each rank, by the subtraction below.

#include <stdint.h>

#include "core/square_sets.h"

struct MobilitySetTables {
    SquareSet file[64];           // the square's file, the square itself left out
    SquareSet diagonal[64];       // its a1-h8 diagonal, the square left out
    SquareSet anti_diagonal[64];  // its a8-h1 diagonal, the square left out
    SquareSet flipped_bit[64];    // the bit of the square mirrored by rank (index ^ 56)
    // Squares of its own rank (bit f for file f) that a slider on file f reaches, by the
    // occupied squares among the rank's six inner ones (files b..g as bits 0..5).
    uint8_t rank_reach[8][64];
};

consteval MobilitySetTables mobility_set_tables_build() {
    MobilitySetTables t{};
    for (int i = 0; i < 64; i++) {
        const int f = i & 7, r = i >> 3;
        for (int j = 0; j < 64; j++) {
            if (j == i) continue;
            const int jf = j & 7, jr = j >> 3;
            if (jf == f) t.file[i] |= SquareSet{1} << j;
            if (jf - f == jr - r) t.diagonal[i] |= SquareSet{1} << j;
            if (jf - f == r - jr) t.anti_diagonal[i] |= SquareSet{1} << j;
        }
        t.flipped_bit[i] = SquareSet{1} << (i ^ 56);
    }
    for (int f = 0; f < 8; f++) {
        for (int inner = 0; inner < 64; inner++) {
            const int occupied = inner << 1;
            int reach = 0;
            for (int g = f + 1; g < 8; g++) {
                reach |= 1 << g;
                if (occupied & (1 << g)) break;
            }
            for (int g = f - 1; g >= 0; g--) {
                reach |= 1 << g;
                if (occupied & (1 << g)) break;
            }
            t.rank_reach[f][inner] = (uint8_t)reach;
        }
    }
    return t;
}

inline constexpr MobilitySetTables MOBILITY_SETS = mobility_set_tables_build();

// The squares of a file or diagonal `line` (the slider's square left out) that a slider with
// bit `bit` reaches on the board `occupied`. Subtracting the slider's bit from the occupied
// squares of the line borrows through the empty squares above it up to the first piece, so
// the bits that change are the reach upwards; the same on the board mirrored by rank (a byte
// swap, as the line has one square per rank) gives the reach downwards.
static inline SquareSet mobility_line_reach(SquareSet occupied, SquareSet line, SquareSet bit, SquareSet flipped_bit) {
    const SquareSet up = occupied & line;
    const SquareSet down = __builtin_bswap64(up);
    return ((up - bit) ^ __builtin_bswap64(down - flipped_bit)) & line;
}

static inline SquareSet mobility_rank_reach(SquareSet occupied, int index) {
    const int shift = index & 56;
    return SquareSet{MOBILITY_SETS.rank_reach[index & 7][(occupied >> (shift + 1)) & 63]} << shift;
}

static inline SquareSet mobility_bishop_reach(SquareSet occupied, int index) {
    const SquareSet bit = SquareSet{1} << index, flipped = MOBILITY_SETS.flipped_bit[index];
    return mobility_line_reach(occupied, MOBILITY_SETS.diagonal[index], bit, flipped) |
           mobility_line_reach(occupied, MOBILITY_SETS.anti_diagonal[index], bit, flipped);
}

static inline SquareSet mobility_rook_reach(SquareSet occupied, int index) {
    const SquareSet bit = SquareSet{1} << index;
    return mobility_line_reach(occupied, MOBILITY_SETS.file[index], bit, MOBILITY_SETS.flipped_bit[index]) |
           mobility_rank_reach(occupied, index);
}
