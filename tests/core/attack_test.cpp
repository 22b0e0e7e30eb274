/*
 * Checks the attack queries, from the tables of square differences up to the gathering of checks
 * on the king of the side to move, against small positions with known answers. Squares are
 * numbered 16 to a rank and 1 to a file, so the difference of two squares gives direction and
 * distance: a1 to h8 is 7 * 17 = 119. The tests share one board, and each position is loaded with
 * board_from_fen before it is queried.
 */
#include <gtest/gtest.h>

#include "core/attack.h"
#include "core/board.h"

namespace {
Board board;
int sq(const char *text) { return sq_read_text(text); }
}  // namespace

TEST(Attack, Tables) {
    // Differences are target minus origin: -17 is one rank down and one file left, a black pawn's
    // capture; 15 is one rank up and one file left, a white pawn's.
    EXPECT_EQ(attack_bits(-17), BlackPawnBit | DiagonalBit | KingBit);
    EXPECT_EQ(attack_bits(15), WhitePawnBit | DiagonalBit | KingBit);
    // 33 is two ranks up and one file right. A knight's jump has no line to walk, hence the slider
    // step of 0.
    EXPECT_EQ(attack_bits(33), KnightBit);
    EXPECT_EQ(attack_slider_step(33), 0);
    EXPECT_EQ(attack_bits(16 * 7), StraightBit);  // a1 -> a8
    EXPECT_EQ(attack_slider_step(-16 * 7), -16);
    EXPECT_EQ(attack_slider_step(119), 17);  // a1 -> h8
    EXPECT_EQ(attack_slider_bits(119), DiagonalBit);
    EXPECT_EQ(attack_bits(2), StraightBit);
    EXPECT_EQ(attack_bits(32 + 3), 0);  // no piece reaches along it
    EXPECT_EQ(attack_slider_bits(1), StraightBit);
}

TEST(Attack, SquareHitInStartPosition) {
    board_from_fen(&board, START_FEN);
    // Ranks count from 0, so 3 and 4 are the fourth and fifth, which neither side attacks at the
    // start. The colour passed is the attacker's.
    for (int file = 0; file < 8; file++)
        for (int rank = 3; rank <= 4; rank++)
            for (int c = Black; c <= White; c++)
                EXPECT_FALSE(attack_square_hit(&board, sq_from_coords(file, rank), c)) << file << rank << c;
    EXPECT_TRUE(attack_square_hit(&board, sq("e3"), White));
    EXPECT_TRUE(attack_square_hit(&board, sq("f3"), White));
    EXPECT_FALSE(attack_square_hit(&board, sq("e3"), Black));
    EXPECT_TRUE(attack_square_hit(&board, sq("f6"), Black));
    EXPECT_TRUE(attack_square_hit(&board, sq("e2"), White));  // own piece there: not examined
}

