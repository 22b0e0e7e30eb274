#pragma once
// Sets of real squares as 64-bit masks, bit i for square index i (a1 = bit 0 .. h8 = bit 63):
// the bit of each grid square, the rays from each square in the eight directions, and the
// squares strictly between two squares of a line. The tables are built at compile time. With
// the Board's set of occupied squares they answer "the first piece along a line" with one bit
// scan and "nothing stands between" with one mask test, where a walk would step square by
// square.

#include <stdint.h>

#include "core/square.h"

typedef uint64_t SquareSet;

// Directions, in the order of QUEEN_STEPS (-17, -16, -15, -1, 1, 15, 16, 17): the first four
// lead to lower square indexes, the last four to higher ones. The bishop's and the rook's
// directions in the order of their step lists:
inline constexpr int BISHOP_DIRECTIONS[4] = {0, 2, 5, 7};
inline constexpr int ROOK_DIRECTIONS[4] = {1, 3, 4, 6};
inline constexpr int QUEEN_DIRECTIONS[8] = {0, 1, 2, 3, 4, 5, 6, 7};
static inline constexpr int direction_downwards(int d) { return d < 4; }

struct SquareSetTables {
    SquareSet bit[BOARD_SQUARES];   // the square's bit; none for a border square
    SquareSet knight[64];           // the squares a knight reaches in one step
    SquareSet king[64];             // ... a king
    SquareSet ray[64][8];           // from the square (excluded) to the edge of the board
    SquareSet ray_last[64][8];      // the ray's last square; the origin itself for an empty ray
    SquareSet between[64][64];      // strictly between two squares of one line; else none
    uint8_t between_count[64][64];  // the king-step distance less one, 0 for equal squares
};

consteval SquareSetTables square_set_tables_build() {
    // File and rank steps of the eight directions; step = file step + 16 x rank step.
    constexpr int file_step[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    constexpr int rank_step[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    SquareSetTables t{};
    for (int i = 0; i < 64; i++) t.bit[sq_from_index(i)] = SquareSet{1} << i;
    for (int from = 0; from < 64; from++) {
        for (int k = 0; k < 8; k++) {
            t.knight[from] |= t.bit[sq_from_index(from) + KNIGHT_STEPS[k]];
            t.king[from] |= t.bit[sq_from_index(from) + KING_STEPS[k]];
        }
        for (int d = 0; d < 8; d++) {
            t.ray_last[from][d] = SquareSet{1} << from;
            SquareSet passed = 0;
            for (int f = (from & 7) + file_step[d], r = (from >> 3) + rank_step[d]; f >= 0 && f < 8 && r >= 0 && r < 8;
                 f += file_step[d], r += rank_step[d]) {
                const int to = f + 8 * r;
                t.ray[from][d] |= SquareSet{1} << to;
                t.ray_last[from][d] = SquareSet{1} << to;
                t.between[from][to] = passed;
                passed |= SquareSet{1} << to;
            }
        }
        for (int to = 0; to < 64; to++) {
            const int df = (to & 7) - (from & 7), dr = (to >> 3) - (from >> 3);
            const int af = df < 0 ? -df : df, ar = dr < 0 ? -dr : dr;
            const int distance = af > ar ? af : ar;
            t.between_count[from][to] = (uint8_t)(distance > 0 ? distance - 1 : 0);
        }
    }
    return t;
}

inline constexpr SquareSetTables SQUARE_SETS = square_set_tables_build();

constexpr SquareSet FILE_A_SQUARES = 0x0101010101010101ULL;
constexpr SquareSet FILE_H_SQUARES = FILE_A_SQUARES << 7;
constexpr SquareSet RANK_SQUARES[8] = {0xFFULL,       0xFFULL << 8,  0xFFULL << 16, 0xFFULL << 24,
                                       0xFFULL << 32, 0xFFULL << 40, 0xFFULL << 48, 0xFFULL << 56};

// Counting squares by bit arithmetic: the build targets processors without a counting
// instruction. set_rank_counts gives the number of squares of a set in each of its eight
// bytes (ranks), 0..8 per byte; such per-rank counts of up to 31 sets can be added up before
// one multiplication sums the bytes (rank_counts_total, at most 255), which shares the work
// among the sets.
static inline constexpr SquareSet set_rank_counts(SquareSet set) {
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    return (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}
static inline constexpr int rank_counts_total(SquareSet counts) {
    return (int)((counts * 0x0101010101010101ULL) >> 56);
}
// The number of squares in a set.
static inline constexpr int set_count(SquareSet set) { return rank_counts_total(set_rank_counts(set)); }

static inline SquareSet sq_bit(Square sq) { return SQUARE_SETS.bit[sq]; }
// The squares strictly between two real squares of a line; none for any other pair.
static inline SquareSet sq_between(Square a, Square b) { return SQUARE_SETS.between[sq_index(a)][sq_index(b)]; }
// The lowest square index of a non-empty set: a trailing-zero count.
static inline int set_lowest(SquareSet set) { return __builtin_ctzll(set); }
// The highest square index of a non-empty set: a plain x86-64 build has the bit scan from the
// top (the leading-zero count it is read from needs a later instruction set), a few cycles
// slower than the one from the bottom but cheaper than turning the set round.
static inline int set_highest(SquareSet set) { return 63 ^ __builtin_clzll(set); }

// The set on the board turned half round: square index i becomes 63 - i, and a direction d
// becomes the opposite direction 7 - d.
static inline SquareSet set_turned(SquareSet set) {
    set = __builtin_bswap64(set);                                                       // ranks
    set = ((set >> 1) & 0x5555555555555555ULL) | ((set & 0x5555555555555555ULL) << 1);  // files within
    set = ((set >> 2) & 0x3333333333333333ULL) | ((set & 0x3333333333333333ULL) << 2);  // each rank
    return ((set >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((set & 0x0F0F0F0F0F0F0F0FULL) << 4);
}

// The square index where the ray from square index from in direction d first meets a square
// of stops, or the ray's last square when it meets none (the origin for an empty ray). A ray
// towards lower indexes is read on the turned board (stops_turned = set_turned(stops)), where
// it leads towards higher ones and its first square is again the lowest bit.
static inline int set_ray_first(int from, int d, SquareSet stops, SquareSet stops_turned) {
    if (direction_downwards(d)) {
        const int turned = 63 - from;
        return 63 - set_lowest((SQUARE_SETS.ray[turned][7 - d] & stops_turned) | SQUARE_SETS.ray_last[turned][7 - d]);
    }
    return set_lowest((SQUARE_SETS.ray[from][d] & stops) | SQUARE_SETS.ray_last[from][d]);
}

consteval bool square_set_directions_match_steps() {
    for (int k = 0; k < 4; k++)
        if (BISHOP_STEPS[k] != QUEEN_STEPS[BISHOP_DIRECTIONS[k]] || ROOK_STEPS[k] != QUEEN_STEPS[ROOK_DIRECTIONS[k]])
            return false;
    for (int d = 0; d < 8; d++)
        if (direction_downwards(d) != (QUEEN_STEPS[d] < 0) || QUEEN_STEPS[7 - d] != -QUEEN_STEPS[d]) return false;
    return true;
}
static_assert(square_set_directions_match_steps());
