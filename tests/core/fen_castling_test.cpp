// The castling field of a FEN: the standard reading, and the three forms of a Chess960 game
// (KQkq for the outermost rook, rook file letters, X-FEN), with the rook each right keeps
// and the rights dropped when their king or rook is not in place.
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"

namespace {

Board board;

// The rights held, each as its flag letter and the rook's square: "K:h1 Q:a1 ..." .
std::string rights_text(const Board *b) {
    static const char Flags[4] = {'K', 'Q', 'k', 'q'};
    std::string out;
    for (int bit = 0; bit < 4; bit++) {
        if (!(b->castle_rights & (1 << bit))) continue;
        char square[3];
        sq_write_text(b->castle_rook[bit], square, sizeof square);
        if (!out.empty()) out += ' ';
        out += std::string(1, Flags[bit]) + ":" + square;
    }
    return out;
}

}  // namespace

TEST(FenCastling, RightsAndTheirRooks) {
    struct Case {
        const char *fen;
        int chess960;
        const char *rights;
        int general;  // a right off e1/e8 and the corners
    } cases[] = {
        // Standard reading: only e1/e8 and the corners, as always.
        {START_FEN, 0, "K:h1 Q:a1 k:h8 q:a8", 0},
        {"bqnb1rkr/pp3ppp/8/8/8/8/PP3PPP/BQNB1RKR w KQkq - 0 1", 0, "", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 0, "K:h1 q:a8", 0},
        // Chess960: KQkq name the outermost rook of each wing.
        {START_FEN, 1, "K:h1 Q:a1 k:h8 q:a8", 0},
        {"bqnb1rkr/pp3ppp/8/8/8/8/PP3PPP/BQNB1RKR w KQkq - 0 1", 1, "K:h1 Q:f1 k:h8 q:f8", 1},
        {"4k3/8/8/8/8/8/8/RR2K1RR w KQ - 0 1", 1, "K:h1 Q:a1", 0},
        // File letters name the rook; in any order, the wing by the side of the king.
        {"bqnb1rkr/pp3ppp/8/8/8/8/PP3PPP/BQNB1RKR w HFhf - 0 1", 1, "K:h1 Q:f1 k:h8 q:f8", 1},
        {"bqnb1rkr/pp3ppp/8/8/8/8/PP3PPP/BQNB1RKR w fhFH - 0 1", 1, "K:h1 Q:f1 k:h8 q:f8", 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", 1, "K:h1 Q:a1 k:h8 q:a8", 0},
        // X-FEN: a file letter for an inner rook, KQkq for the others.
        {"4k3/8/8/8/8/8/8/RR2K1RR w BG - 0 1", 1, "K:g1 Q:b1", 1},
        {"rr2k2r/8/8/8/8/8/8/4K3 b kb - 0 1", 1, "k:h8 q:b8", 1},
        // Dropped: no rook on that file or wing, no king on the back rank, the king's own
        // file, a second letter for a wing already read.
        {"4k3/8/8/8/8/8/8/R3K3 w KQG - 0 1", 1, "Q:a1", 0},
        {"4k3/8/8/8/8/4K3/8/R6R w KQ - 0 1", 1, "", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w E - 0 1", 1, "", 0},
        {"4k3/8/8/8/8/8/8/R3KR1R w FH - 0 1", 1, "K:f1", 1},
        {"4k3/8/8/8/8/8/8/r3K2R w Q - 0 1", 1, "", 0},  // the a1 rook is Black's
        {"4k3/8/8/8/8/8/8/RK6 w Q - 0 1", 1, "Q:a1", 1},
        {"4k3/8/8/8/8/8/8/RK6 w K - 0 1", 1, "", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 1, "", 0},
        {"4k3/8/8/8/8/8/8/R3K2R w", 1, "", 0},
    };
    for (const Case &c : cases) {
        int pos = -1;
        ASSERT_TRUE(board_from_fen_checked(&board, c.fen, &pos, c.chess960)) << c.fen << " pos=" << pos;
        EXPECT_EQ(rights_text(&board), c.rights) << c.fen;
        EXPECT_EQ(board.castle_general, c.general) << c.fen;
        EXPECT_EQ(board.chess960, c.chess960) << c.fen;
    }
}

// Rook letters are no castling letters of a standard FEN, and a Chess960 field still ends
// at its blank.
TEST(FenCastling, RefusedFields) {
    struct Case {
        const char *fen;
        int chess960;
        int pos;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", 0, 26}, {"r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1", 0, 27},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KI - 0 1", 1, 27},   {"r3k2r/8/8/8/8/8/8/R3K2R w K1 - 0 1", 1, 27},
        {"r3k2r/8/8/8/8/8/8/R3K2R w -K - 0 1", 1, 27},
    };
    for (const Case &c : cases) {
        int pos = -1;
        EXPECT_FALSE(board_from_fen_checked(&board, c.fen, &pos, c.chess960)) << c.fen;
        EXPECT_EQ(pos, c.pos) << c.fen;
    }
}

// The castling masks: a move from or to a held right's rook square clears that right, one
// from its king's square clears both of that colour; every other square keeps all four.
TEST(FenCastling, MasksFollowTheRooksAndKings) {
    ASSERT_TRUE(board_from_fen_checked(&board, "1r2k1r1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", nullptr, 1));
    for (int i = 0; i < 64; i++) {
        const int sq = sq_from_index(i);
        int expected = 15;
        if (sq == sq_from_coords(1, 0)) expected = 15 & ~CastleWhiteQueen;
        if (sq == sq_from_coords(6, 0)) expected = 15 & ~CastleWhiteKing;
        if (sq == sq_from_coords(5, 0)) expected = 15 & ~(CastleWhiteKing | CastleWhiteQueen);
        if (sq == sq_from_coords(1, 7)) expected = 15 & ~CastleBlackQueen;
        if (sq == sq_from_coords(6, 7)) expected = 15 & ~CastleBlackKing;
        if (sq == sq_from_coords(4, 7)) expected = 15 & ~(CastleBlackKing | CastleBlackQueen);
        EXPECT_EQ(board.castle_mask[sq], expected) << i;
    }
}
