/*
 * Pins the number codes of pieces and squares and the conversions between them. A square is 36 +
 * file + 16 * rank, so e4 is 36 + 4 + 48 = 88, with border cells around the 64 real ones.
 * Conversions are checked as round trips, with a few literal values so that two matching errors
 * cannot cancel out.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "core/square.h"

TEST(Square, PieceClassification) {
    EXPECT_EQ(piece_colour(BlackKing), Black);
    EXPECT_EQ(piece_colour(WhiteQueen), White);
    EXPECT_FALSE(piece_is_bishop(WhiteQueen));
    EXPECT_TRUE(piece_is_slider(WhiteQueen));
    EXPECT_TRUE(piece_is_queen(BlackQueen));
    EXPECT_TRUE(piece_is_rook(BlackRook) && !piece_is_rook(BlackQueen));
    EXPECT_TRUE(piece_is_pawn(BlackPawn) && piece_is_pawn(WhitePawn) && !piece_is_pawn(WhiteKing));
    EXPECT_FALSE(piece_is_slider(WhiteKnight) || piece_is_slider(BlackKing));
    EXPECT_FALSE(piece_has_colour(OffBoard, White) || piece_has_colour(OffBoard, Black));
    for (int i = 0; i < 12; i++) {
        const int p = piece_from_index(i);
        EXPECT_EQ(piece_index(p), i);
        // The parity of a piece index is its colour, so the two colours alternate through
        // PIECE_LETTERS.
        EXPECT_EQ(piece_colour(p), i & 1);
        EXPECT_EQ(piece_letter(p), PIECE_LETTERS[i]);
        EXPECT_EQ(piece_from_letter(PIECE_LETTERS[i]), p);
        EXPECT_TRUE(piece_valid(p));
    }
    EXPECT_FALSE(piece_valid(Empty) || piece_valid(OffBoard) || piece_valid(256) || piece_valid(-1));
}

TEST(Square, PieceFromLetterRejectsOtherCharacters) {
    EXPECT_EQ(piece_from_letter('K'), 130);
    EXPECT_EQ(piece_from_letter('x'), Empty);
    // A strchr-style search also matches a string's terminator, so the zero character needs its
    // own check.
    EXPECT_EQ(piece_from_letter('\0'), Empty);
    EXPECT_EQ(piece_from_letter('/'), Empty);
}

TEST(Square, GridAndIndex) {
    EXPECT_EQ(sq_from_coords(0, 0), 36);
    EXPECT_EQ(sq_from_coords(7, 7), 155);
    // The loop skips border cells, so without this count a sq_on_board that rejected everything
    // would pass.
    int real = 0;
    for (int sq = 0; sq < 192; sq++) {
        if (!sq_on_board(sq)) continue;
        real++;
        const int i = sq_index(sq);
        EXPECT_EQ(sq_from_index(i), sq);
        EXPECT_EQ(i, sq_file(sq) + 8 * sq_rank(sq));
    }
    EXPECT_EQ(real, 64);
    EXPECT_FALSE(sq_on_board(0));
    // 200 and -1 lie outside the cells walked above: the answer must be false there too.
    EXPECT_FALSE(sq_on_board(200));
    EXPECT_FALSE(sq_on_board(-1));
    EXPECT_TRUE(sq_on_last_rank(152));   // e8
    EXPECT_TRUE(sq_on_last_rank(40));    // e1
    EXPECT_FALSE(sq_on_last_rank(136));  // e7
    EXPECT_FALSE(sq_on_last_rank(35));   // border left of a1
}

TEST(Square, EnPassantPartnerAndShade) {
    EXPECT_EQ(sq_ep_partner(72), 88);    // e3 -> e4
    EXPECT_EQ(sq_ep_partner(119), 103);  // d6 -> d5
    EXPECT_EQ(sq_shade(36), 0);          // a1 dark
    EXPECT_EQ(sq_shade(43), 1);          // h1 light
    EXPECT_EQ(sq_shade(155), 0);         // h8 dark
}

TEST(Square, ReadText) {
    struct Case {
        const char *text;
        int square;
    } cases[] = {{"e4", 88},         {"a1", 36},          {"h8", 155},       {"i1", SquareNone}, {"a0", SquareNone},
                 {"a9", SquareNone}, {"e44", SquareNone}, {"e", SquareNone}, {"", SquareNone},   {"E4", SquareNone}};
    for (const Case &c : cases) EXPECT_EQ(sq_read_text(c.text), c.square) << c.text;
}

TEST(Square, WriteText) {
    char buf[4] = "xyz";
    // Two characters and the terminator need 3 bytes; given 2, the call returns 0 and leaves the
    // buffer untouched.
    EXPECT_EQ(sq_write_text(88, buf, 2), 0);
    EXPECT_STREQ(buf, "xyz");
    EXPECT_EQ(sq_write_text(88, buf, 3), 1);
    EXPECT_STREQ(buf, "e4");
    for (int i = 0; i < 64; i++) {
        ASSERT_EQ(sq_write_text(sq_from_index(i), buf, 3), 1);
        EXPECT_EQ(sq_read_text(buf), sq_from_index(i));
    }
}
