// Check evasions: exact lists in generation order for the kinds of check, and the early exit.
#include <gtest/gtest.h>

#include "core/attack.h"
#include "movegen/evasions.h"
#include "movegen_support.h"

using movegen_support::list_text;

namespace {
// Positions with the side to move in check are loaded into one shared Board, and the evasion
// generator's output is compared with exact lists. attack_gather has to run after each load,
// because the generator and the early-exit test both work from the checkers it records. Wherever a
// list is built, movegen_has_evasion must agree on whether it is empty, down to the mates, where
// nothing may be found.
Board board;
}

// Every test gets an Engine of its own (see MovegenTest).
class EvasionsTest : public movegen_support::MovegenTest {};

// The lists hold legal moves only, in exact order. With a rook on a1 and the king on e1, f1 is
// shielded only by the king itself, so e1f1 must be missing. In the en-passant case e4d3 lands on
// d3 while the checker stands on d4, so a capture evasion need not end on the checker's square.
TEST_F(EvasionsTest, ListsInOrder) {
    struct Case {
        const char *fen;
        const char *evasions;
        const char *why;
    } cases[] = {
        {"4k3/8/8/q7/8/8/1PP5/4K3 w - - 0 1", "e1d1 e1f1 e1e2 e1f2 c2c3 b2b4", "single block before double-push block"},
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1d2 e1e2 e1f2", "no step away along the rook's rank"},
        {"4k3/8/8/8/8/4p3/3q4/4K3 w - - 0 1", "e1f1", "defended checker not taken by the king"},
        {"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1f1 e1d2", "undefended checker taken"},
        {"4k3/8/8/8/6B1/5n2/8/r3K3 w - - 0 1", "e1e2 e1f2", "double check: king moves only"},
        {"4k3/8/8/8/8/3n4/4r3/4K3 w - - 0 1", "e1d1 e1f1 e1e2", "double check: the king takes an undefended checker"},
        {"4k3/8/8/7b/8/3n4/4r3/4K3 w - - 0 1", "e1d1 e1f1", "double check: a defended checker is not taken"},
        {"4k3/8/8/8/8/3n4/8/R3K2R w KQ - 0 1", "e1d1 e1f1 e1d2 e1e2", "knight check: no blocks, no castling"},
        {"7k/1R6/8/3B4/8/8/4N3/K6r w - - 0 1", "a1a2 a1b2 d5h1 b7b1 e2c1 e2g1",
         "capture, then blocks from the king out"},
        {"2k5/8/8/8/8/8/2p5/1K1Q1r2 w - - 0 1", "b1a1 b1c1 b1a2 b1b2 b1c2", "pinned queen may not take the pawn"},
        {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", "c5b4 c5c4 c5d4 c5b5 c5d5 c5b6 c5c6 c5d6 e4d3",
         "en passant takes the checker"},
        {"8/8/8/4k3/3Pp3/8/8/4RK2 b - d3 0 1", "e5d4 e5f4 e5d5 e5f5 e5d6 e5e6 e5f6", "pinned pawn: no en passant"},
        {"1k6/R7/8/8/8/8/8/r3K3 w - - 0 1", "e1d2 e1e2 e1f2 a7a1", "the rook takes the checker"},
        {"3r2k1/4P3/8/8/8/8/8/3K4 w - - 0 1", "d1c1 d1e1 d1c2 d1e2 e7d8q e7d8n e7d8r e7d8b",
         "capture-promotion fans out"},
        {"6rk/8/8/8/8/8/6P1/r5K1 w - - 0 1", "g1f2 g1h2", "no block square on a contact rank"},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        CheckInfo info;
        attack_gather(&board, &info);
        // Guards the table itself: a position without a check would not test evasions.
        ASSERT_GT(info.checker_count, 0) << c.fen;
        MoveList list;
        movegen_evasions(&board, &list, &info);
        EXPECT_EQ(list_text(&list), c.evasions) << c.why << ": " << c.fen;
        EXPECT_EQ(movegen_has_evasion(&board, &info), list.count > 0) << c.fen;
        // The test-only scan stops at the first evasion, before anything is appended.
        MoveList scratch;
        // The last argument, 1, asks for the early exit: the scan reports that an evasion exists
        // and leaves the list empty.
        EXPECT_EQ(evasion_scan(&board, &scratch, &info, 1), list.count > 0) << c.fen;
        EXPECT_EQ(scratch.count, 0) << c.fen;
    }
}

// The h8 rook checks along the last rank, so the push to b8 is a block and a promotion at once and
// must give all four pieces. The king cannot go to b8, which is still on the rook's rank.
TEST_F(EvasionsTest, BlockOnTheLastRankPromotes) {
    load(&board, "K6r/1P6/8/8/8/8/8/4k3 w - - 0 1");
    CheckInfo info;
    attack_gather(&board, &info);
    ASSERT_EQ(info.checker_count, 1);
    MoveList list;
    movegen_evasions(&board, &list, &info);
    EXPECT_EQ(list_text(&list), "a8a7 b7b8q b7b8n b7b8r b7b8b");
}

// In the back-rank mate h8 is hidden from the a8 rook only by the king on g8, so g8h8 must not
// count as a way out.
TEST_F(EvasionsTest, NoneInCheckmate) {
    const char *mates[] = {
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // fool's mate
        "6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1",                               // smothered
        "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",                              // back rank
    };
    for (const char *fen : mates) {
        load(&board, fen);
        CheckInfo info;
        attack_gather(&board, &info);
        ASSERT_GT(info.checker_count, 0) << fen;
        MoveList list;
        movegen_evasions(&board, &list, &info);
        // Both the full list and the early exit are asked, since either could wrongly find a move.
        EXPECT_EQ(list.count, 0) << fen;
        EXPECT_FALSE(movegen_has_evasion(&board, &info)) << fen;
    }
}
