// Positions with more checkers than any move can give. The check record holds two; with a
// third unrecorded checker the evasion test accepted a king move along its line while the
// legal generator (which plays each move) found none. Found by fuzzing the FEN reader.
#include <gtest/gtest.h>

#include "core/board.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"

TEST(FenCheckers, MoreThanTwoCheckersAreRefusedAtTheSideField) {
    struct Case {
        const char *fen;
        int accepted;
    } cases[] = {
        {"8/2p5/p34/qKr5/qR3p1k/8/4P1P1/8 w - - 0", 0},  // four checkers (the fuzzer's find)
        {"4k3/8/8/8/8/5n2/3p4/4K2r w - - 0 1", 0},       // rook, knight and pawn
        {"4k3/8/8/8/8/5n2/8/4K2r w - - 0 1", 1},         // a double check stays
        {"4K3/8/8/8/8/5N2/8/4k2R b - - 0 1", 1},
    };
    for (const Case &c : cases) {
        Board board;
        int pos = -1;
        ASSERT_EQ(board_from_fen_checked(&board, c.fen, &pos), c.accepted) << c.fen;
        if (!c.accepted) {
            EXPECT_EQ(c.fen[pos], 'w') << c.fen;  // pos names the side letter
            continue;
        }
        MoveList legal;
        movegen_legal(&board, &legal);
        EXPECT_EQ(board_is_checkmate(&board), legal.count == 0) << c.fen;
    }
}
