// The reach sets of the evaluation's mobility against walks on the board's grid.
#include <gtest/gtest.h>

#include "core/board.h"
#include "eval/mobility_sets.h"

namespace {

// The squares a piece on from reaches along the steps (each taken once if !slides): every
// empty square up to the first piece, and that piece's square; none beyond the border.
SquareSet walked_reach(const Board *board, Square from, const int *steps, int slides) {
    SquareSet reach = 0;
    for (const int *step = steps; *step != 0; step++) {
        for (Square sq = from + *step; board->cells[sq] != OffBoard; sq += *step) {
            reach |= sq_bit(sq);
            if (!slides || board->cells[sq] != Empty) break;
        }
    }
    return reach;
}

}  // namespace

// Every square of positions with pieces on the edges, in the corners and next to each other,
// as the origin whether it is empty or not.
TEST(MOBILITY_SETS, ReachMatchesAWalk) {
    const char *const fens[] = {
        START_FEN,
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "qn2k1nq/1p4p1/8/3pp3/3PP3/8/1P4P1/QN2K1NQ w - - 0 1",
    };
    Board board;
    for (const char *fen : fens) {
        board_from_fen(&board, fen);
        for (int i = 0; i < 64; i++) {
            const Square from = sq_from_index(i);
            EXPECT_EQ(SQUARE_SETS.knight[i], walked_reach(&board, from, KNIGHT_STEPS, 0)) << fen << " " << i;
            EXPECT_EQ(mobility_bishop_reach(board.occupied, i), walked_reach(&board, from, BISHOP_STEPS, 1))
                << fen << " " << i;
            EXPECT_EQ(mobility_rook_reach(board.occupied, i), walked_reach(&board, from, ROOK_STEPS, 1))
                << fen << " " << i;
        }
    }
}
