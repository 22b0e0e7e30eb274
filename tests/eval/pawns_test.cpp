// Pawn-structure table: each position's entry is the sum of the classified pawns' scores,
// White minus Black; the comments give the classification behind each figure.
#include <gtest/gtest.h>

#include "core/board.h"
#include "eval/pawns.h"
#include "support/test_engine.h"

namespace {

// Every test gets an Engine of its own, started with the default options.
class PawnTableTest : public EngineTest {
  protected:
    // The Engine's pawn weights: those of the default options.
    const PawnSettings *settings() const { return &e->eval_params.pawns; }
};

struct PawnCase {
    const char *fen;
    int opening, endgame, lowest_black, lowest_white;
};

TEST_F(PawnTableTest, RankTables) {
    const int candidate_opening[8] = {0, 5, 6, 8, 12, 18, 25, 0};
    const int candidate_endgame[8] = {0, 10, 12, 16, 24, 36, 50, 0};
    const int passed_endgame[8] = {0, 20, 24, 32, 48, 72, 100, 0};
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(CANDIDATE_OPENING[r], candidate_opening[r]) << r;
        EXPECT_EQ(CANDIDATE_ENDGAME[r], candidate_endgame[r]) << r;
        EXPECT_EQ(PASSED_ENDGAME[r], passed_endgame[r]) << r;
    }
}

TEST_F(PawnTableTest, Classification) {
    const PawnCase cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 7, 7},
        {START_FEN, 0, 0, 1, 1},
        // c5 candidate (one supporter on b, one opponent ahead on d, one defender against one
        // attacker): +12 +24. b4 passed (+16 +32) and not backward, since b5 is free and safe.
        // d6 isolated and open: -20 -20.
        {"7k/8/3p4/2P5/1P6/8/8/7K w - - 0 1", 48, 76, 2, 3},
        // The same b4 with a black pawn on a6 guarding b5: backward and open (-16 -10); c5 is
        // passed (+24 +48); a6 isolated and open (-20 -20).
        {"7k/8/p7/2P5/1P6/8/8/7K w - - 0 1", 28, 58, 2, 3},
        // b2 with its neighbours two ranks ahead: b3 and b4 free and safe, so not backward;
        // all three are passed: 10 + 16 + 16, 20 + 32 + 32.
        {"7k/8/8/8/P1P5/8/1P6/7K w - - 0 1", 42, 84, 7, 1},
        // A black pawn on a5 guards b4: b2 is backward (-16 -10); a4 is blocked; c4 passed
        // (+16 +32); a5 isolated, not open (-10 -20).
        {"7k/8/8/p7/P1P5/8/1P6/7K w - - 0 1", 10, 42, 3, 1},
        // Two pawns on e: only the front one is doubled (-10 -20) and passed (+12 +24); both
        // are isolated and open (-20 -20 each).
        {"7k/8/8/8/8/4P3/4P3/7K w - - 0 1", -38, -36, 7, 1},
        // A passed pawn on the seventh (+50 +100), isolated (-20 -20).
        {"7k/P7/8/8/8/8/8/7K w - - 0 1", 30, 80, 7, 6},
        // Black d4 and White e4 level on neighbouring files: both passed, both isolated.
        // Black: +24 +48 -20 -20; White: +16 +32 -20 -20.
        {"7k/8/8/8/3pP3/8/8/7K w - - 0 1", -8, -16, 4, 3},
        // An isolated pawn with an enemy pawn in front of it: -10 in the opening, -20 in the
        // endgame (White d4 against c5 and d5, which score nothing).
        {"7k/8/8/2pp4/3P4/8/8/7K w - - 0 1", -10, -20, 3, 3},
        // Black c7 with d5 two ranks ahead, but d4 attacks c5: backward and open (-16 -10);
        // d4 isolated, not open (-10 -20).
        {"7k/2p5/8/3p4/3P4/8/8/7K w - - 0 1", 6, -10, 1, 3},
        // Open isolated d4 (-20 -20) against two open isolated pawns c6, e6 (-20 -20 each).
        {"7k/8/2p1p3/8/3P4/8/8/7K w - - 0 1", 20, 20, 2, 3},
    };
    static Board board;
    for (const PawnCase &c : cases) {
        board_from_fen(&board, c.fen);
        PawnEntry entry;
        pawn_compute(settings(), &board, &entry);
        EXPECT_EQ(entry.opening, c.opening) << c.fen;
        EXPECT_EQ(entry.endgame, c.endgame) << c.fen;
        EXPECT_EQ(entry.lowest_rank[Black], c.lowest_black) << c.fen;
        EXPECT_EQ(entry.lowest_rank[White], c.lowest_white) << c.fen;
    }
}

// Both colours are scored by the same rules: the mirrored position gives the negated entry.
TEST_F(PawnTableTest, ColourSymmetry) {
    static Board white, black;
    board_from_fen(&white, "7k/8/p7/2P5/1P6/8/8/7K w - - 0 1");
    board_from_fen(&black, "7k/8/8/1p6/2p5/P7/8/7K w - - 0 1");
    PawnEntry w, b;
    pawn_compute(settings(), &white, &w);
    pawn_compute(settings(), &black, &b);
    EXPECT_EQ(b.opening, -w.opening);
    EXPECT_EQ(b.endgame, -w.endgame);
    EXPECT_EQ(b.lowest_rank[Black], w.lowest_rank[White]);
    EXPECT_EQ(b.lowest_rank[White], w.lowest_rank[Black]);
}

TEST_F(PawnTableTest, ProbeSharesEntriesAcrossPieces) {
    static Board a, b, bare;
    board_from_fen(&a, "7k/8/3p4/2P5/1P6/8/8/7K w - - 0 1");
    board_from_fen(&b, "r2q3k/8/3p4/2P5/1P6/2N5/8/R3K3 b - - 0 1");
    ASSERT_EQ(a.pawn_key, b.pawn_key);
    static PawnTable *const table = pawn_table_create();
    PawnEntry ea, eb;
    pawn_probe(settings(), table, &a, &ea);
    pawn_probe(settings(), table, &b, &eb);
    EXPECT_EQ(eb.opening, 48);
    EXPECT_EQ(eb.endgame, 76);
    EXPECT_EQ(ea.opening, eb.opening);
    // A pawnless position has pawn key 0, the key of a zeroed slot: it must read the true
    // pawnless entry, lowest ranks 7.
    board_from_fen(&bare, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ASSERT_EQ(bare.pawn_key, 0u);
    // So must it after the table is emptied.
    for (int cleared = 0; cleared < 2; cleared++) {
        if (cleared) pawn_table_clear(table);
        PawnEntry entry;
        pawn_probe(settings(), table, &bare, &entry);
        EXPECT_EQ(entry.opening, 0);
        EXPECT_EQ(entry.lowest_rank[Black], 7) << cleared;
        EXPECT_EQ(entry.lowest_rank[White], 7) << cleared;
    }
}

}  // namespace
