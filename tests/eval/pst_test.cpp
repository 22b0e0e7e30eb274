#include <gtest/gtest.h>

#include "core/square.h"
#include "eval/pst.h"

namespace {
int idx(const char *text) { return sq_index(sq_read_text(text)); }
}  // namespace

// The test environment builds the tables from the default settings.
TEST(PieceSquare, DefaultValues) {
    struct Case {
        int piece;
        const char *square;
        int opening, endgame;
    } cases[] = {
        {WhiteKnight, "e4", 15, 10},  {WhiteKnight, "a1", -50, -40}, {WhiteKnight, "a8", -85, -40},
        {WhiteKnight, "h8", -85, -40}, {WhiteBishop, "c1", -16, -9},  {WhiteBishop, "b2", 0, -6},
        {WhiteBishop, "a8", -8, -18}, {WhiteKing, "g1", 50, -48},     {WhiteKing, "g3", -20, -12},
        {WhiteKing, "e4", -30, 24},   {WhitePawn, "e4", 25, 0},       {WhitePawn, "a2", -15, 0},
        {WhitePawn, "d5", 15, 0},     {WhiteRook, "a5", -6, 0},       {WhiteQueen, "d1", -5, -8},
        {WhiteQueen, "e5", 0, 8},
    };
    for (const Case &c : cases) {
        const int i = piece_index(c.piece), s = idx(c.square);
        EXPECT_EQ(pst_opening(i, s), c.opening) << piece_letter(c.piece) << c.square;
        EXPECT_EQ(pst_endgame(i, s), c.endgame) << piece_letter(c.piece) << c.square;
    }
}

TEST(PieceSquare, BlackMirrorsWhiteNegated) {
    for (int kind = 0; kind < 6; kind++)
        for (int s = 0; s < 64; s++)
            for (int phase = 0; phase < 2; phase++)
                ASSERT_EQ(PieceSquare[2 * kind][s][phase], -PieceSquare[2 * kind + 1][s ^ 56][phase]);
    EXPECT_EQ(pst_opening(piece_index(BlackKnight), idx("e5")), -15);
}
