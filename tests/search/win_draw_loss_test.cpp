/*
 * Checks the win, draw and loss shares computed from a score and the material on the board. A
 * sweep over scores and material tests the rules that hold everywhere, then single cases pin down
 * mate scores, the general shape of the curve and the material count that feeds it.
 */
#include <gtest/gtest.h>

#include "search/value.h"
#include "search/win_draw_loss.h"

TEST(WinDrawLoss, SharesAreValidAndMonotoneInTheScore) {
    for (int material = 0; material <= 104; material += 2) {
        WinDrawLoss previous = wdl_from_score(-SCORE_MATE_BOUND, material);
        // Steps of 1 where the shares are expected to change, 97 further out to keep the sweep
        // short. Each result is compared with the one before it, so a single dip in win or rise in
        // loss fails.
        for (int score = -SCORE_MATE_BOUND; score <= SCORE_MATE_BOUND;
             score += score > -3000 && score < 3000 ? 1 : 97) {
            const WinDrawLoss w = wdl_from_score(score, material);
            ASSERT_EQ(w.win + w.draw + w.loss, 1000) << score << " " << material;
            ASSERT_TRUE(w.win >= 0 && w.draw >= 0 && w.loss >= 0) << score << " " << material;
            ASSERT_GE(w.win, previous.win) << score << " " << material;
            ASSERT_LE(w.loss, previous.loss) << score << " " << material;
            // The negated score is the same position seen by the opponent: win and loss must swap
            // exactly, rounding included.
            const WinDrawLoss mirror = wdl_from_score(-score, material);
            ASSERT_TRUE(mirror.win == w.loss && mirror.loss == w.win && mirror.draw == w.draw)
                << score << " " << material;
            previous = w;
        }
    }
}

TEST(WinDrawLoss, MateScores) {
    // Just past SCORE_MATE_BOUND the result must already be certain, whatever the material.
    for (int v : {SCORE_MATE - 1, SCORE_MATE - 40, SCORE_MATE_BOUND + 1, SCORE_MATE}) {
        for (int material : {0, 40, 78}) {
            const WinDrawLoss mating = wdl_from_score(v, material), mated = wdl_from_score(-v, material);
            EXPECT_TRUE(mating.win == 1000 && mating.draw == 0 && mating.loss == 0) << v;
            EXPECT_TRUE(mated.win == 0 && mated.draw == 0 && mated.loss == 1000) << v;
        }
    }
}

// What the fit must show whatever its constants: an even score is mostly drawn with little
// material and not with a full board, a pawn up favours the winner, five pawns up is won.
TEST(WinDrawLoss, ShapeOfTheFit) {
    const WinDrawLoss even_end = wdl_from_score(0, 12), even_start = wdl_from_score(0, 78);
    EXPECT_EQ(even_end.win, even_end.loss);
    EXPECT_GT(even_end.draw, 500);
    EXPECT_GT(even_end.draw, even_start.draw);
    EXPECT_GT(even_start.draw, 0);
    for (int material : {12, 30, 50, 78}) {
        const WinDrawLoss pawn_up = wdl_from_score(100, material), five_up = wdl_from_score(500, material);
        EXPECT_GT(pawn_up.win, 2 * pawn_up.loss) << material;
        EXPECT_GE(five_up.win, 900) << material;
    }
    // Material beyond the fitted range counts as its nearest end.
    EXPECT_EQ(wdl_from_score(150, 0).win, wdl_from_score(150, 10).win);
    EXPECT_EQ(wdl_from_score(150, 104).win, wdl_from_score(150, 78).win);
}

TEST(WinDrawLoss, Material) {
    // Both sides count together, with pawn 1, minor piece 3, rook 5, queen 9 and king 0. The start
    // has 2 * (8 + 12 + 10 + 9) = 78; the last case has 27 for White and 3 + 3 + 9 + 1 = 16 for
    // Black, so 43.
    struct Case {
        const char *fen;
        int material;
    } cases[] = {{START_FEN, 78},
                 {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
                 {"4k3/8/8/8/8/8/4P3/R3K2R w - - 0 1", 11},
                 {"1nb1kq2/3p4/8/8/8/8/8/QQQ1K3 b - - 0 1", 43}};
    Board board;
    for (const Case &c : cases) {
        board_from_fen(&board, c.fen);
        EXPECT_EQ(wdl_material(&board), c.material) << c.fen;
    }
}
