// The legal moves counted on square sets, without listing them, against the legal list that
// plays every move.
#include <gtest/gtest.h>

#include "core/attack.h"
#include "movegen/generate.h"
#include "movegen/leaf_count.h"
#include "movegen_support.h"
#include "platform/processor.h"

// Every test gets an Engine of its own (see MovegenTest).
class LeafCountTest : public movegen_support::MovegenTest {};

// Pinned pieces of each kind, en passant by a pinned pawn or opening a rank, and castles
// whose squares are attacked.
TEST_F(LeafCountTest, AgreesWithTheLegalList) {
    const char *fens[] = {
        "4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1",    // pawn pinned on its file: both pushes
        "4k3/8/8/8/8/5b2/4P3/3K4 w - - 0 1",    // pawn pinned on a diagonal takes the pinner
        "3b3k/2P5/1K6/8/8/8/8/8 w - - 0 1",     // ... promoting as it takes
        "4k3/8/8/r1P1K3/8/8/8/8 w - - 0 1",     // pawn pinned on its rank: no move
        "4k3/8/8/8/q7/8/2Q5/4K3 w - - 0 1",     // queen along its pin line
        "4k3/8/8/8/b7/8/2R5/4K3 w - - 0 1",     // rook pinned on a diagonal: no move
        "4k3/8/8/8/b7/8/2N5/4K3 w - - 0 1",     // pinned knight
        "8/8/1k6/8/3pP3/8/5Q2/4K3 b - e3 0 1",  // en passant along the capturer's pin line
        "7k/8/8/K1pP3r/8/8/8/8 w - c6 0 1",     // en passant opening the rank
        "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1",   // the passed square attacked
        "2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",   // the long castle's destination attacked
        "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",   // only b1 attacked: the long castle stays
        "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
    };
    for (const char *fen : fens) {
        Board board;
        load(&board, fen);
        CheckInfo info;
        attack_gather(&board, &info);
        ASSERT_EQ(info.checker_count, 0) << fen;
        MoveList list;
        movegen_legal(&board, &list);
        EXPECT_EQ(movegen_count_legal(&board, &info), list.count) << fen;
        PawnSets sets;
        pawn_sets_build(&board, &sets);
        EXPECT_EQ(movegen_count_legal_unless_checked(&board, &sets), list.count) << fen;
        if (processor_counts_bits()) {
            EXPECT_EQ(movegen_count_legal_unless_checked_counting(&board, &sets), list.count) << fen;
        }
    }
}
