// Quiet checks (direct, discovered, by pawn pushes and by castling, in generation order) and
// the gives-check test on every move listed.
#include <gtest/gtest.h>

#include "movegen/checks.h"
#include "movegen_support.h"

using movegen_support::list_text;

namespace {
// Each test loads small positions into one shared Board and puts the quiet-check generator and the
// gives-check test to them. The generated list is compared as text, so a missing move, an extra
// one or a changed order fails alike, and each listed move must then pass move_gives_check. The
// last test asks that predicate alone, about moves a quiet list leaves out, such as promotions and
// en passant. Every case loads its position before anything reads the Board.
Board board;
}

// Every test gets an Engine of its own (see MovegenTest).
class ChecksTest : public movegen_support::MovegenTest {};

// The lists are pseudo-legal. In the second case c1b2 is expected although it puts the king beside
// the one on a1; c1d1 is absent because on d1 the king still blocks the h1 rook.
TEST_F(ChecksTest, QuietCheckLists) {
    struct Case {
        const char *fen;
        const char *checks;
        const char *why;
    } cases[] = {
        {"4k3/8/3p4/8/4N3/8/8/K3R3 w - - 0 1", "e4d2 e4f2 e4c3 e4g3 e4c5 e4g5 e4f6",
         "every quiet move of a discovering knight, no capture"},
        {"8/8/8/8/8/8/8/k1K4R w - - 0 1", "c1b2 c1c2 c1d2", "king steps off the uncovered rank only"},
        {"8/8/4k3/8/3P4/8/8/K7 w - - 0 1", "d4d5", "pawn push checks"},
        {"8/8/8/4k3/8/8/3P4/K7 w - - 0 1", "d2d4", "double push checks"},
        {"8/R5Pk/8/8/8/8/8/7K w - - 0 1", "", "a seventh-rank pawn is never listed"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "h1f1 h1h8 e1g1", "castling that checks, listed last"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h8", "castling that does not check"},
        {"8/8/8/8/8/8/Q2B3k/K7 w - - 0 1", "d2c1 d2e1 d2c3 d2b4 d2a5 d2e3 d2f4 d2g5 d2h6",
         "every quiet move of a discovering bishop"},
        {"7k/8/8/8/8/8/8/K2Q4 w - - 0 1", "d1h1 d1d4 d1d8 d1h5", "direct queen checks, nearest first per direction"},
        {"k7/8/8/8/8/8/4P3/K3R2q w - - 0 1", "", "no check is possible"},
        {"8/8/8/8/8/2k5/8/K2R4 w - - 0 1", "d1c1 d1d3", "rook direct checks"},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        MoveList list;
        movegen_checks(&board, &list);
        EXPECT_EQ(list_text(&list), c.checks) << c.why << ": " << c.fen;
        for (int i = 0; i < list.count; i++) EXPECT_TRUE(move_gives_check(&board, list.moves[i])) << c.fen;
    }
}

TEST_F(ChecksTest, DoublePushIsFlagged) {
    load(&board, "8/8/8/4k3/8/8/3P4/K7 w - - 0 1");
    MoveList list;
    movegen_checks(&board, &list);
    ASSERT_EQ(list.count, 1);
    // The text form d2d4 does not show the flag, so the raw move bits are read.
    EXPECT_EQ(list.moves[0] & MOVE_SPECIAL_BITS, MoveDoublePush);
}

TEST_F(ChecksTest, GivesCheckForPromotionsAndQuietMoves) {
    struct Case {
        const char *fen;
        const char *move;
        // Compared for equality, so the predicate has to return exactly 1 or 0. On e8 a queen sees
        // a8 along the empty rank, while a knight reaches only c7, d6, f6 and g7.
        int check;
    } cases[] = {
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", 1},    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", 0},
        {"8/8/8/8/8/8/8/k1K4R w - - 0 1", "c1d1", 0},  // stays on the uncovered rank
        {"8/8/8/8/8/8/8/k1K4R w - - 0 1", "c1d2", 1},      {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 1},
        {"4k3/8/8/3pP3/8/8/8/K3R3 w - d6 0 1", "e5d6", 1},  // en passant uncovers the rook
        {"4k3/8/8/8/8/8/3P4/K7 w - - 0 1", "d2d3", 0},     {"4k3/8/8/8/8/3P4/8/K7 w - - 0 1", "d3d4", 0},
        {"8/8/4k3/8/3P4/8/8/K7 w - - 0 1", "d4d5", 1},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        Move move = move_from_text(&board, c.move);
        EXPECT_EQ(move_gives_check(&board, move), c.check) << c.fen << " " << c.move;
    }
}
