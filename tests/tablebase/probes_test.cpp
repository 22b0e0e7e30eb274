// Endgame tables in-process: the Board in the prober's form, probes and the root filter on
// the small tables the tests carry (tests/data/syzygy), and the repetition test the root
// ranking is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "tablebase/library.h"
#include "tablebase/root_ranking.h"
#include "tablebase/sample_positions.h"

namespace {

constexpr uint64_t bit(int index) { return 1ULL << index; }

struct PositionCase {
    const char *fen;
    TablebasePosition expected;
};

TEST(TablebasePosition, BitboardsSideAndCountersFollowTheBoard) {
    const PositionCase cases[] = {
        {START_FEN,
         {.white = 0xFFFFULL,
          .black = 0xFFFF000000000000ULL,
          .kings = bit(4) | bit(60),
          .queens = bit(3) | bit(59),
          .rooks = 0x8100000000000081ULL,
          .bishops = 0x2400000000000024ULL,
          .knights = 0x4200000000000042ULL,
          .pawns = 0x00FF00000000FF00ULL,
          .rule50 = 0,
          .castling = 15,
          .ep = 0,
          .white_to_move = 1}},
        // En passant on d6 (index 43); black king a1, white king h1.
        {"8/8/8/3pP3/8/8/8/k6K w - d6 0 3",
         {.white = bit(7) | bit(36),
          .black = bit(0) | bit(35),
          .kings = bit(0) | bit(7),
          .pawns = bit(35) | bit(36),
          .ep = 43,
          .white_to_move = 1}},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 37 60",
         {.white = bit(3) | bit(4),
          .black = bit(60),
          .kings = bit(4) | bit(60),
          .queens = bit(3),
          .rule50 = 37,
          .white_to_move = 0}},
        {"1n2k3/8/8/8/8/8/8/1B2K2r w - - 0 1",
         {.white = bit(1) | bit(4),
          .black = bit(57) | bit(60) | bit(7),
          .kings = bit(4) | bit(60),
          .rooks = bit(7),
          .bishops = bit(1),
          .knights = bit(57),
          .white_to_move = 1}},
    };
    for (const PositionCase &c : cases) {
        Board board;
        board_from_fen(&board, c.fen);
        TablebasePosition pos;
        tablebase_position(&board, &pos);
        const TablebasePosition &e = c.expected;
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(pos.white, e.white);
        EXPECT_EQ(pos.black, e.black);
        EXPECT_EQ(pos.kings, e.kings);
        EXPECT_EQ(pos.queens, e.queens);
        EXPECT_EQ(pos.rooks, e.rooks);
        EXPECT_EQ(pos.bishops, e.bishops);
        EXPECT_EQ(pos.knights, e.knights);
        EXPECT_EQ(pos.pawns, e.pawns);
        EXPECT_EQ(pos.rule50, e.rule50);
        EXPECT_EQ(pos.castling, e.castling);
        EXPECT_EQ(pos.ep, e.ep);
        EXPECT_EQ(pos.white_to_move, e.white_to_move);
        EXPECT_EQ(tablebase_piece_count(&board), __builtin_popcountll(e.white | e.black));
    }
}

void play(Board *board, const char *const *moves) {
    for (; *moves != nullptr; moves++) {
        UndoRecord undo;
        const Move move = move_from_text(board, *moves);
        ASSERT_NE(move, MoveNone) << *moves;
        move_play(board, move, &undo);
    }
}

TEST(TablebaseRepetition, OnlyPositionsSinceTheLastZeroingMoveCount) {
    Board board;
    // A clock set by the FEN text is no repetition.
    board_from_fen(&board, "4k3/8/8/8/8/8/8/3QK3 w - - 40 80");
    EXPECT_FALSE(tablebase_has_repeated(&board));
    const char *const there_and_back[] = {"d1d2", "e8d8", "d2d1", "d8e8", nullptr};
    play(&board, there_and_back);
    EXPECT_TRUE(tablebase_has_repeated(&board));
    // One more quiet move: the position before it repeated, this one is new, but the window
    // still holds the repetition.
    const char *const onward[] = {"d1d3", nullptr};
    play(&board, onward);
    EXPECT_TRUE(tablebase_has_repeated(&board));
    // A pawn move starts a new window.
    board_from_fen(&board, "4k3/8/8/8/8/8/4P3/3QK3 w - - 0 1");
    play(&board, there_and_back);
    const char *const push[] = {"e2e3", nullptr};
    play(&board, push);
    EXPECT_FALSE(tablebase_has_repeated(&board));
}

class TablebaseFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (tblib_built()) largest = tblib_load(TOVEL_TEST_DATA "/syzygy");
    }
    static void TearDownTestSuite() {
        if (tblib_built()) tblib_load("");
    }
    void SetUp() override {
        if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
    }
    static int largest;
};
int TablebaseFiles::largest = 0;

