/*
 * Checks how mate scores become move counts and are shifted for the transposition table, and how
 * principal variations are built and written as text. The score cases pin the edge between 29744,
 * still an ordinary score, and 29745, the lowest winning mate. Lines grow from the tail forwards,
 * each join putting one move before a list that ends in MoveNone.
 */
#include <gtest/gtest.h>

#include "search/pv.h"
#include "search/value.h"

// Moves written as in a standard game.
static const Board *standard_game() {
    static Board board;
    board_from_fen(&board, START_FEN);
    return &board;
}

TEST(Value, MateMoves) {
    // Plies become signed full moves: a win 3 plies off rounds up to 2, a loss 3 plies off is -1.
    struct Case {
        int value, moves;
    } cases[] = {{SCORE_MATE - 1, 1},
                 {SCORE_MATE - 3, 2},
                 {SCORE_MATE - 2, 1},
                 {-SCORE_MATE + 2, -1},
                 {-SCORE_MATE + 4, -2},
                 {-SCORE_MATE + 3, -1},
                 {29744, 0},
                 {-29744, 0},
                 {29745, 128},
                 {30000, 0},
                 {-30000, 0},
                 {-29999, 0},
                 {0, 0}};
    for (const Case &c : cases) EXPECT_EQ(value_mate_moves(c.value), c.moves) << c.value;
    EXPECT_TRUE(value_is_mate_score(29745) && value_is_mate_score(-29745));
    EXPECT_FALSE(value_is_mate_score(29744) || value_is_mate_score(-29744));
}

TEST(Value, TableConversions) {
    // At height 5, SCORE_MATE - 10 is a mate 5 plies beyond the node, so SCORE_MATE - 5 is stored;
    // ordinary scores ignore the height.
    struct Case {
        int value, height, stored;
    } cases[] = {{SCORE_MATE - 10, 5, SCORE_MATE - 5},
                 {-SCORE_MATE + 10, 5, -SCORE_MATE + 5},
                 {100, 5, 100},
                 {100, 0, 100},
                 {-29744, 7, -29744},
                 {SCORE_MATE - 1, 0, SCORE_MATE - 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(value_to_tt(c.value, c.height), c.stored) << c.value;
        EXPECT_EQ(value_from_tt(c.stored, c.height), c.value) << c.value;
    }
    // A mate 3 plies from a node, stored at height 5 and read back at height 2.
    EXPECT_EQ(value_from_tt(value_to_tt(SCORE_MATE - 8, 5), 2), SCORE_MATE - 5);
}

TEST(Pv, JoinAssignText) {
    char text[512];
    PvLine empty, tail, line, copy;
    pv_reset(&empty);
    ASSERT_EQ(pv_to_text(standard_game(), &empty, text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    pv_join(&tail, 0x0D24, &empty);  // e7e5
    pv_join(&line, 0x131C, &tail);   // e2e4
    ASSERT_EQ(pv_to_text(standard_game(), &line, text, sizeof text), 1);
    EXPECT_STREQ(text, "e2e4 e7e5");
    pv_assign(&copy, &line);
    EXPECT_EQ(copy.moves[0], 0x131C);
    EXPECT_EQ(copy.moves[1], 0x0D24);
    EXPECT_EQ(copy.moves[2], MoveNone);
    strcpy(text, "x");
    // The buffer size decides, not the text: nine characters would fit in 511, yet the call fails
    // and leaves text untouched.
    EXPECT_EQ(pv_to_text(standard_game(), &line, text, 511), 0);
    EXPECT_STREQ(text, "x");
}

TEST(Pv, JoinNeverOutgrowsCapacity) {
    PvLine full, longer;
    for (int i = 0; i < PV_LINE_CAPACITY - 1; i++) full.moves[i] = 0x131C;
    full.moves[PV_LINE_CAPACITY - 1] = MoveNone;
    // The full line has no room for another move, so its last one drops out and MoveNone keeps the
    // final slot.
    pv_join(&longer, 0x0D24, &full);
    EXPECT_EQ(longer.moves[0], 0x0D24);
    EXPECT_EQ(longer.moves[PV_LINE_CAPACITY - 2], 0x131C);
    EXPECT_EQ(longer.moves[PV_LINE_CAPACITY - 1], MoveNone);
    char text[512];
    ASSERT_EQ(pv_to_text(standard_game(), &longer, text, sizeof text), 1);
    EXPECT_EQ(strlen(text), 63u * 5 - 1);
}
