#include <gtest/gtest.h>

#include "core/board.h"
#include "core/square_sets.h"

namespace {

// The first square a walk on the grid meets from `from` along QUEEN_STEPS[d]: the first
// occupied one, else the last real square before the border, else (an empty ray) `from`;
// *passed gets the squares walked over before it.
Square walk_first(const Board *board, Square from, int d, SquareSet *passed) {
    Square met = from;
    *passed = 0;
    for (Square sq = from + QUEEN_STEPS[d]; board->cells[sq] != OffBoard; sq += QUEEN_STEPS[d]) {
        if (met != from) *passed |= sq_bit(met);
        met = sq;
        if (board->cells[sq] != Empty) break;
    }
    return met;
}

}  // namespace

// Every square and direction of a few positions, both halves of the board's directions (the
// ones towards lower indexes are read on the turned set): the scan meets what the walk meets,
// the squares between are the ones the walk passed, and the Board's set matches its cells.
TEST(SQUARE_SETS, RayScanMeetsWhatAWalkMeets) {
    const char *const fens[] = {
        START_FEN,
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    Board board;
    for (const char *fen : fens) {
        board_from_fen(&board, fen);
        SquareSet occupied = 0, men[2] = {0, 0};
        for (int i = 0; i < 64; i++) {
            const Piece piece = board.cells[sq_from_index(i)];
            if (piece == Empty) continue;
            occupied |= SquareSet{1} << i;
            men[piece_colour(piece)] |= SquareSet{1} << i;
        }
        ASSERT_EQ(board.occupied, occupied) << fen;
        ASSERT_EQ(board.men[White], men[White]) << fen;
        ASSERT_EQ(board.men[Black], men[Black]) << fen;
        const SquareSet turned = set_turned(board.occupied);
        for (int i = 0; i < 64; i++) {
            const Square from = sq_from_index(i);
            for (int d = 0; d < 8; d++) {
                SquareSet passed;
                const Square walked = walk_first(&board, from, d, &passed);
                const int met = set_ray_first(i, d, board.occupied, turned);
                ASSERT_EQ(sq_from_index(met), walked) << fen << " from " << i << " direction " << d;
                EXPECT_EQ(SQUARE_SETS.between[i][met], passed) << fen << " from " << i << " direction " << d;
                EXPECT_EQ(SQUARE_SETS.between_count[i][met], __builtin_popcountll(passed));
            }
        }
    }
}

TEST(SQUARE_SETS, BetweenOnlyOnLines) {
    EXPECT_EQ(SQUARE_SETS.between[0][63], 0x0040201008040200ULL);  // a1-h8: b2..g7
    EXPECT_EQ(SQUARE_SETS.between[63][0], 0x0040201008040200ULL);
    EXPECT_EQ(SQUARE_SETS.between[0][7], 0x7EULL);  // a1-h1
    EXPECT_EQ(SQUARE_SETS.between[0][17], 0u);      // a1-b3: a knight's step
    EXPECT_EQ(SQUARE_SETS.between[0][1], 0u);       // neighbours
    EXPECT_EQ(SQUARE_SETS.between_count[0][63], 6);
    EXPECT_EQ(set_turned(1), SquareSet{1} << 63);
    EXPECT_EQ(set_turned(0x0102ULL), (SquareSet{1} << 62) | (SquareSet{1} << 55));
}
