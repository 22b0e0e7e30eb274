#include <gtest/gtest.h>

#include "core/board.h"
#include "core/move.h"
#include "movegen/game_end.h"
#include "movegen/make_move.h"
#include "movegen_support.h"

namespace {
Board board;
}  // namespace

// Every test gets an Engine of its own (see MovegenTest).
class GameEndTest : public movegen_support::MovegenTest {};

TEST_F(GameEndTest, DrawByMaterial) {
    struct Case {
        const char *fen;
        int draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1},   {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", 1},
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", 1},  {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", 1},  // f8 and c1: both dark
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", 0}, {"4kb2/8/8/8/8/8/8/3BK3 w - - 0 1", 0},   // f8 dark, d1 light
        {"4kn2/8/8/8/8/8/8/3BK3 w - - 0 1", 0}, {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 0},
        {"4k3/p7/8/8/8/8/8/4K3 w - - 0 1", 0},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        EXPECT_EQ(board_is_draw(&board), c.draw) << c.fen;
    }
}

TEST_F(GameEndTest, FiftyMoveRule) {
    struct Case {
        const char *fen;
        int draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 99 80", 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", 1},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 101 80", 1},
        {"R3k3/8/4K3/8/8/8/8/8 b - - 100 80", 0},  // mate on the hundredth ply stands
        {"R3k3/8/4K3/8/8/8/8/8 b - - 101 80", 1},
        {"4k3/R7/4K3/8/8/8/8/8 b - - 100 80", 1},  // no check
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        EXPECT_EQ(board_is_draw(&board), c.draw) << c.fen;
    }
    load(&board, "R3k3/8/4K3/8/8/8/8/8 b - - 0 1");
    EXPECT_TRUE(board_is_checkmate(&board));
    load(&board, "4k3/R7/4K3/8/8/8/8/8 b - - 0 1");
    EXPECT_FALSE(board_is_checkmate(&board));
}

TEST_F(GameEndTest, DrawByRepetition) {
    load(&board, START_FEN);
    const char *moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 4; i++) {
        EXPECT_FALSE(board_is_draw(&board)) << i;
        UndoRecord undo;
        move_play(&board, move_from_text(&board, moves[i]), &undo);
    }
    EXPECT_TRUE(board_is_draw(&board));
    // The same knight dance from a loaded position whose clock hides the history: the zero
    // keys match nothing.
    load(&board, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 20 1");
    EXPECT_FALSE(board_is_draw(&board));
}