TEST_F(TablebaseFiles, LoadReportsTheLargestTableAndAnEmptyPathNone) {
    EXPECT_EQ(largest, 4);
    EXPECT_EQ(tblib_load(TOVEL_TEST_DATA "/no-such-folder"), 0);
    EXPECT_EQ(tblib_load(""), 0);
    largest = tblib_load(TOVEL_TEST_DATA "/syzygy");
    EXPECT_EQ(largest, 4);
}

struct ProbeCase {
    const char *fen;
    int wdl;
};

TEST_F(TablebaseFiles, ProbesFromTheSideToMove) {
    // Results as an independent prober gives them for the same files.
    const ProbeCase cases[] = {
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", TABLEBASE_WIN},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", TABLEBASE_LOSS},
        {"8/8/8/8/8/4k3/8/4K2R b - - 0 1", TABLEBASE_LOSS},
        {"8/8/8/8/4k3/8/4P3/4K3 w - - 0 1", TABLEBASE_DRAW},
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", TABLEBASE_WIN},
        {"8/8/8/3k4/8/8/r7/4K2R w - - 0 1", TABLEBASE_DRAW},
        {"8/8/8/8/8/r3k3/8/R3K3 b - - 0 1", TABLEBASE_WIN},
        {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", TABLEBASE_WIN},
        {"8/8/8/8/8/8/8/KBN4k w - - 0 1", TABLEBASE_WIN},
        // Five pieces: no table.
        {"4k3/8/8/8/8/8/4P3/3QK2R w - - 0 1", TABLEBASE_NONE},
    };
    for (const ProbeCase &c : cases) {
        Board board;
        board_from_fen(&board, c.fen);
        EXPECT_EQ(tablebase_probe(&board), c.wdl) << c.fen;
    }
}

std::string move_texts(const MoveList &moves) {
    std::string texts;
    for (int i = 0; i < moves.count; i++) {
        char text[8];
        move_to_text(moves.moves[i], text, sizeof text);
        texts += std::string(texts.empty() ? "" : " ") + text;
    }
    return texts;
}

struct RootCase {
    const char *fen;
    int use_rule50;
    int value;
    int dropped;       // moves the filter removes; -1: not checked
    const char *kept;  // the moves kept, in generation order; null: not checked
};

TEST_F(TablebaseFiles, RootKeepsTheMovesOfTheBestResult) {
    const RootCase cases[] = {
        // Every move but the two that leave the queen to the king keeps the win.
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1, SCORE_TABLEBASE_WIN, 2, nullptr},
        // Fifty-move clock at 86: no win is left within the rule; the moves nearest to
        // zeroing are kept (three moves of distance 14).
        {"4k3/8/8/8/8/8/8/3QK3 w - - 86 100", 1, SCORE_TABLEBASE_CURSED, -1, "e1d2 e1e2 e1f2 d1d5 d1d6"},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 86 100", 0, SCORE_TABLEBASE_WIN, -1, "e1d2 e1e2 e1f2 d1d5 d1d6"},
        // Only the rook capture wins; promoting wins as a queen or rook, not as a minor.
        {"8/8/8/8/8/r3k3/8/R3K3 w - - 0 1", 1, SCORE_TABLEBASE_WIN, -1, "a1a3"},
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", 1, SCORE_TABLEBASE_WIN, -1, "e1d1 e1f1 e1d2 e1e2 e1f2 e7e8q e7e8r"},
        // A drawn rook ending: every move but the two that lose the rook.
        {"8/8/8/3k4/8/8/r7/4K2R w - - 0 1", 1, 0, 2, nullptr},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", 1, -SCORE_TABLEBASE_WIN, 0, nullptr},
    };
    for (const RootCase &c : cases) {
        SCOPED_TRACE(c.fen);
        Board board;
        board_from_fen(&board, c.fen);
        MoveList moves;
        movegen_legal(&board, &moves);
        const int all = moves.count;
        int value = 12345;
        ASSERT_TRUE(tablebase_filter_root(&board, &moves, 7, c.use_rule50, &value));
        EXPECT_EQ(value, c.value);
        if (c.dropped >= 0) {
            EXPECT_EQ(all - moves.count, c.dropped);
        }
        if (c.kept != nullptr) {
            EXPECT_EQ(move_texts(moves), c.kept);
        }
    }
}

struct ResultCase {
    const char *fen;
    int wdl, dtz;            // python-chess's chess.syzygy on the same files (the clock ignored)
    int with_rule, without;  // the root's value with Syzygy50MoveRule on and off
};