TEST(Attack, PawnDirections) {
    board_from_fen(&board, "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(attack_square_hit(&board, sq("e4"), Black));
    EXPECT_TRUE(attack_square_hit(&board, sq("c4"), Black));
    EXPECT_FALSE(attack_square_hit(&board, sq("e6"), Black));
    board_from_fen(&board, "4k3/8/8/3P4/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(attack_square_hit(&board, sq("e6"), White));
    EXPECT_TRUE(attack_square_hit(&board, sq("c6"), White));
    EXPECT_FALSE(attack_square_hit(&board, sq("e4"), White));
}

TEST(Attack, PieceReachesAndBlocking) {
    board_from_fen(&board, "4k3/8/8/8/8/8/P7/R3K3 w - - 0 1");
    // The pawn on a2 shuts the a-file, yet a2 itself counts as hit by the rook behind it.
    EXPECT_FALSE(attack_square_hit(&board, sq("a8"), White));
    EXPECT_TRUE(attack_square_hit(&board, sq("a2"), White));
    EXPECT_TRUE(attack_square_hit(&board, sq("d1"), White));
    EXPECT_FALSE(attack_piece_reaches(&board, WhiteRook, sq("a1"), sq("h8")));
    // The piece is taken from the argument, not from a1, where a rook stands; the squares between,
    // b2 to g7, are empty.
    EXPECT_TRUE(attack_piece_reaches(&board, WhiteBishop, sq("a1"), sq("h8")));
    EXPECT_FALSE(attack_piece_reaches(&board, WhiteRook, sq("a1"), sq("a8")));
    EXPECT_TRUE(attack_piece_reaches(&board, WhiteRook, sq("b1"), sq("b8")));  // need not stand there
    EXPECT_TRUE(attack_piece_reaches(&board, BlackKnight, sq("g1"), sq("f3")));
    EXPECT_FALSE(attack_piece_reaches(&board, BlackKnight, sq("g1"), sq("g3")));
    EXPECT_TRUE(attack_piece_reaches(&board, WhitePawn, sq("d4"), sq("e5")));
    EXPECT_FALSE(attack_piece_reaches(&board, WhitePawn, sq("d4"), sq("c3")));
    board_from_fen(&board, "4k3/6p1/8/8/8/8/8/B3K3 w - - 0 1");
    EXPECT_FALSE(attack_piece_reaches(&board, WhiteBishop, sq("a1"), sq("h8")));  // g7 blocks
}

TEST(Attack, SliderBehind) {
    // Whatever stands on e2, a black rook on e8 with e3..e7 empty is behind it.
    const char *fens[] = {"4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", "4r2k/8/8/8/8/8/4n3/4K3 w - - 0 1",
                          "4r2k/8/8/8/8/8/4P3/4K3 b - - 0 1"};
    for (const char *fen : fens) {
        board_from_fen(&board, fen);
        // The line runs from e1 through e2 and beyond. The last argument is the colour of the
        // slider sought, so the same rook gives false for White.
        EXPECT_TRUE(attack_slider_behind(&board, sq("e2"), sq("e1"), Black)) << fen;
        EXPECT_FALSE(attack_slider_behind(&board, sq("e2"), sq("e1"), White)) << fen;
    }
    board_from_fen(&board, "4r2k/8/8/4p3/8/8/4N3/4K3 w - - 0 1");  // e5 blocks
    EXPECT_FALSE(attack_slider_behind(&board, sq("e2"), sq("e1"), Black));
    board_from_fen(&board, "7k/8/8/8/8/8/4N3/4K3 w - - 0 1");  // only the edge behind
    EXPECT_FALSE(attack_slider_behind(&board, sq("e2"), sq("e1"), Black));
    board_from_fen(&board, "4b2k/8/8/8/8/8/4N3/4K3 w - - 0 1");  // a bishop on a file
    EXPECT_FALSE(attack_slider_behind(&board, sq("e2"), sq("e1"), Black));
    board_from_fen(&board, "7k/8/8/8/q7/8/8/3NK3 w - - 0 1");  // off the line: d1 vs e1 from a4
    // The queen does attack d1, but the line from e1 through d1 goes on to c1, b1 and a1.
    EXPECT_FALSE(attack_slider_behind(&board, sq("d1"), sq("e1"), Black));
    board_from_fen(&board, "7k/8/8/8/8/1q6/8/3K4 w - - 0 1");
    // c2 is empty: the square asked about need not hold a piece.
    EXPECT_TRUE(attack_slider_behind(&board, sq("c2"), sq("d1"), Black));   // queen b3, diagonal
    EXPECT_FALSE(attack_slider_behind(&board, sq("d3"), sq("d1"), Black));  // d2 must be empty too
}

TEST(Attack, ColourInCheck) {
    board_from_fen(&board, "4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    // Here the colour is the king's, not the attacker's: the rook on a1 reaches e1 over the empty
    // b1, c1 and d1.
    EXPECT_TRUE(attack_colour_in_check(&board, White));
    EXPECT_FALSE(attack_colour_in_check(&board, Black));
}

TEST(Attack, GatherCheckInfo) {
    // Steps point from the king to the attacker and are 0 for knights and pawns: for h5 and the
    // king on e8, 71 - 116 = -45, three steps of -15. The lines are enemy sliders aligned with the
    // king but blocked.
    struct Case {
        const char *fen;
        std::vector<std::pair<const char *, int>> checkers, lines;
    } cases[] = {
        // 1. e4 f5 2. Qh5+
        {"rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2", {{"h5", -15}}, {}},
        {"k3r3/8/8/8/8/8/4N3/4K3 w - - 0 1", {}, {{"e8", 16}}},
        // Knight d6 comes before rook h8 in the white list: a double check in list order.
        {"4k2R/8/3N4/8/8/8/8/4K3 b - - 0 1", {{"d6", 0}, {"h8", 1}}, {}},
        // Pawn checks come first; an x-ray behind two blockers is a line too.
        {"4k3/8/8/8/8/4p3/3p1p2/B3K3 w - - 0 1", {{"d2", 0}, {"f2", 0}}, {}},
        {"4k3/8/8/8/B7/8/8/4K3 b - - 0 1", {{"a4", -17}}, {}},
        {"4k3/8/4r3/8/8/4P3/4N3/Q3K3 w - - 0 1", {}, {{"e6", 16}}},
        {"q3k3/8/8/8/8/8/8/4K2r w - - 0 1", {{"h1", 1}}, {}},  // queen a8 not aligned with e1
    };
    for (const Case &c : cases) {
        board_from_fen(&board, c.fen);
        CheckInfo info;
        attack_gather(&board, &info);
        EXPECT_EQ(info.king_square, board_king(&board, board.side)) << c.fen;
        // A wrong count must end the test here, because the loops below index the expected vectors
        // by the counts found.
        ASSERT_EQ(info.checker_count, (int)c.checkers.size()) << c.fen;
        ASSERT_EQ(info.line_count, (int)c.lines.size()) << c.fen;
        for (int i = 0; i < info.checker_count; i++) {
            EXPECT_EQ(info.checker_from[i], sq(c.checkers[i].first)) << c.fen;
            EXPECT_EQ(info.checker_step[i], c.checkers[i].second) << c.fen;
        }
        for (int i = 0; i < info.line_count; i++) {
            EXPECT_EQ(info.line_from[i], sq(c.lines[i].first)) << c.fen;
            EXPECT_EQ(info.line_step[i], c.lines[i].second) << c.fen;
        }
        // Each list is closed by SquareNone with step 0, so its arrays need room for one entry
        // more than the count.
        EXPECT_EQ(info.checker_from[info.checker_count], SquareNone);
        EXPECT_EQ(info.checker_step[info.checker_count], 0);
        EXPECT_EQ(info.line_from[info.line_count], SquareNone);
        EXPECT_EQ(info.line_step[info.line_count], 0);
    }
}