TEST_F(TablebaseFiles, RootValueFollowsTheFiftyMoveCount) {
    // The distance to zeroing plus the fifty-move count decides under the rule: up to 100
    // plies a win or a loss, beyond them a cursed win or a blessed loss. Losses that last
    // long (ranked between -1000 and -900 by the prober) are losses all the same.
    constexpr int WIN = SCORE_TABLEBASE_WIN, CURSED = SCORE_TABLEBASE_CURSED;
    const ResultCase cases[] = {
        {"5k1K/B7/8/8/8/8/1N6/8 b - - 0 1", -2, -63, -WIN, -WIN},
        {"5k1K/B7/8/8/8/8/1N6/8 b - - 40 1", -2, -63, -CURSED, -WIN},
        {"3N4/8/8/8/5K2/8/4B3/4k3 w - - 40 1", 2, 52, WIN, WIN},
        {"3N4/8/8/8/5K2/8/4B3/4k3 w - - 60 1", 2, 52, CURSED, WIN},
        {"8/1k6/8/8/8/8/K4Q2/8 b - - 0 1", -2, -14, -WIN, -WIN},
        {"8/1k6/8/8/8/8/K4Q2/8 b - - 90 1", -2, -14, -CURSED, -WIN},
        {"8/k7/8/8/8/8/4P3/4K3 b - - 70 1", -2, -12, -WIN, -WIN},
        {"8/4P3/8/8/8/8/k7/4K3 w - - 70 1", 2, 1, WIN, WIN},
        {"8/8/8/3k4/8/8/r7/4K2R w - - 0 1", 0, 0, 0, 0},
        {"8/8/8/8/4k3/8/4P3/4K3 w - - 0 1", 0, 0, 0, 0},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.fen);
        for (int use_rule50 = 0; use_rule50 <= 1; use_rule50++) {
            Board board;
            board_from_fen(&board, c.fen);
            MoveList moves;
            movegen_legal(&board, &moves);
            int value = 12345;
            ASSERT_TRUE(tablebase_filter_root(&board, &moves, 7, use_rule50, &value));
            EXPECT_EQ(value, use_rule50 ? c.with_rule : c.without) << "Syzygy50MoveRule " << use_rule50;
        }
        Board board;
        board_from_fen(&board, c.fen);
        TablebasePosition pos;
        tablebase_position(&board, &pos);
        int dtz = 12345;
        ASSERT_TRUE(tblib_probe_dtz(&pos, &dtz));
        EXPECT_EQ(dtz, c.dtz);
    }
}

TEST_F(TablebaseFiles, EveryTableHasASamplePositionThatReadsIt) {
    // The load maps each table by probing such a position: it must be legal, hold the
    // table's men and leave White no capture (a capture would read another table first).
    const char *const names[] = {"KBNvK.rtbw", "KBvK.rtbw", "KNvK.rtbw", "KPvK.rtbw",
                                 "KQvK.rtbw",  "KRvK.rtbw", "KRvKR.rtbw"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        TablebasePosition pos;
        ASSERT_TRUE(tablebase_sample_position(name, &pos));
        EXPECT_NE(tblib_probe_wdl(&pos), TABLEBASE_NONE);
        EXPECT_EQ(__builtin_popcountll(pos.white | pos.black), (int)strlen(name) - 6);
        EXPECT_TRUE(pos.white_to_move);
        EXPECT_EQ(pos.castling, 0u);
        EXPECT_EQ(pos.ep, 0u);
    }
    // The largest tables too, with pawns on both sides; names of other letters have none.
    TablebasePosition pos;
    EXPECT_TRUE(tablebase_sample_position("KQRPvKQP.rtbw", &pos));
    EXPECT_TRUE(tablebase_sample_position("KPPPPPvK.rtbz", &pos));
    EXPECT_FALSE(tablebase_sample_position("KXvK.rtbw", &pos));
    EXPECT_FALSE(tablebase_sample_position("KQRBNPPvK.rtbw", &pos));
}

TEST_F(TablebaseFiles, RootOutsideTheTablesIsLeftAlone) {
    const char *const fens[] = {
        START_FEN,
        "4k3/8/8/8/8/8/4P3/3QK2R w - - 0 1",  // five pieces
        "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",     // a castling right
    };
    for (const char *fen : fens) {
        Board board;
        board_from_fen(&board, fen);
        MoveList moves;
        movegen_legal(&board, &moves);
        const int all = moves.count;
        int value = 12345;
        EXPECT_FALSE(tablebase_filter_root(&board, &moves, 7, 1, &value)) << fen;
        EXPECT_EQ(moves.count, all);
        EXPECT_EQ(value, 12345);
    }
    Board board;
    board_from_fen(&board, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    MoveList moves;
    movegen_legal(&board, &moves);
    int value = 12345;
    EXPECT_FALSE(tablebase_filter_root(&board, &moves, 2, 1, &value)) << "above the probe limit";
}

}  // namespace
