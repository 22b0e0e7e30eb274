#include <gtest/gtest.h>

#include <string.h>

#include "core/board.h"
#include "core/keys.h"
#include "core/piece_square.h"
#include "support/test_engine.h"

namespace {

Board board;

int fen_error(const char *fen) {
    int pos = -1;
    return board_from_fen_checked(&board, fen, &pos) ? -1 : pos;
}

// Every test gets an Engine of its own, started with the default options.
class BoardTest : public EngineTest {
  protected:
    // The position, its sums kept with the Engine's piece-square table.
    void load(const char *fen) {
        ASSERT_EQ(fen_error(fen), -1) << fen;
        board_use_piece_squares(&board, &e->eval_params.piece_squares);
    }
};

}  // namespace

TEST_F(BoardTest, StartPosition) {
    load(START_FEN);
    EXPECT_EQ(board.side, White);
    EXPECT_EQ(board.castle_rights, 15);
    EXPECT_EQ(board.ep_target, SquareNone);
    EXPECT_EQ(board.quiet_plies, 0);
    EXPECT_EQ(board.history_len, 0);
    for (int c = Black; c <= White; c++) {
        EXPECT_EQ(board.piece_list_len[c], 8);
        EXPECT_EQ(board.pawn_list_len[c], 8);
        EXPECT_EQ(board.piece_list[c][8], SquareNone);
        EXPECT_EQ(board.pawn_list[c][8], SquareNone);
    }
    const int white_pieces[] = {40, 36, 37, 38, 39, 41, 42, 43};  // e1 a1 b1 c1 d1 f1 g1 h1
    for (int i = 0; i < 8; i++) EXPECT_EQ(board.piece_list[White][i], white_pieces[i]);
    const int black_pieces[] = {152, 148, 149, 150, 151, 153, 154, 155};
    for (int i = 0; i < 8; i++) EXPECT_EQ(board.piece_list[Black][i], black_pieces[i]);
    EXPECT_EQ(board.census[piece_index(WhitePawn)], 8);
    EXPECT_EQ(board.census[piece_index(BlackKing)], 1);
    EXPECT_EQ(board.psq_opening, 0);  // symmetric position
    EXPECT_EQ(board.psq_endgame, 0);
}

// Invariants 1-4 checked against the cells, for any loaded position.
static void expect_consistent(const Board *b) {
    int census[12] = {};
    for (int sq = 0; sq < 192; sq++) {
        const int p = b->cells[sq];
        if (!sq_on_board(sq)) {
            EXPECT_EQ(p, OffBoard);
            EXPECT_EQ(b->list_slot[sq], -1);
            continue;
        }
        if (p == Empty) {
            EXPECT_EQ(b->list_slot[sq], -1);
            continue;
        }
        census[piece_index(p)]++;
        const int c = piece_colour(p);
        const int *list = piece_is_pawn(p) ? b->pawn_list[c] : b->piece_list[c];
        EXPECT_EQ(list[b->list_slot[sq]], sq);
    }
    for (int i = 0; i < 12; i++) EXPECT_EQ(b->census[i], census[i]);
    for (int c = Black; c <= White; c++) {
        EXPECT_TRUE(piece_is_king(b->cells[b->piece_list[c][0]]));
        EXPECT_EQ(b->piece_list[c][b->piece_list_len[c]], SquareNone);
        EXPECT_EQ(b->pawn_list[c][b->pawn_list_len[c]], SquareNone);
    }
}

TEST_F(BoardTest, RebuildListsInSquareOrderKingFirst) {
    load("r3k2r/1p3p2/8/8/3Q4/8/P6P/R3K1NR b KQkq - 0 1");
    expect_consistent(&board);
    const int white[] = {40, 36, 42, 43, 87, SquareNone};  // Ke1 Ra1 Ng1 Rh1 Qd4
    for (int i = 0; i < 6; i++) EXPECT_EQ(board.piece_list[White][i], white[i]);
    const int black_pawns[] = {133, 137, SquareNone};  // b7 f7
    for (int i = 0; i < 3; i++) EXPECT_EQ(board.pawn_list[Black][i], black_pawns[i]);
    EXPECT_EQ(board.psq_opening, psq_sum_opening(&board));
    EXPECT_EQ(board.psq_endgame, psq_sum_endgame(&board));
}

// A Board read from a FEN keeps no piece-square values until it is handed a table; then both
// sums are taken from that table, and a copy keeps them with the same one.
TEST_F(BoardTest, PieceSquareSumsFollowTheTableHanded) {
    ASSERT_EQ(fen_error("r3k2r/1p3p2/8/8/3Q4/8/P6P/R3K1NR b KQkq - 0 1"), -1);
    EXPECT_EQ(board.piece_squares, &PIECE_SQUARE_NONE);
    EXPECT_EQ(board.psq_opening, 0);
    EXPECT_EQ(board.psq_endgame, 0);
    static PieceSquareTable table;  // every white entry 1, every black entry -2
    for (int i = 0; i < PIECE_INDEX_COUNT; i++)
        for (int s = 0; s < 64; s++)
            table.entries[i][s][PhaseOpening] = table.entries[i][s][PhaseEndgame] = (int16_t)(i % 2 == White ? 1 : -2);
    board_use_piece_squares(&board, &table);
    EXPECT_EQ(board.psq_opening, 7 - 2 * 5);  // White: 5 pieces, 2 pawns; Black: 3 pieces, 2 pawns
    EXPECT_EQ(board.psq_endgame, board.psq_opening);
    static Board copy;
    board_copy(&copy, &board);
    EXPECT_EQ(copy.piece_squares, &table);
}

TEST_F(BoardTest, FenSyntaxErrors) {
    struct Case {
        const char *fen;
        int pos;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1", 44},
        {"4P4/8/8/8/8/8/8/k6K w - - 0 1", 2},
        {"rnbqkbn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7},
        {"rnbqkbnr1/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 18},  // '9' is no digit 1..8
        {"rnbqkbnr/pppppppp/0/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 18},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 43},  // text ends after the placement
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w", 44},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR wKQkq - 0 1", 45},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq-", 50},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w QK - 0 1", 47},  // out of order
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", 47},  // twice
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq x 0 1", 51},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", 52},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e", 52},
    };
    for (const Case &c : cases) EXPECT_EQ(fen_error(c.fen), c.pos) << c.fen;
}

// The fields after the side to move may be absent: the text reads as with "- - 0 1" from the
// first missing field on, and a field that is there is still read.
TEST_F(BoardTest, FenEndingAfterTheSideOrTheCastlingField) {
    struct Case {
        const char *short_form, *full_form;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b ", "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq ", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
    };
    static Board full;
    for (const Case &c : cases) {
        load(c.full_form);
        full = board;
        load(c.short_form);
        EXPECT_EQ(board.key, full.key) << c.short_form;
        EXPECT_EQ(board.castle_rights, full.castle_rights) << c.short_form;
        EXPECT_EQ(board.ep_target, full.ep_target) << c.short_form;
        EXPECT_EQ(board.quiet_plies, 0) << c.short_form;
    }
}

// Texts that parse but describe a Board the engine cannot hold or play from.
TEST_F(BoardTest, FenRefusedPositions) {
    struct Case {
        const char *fen;
        int pos;
    } cases[] = {
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", 17},       // no black king: end of the placement
        {"k7/8/8/8/8/8/8/8 w - - 0 1", 16},        // no white king
        {"kk6/8/8/8/8/8/8/7K w - - 0 1", 1},       // second black king
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},     // pawn on rank 8
        {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", 16},    // pawn on rank 1
        {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", 21},    // White, not to move, in check
        {"4k3/8/8/8/8/8/8/4K3 w - - 4096 1", 26},  // clock beyond the key history
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999 1", 26},
        // 14 white sliders: more than the check record's line list holds.
        {"4k3/8/8/8/8/QQQQ4/QQQQQQQQ/QQ2K3 w - - 0 1", 28},
        // 8 pawns and 6 sliders: each pawn may still promote to a slider.
        {"4k3/8/8/8/8/8/PPPPPPPP/RRRRKRR1 w - - 0 1", 29},
        // 30 knights, a pawn and the king: a promotion would outgrow the piece list.
        {"k7/8/8/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNNP1/K7 w - - 0 1", 43},
        // A syntax error later in the text is reported first.
        {"4k3/8/8/8/8/8/8/p3K3 w - x 0 1", 25},
    };
    for (const Case &c : cases) EXPECT_EQ(fen_error(c.fen), c.pos) << c.fen;
    load("k7/8/8/NNNNNNNN/NNNNNNNN/NNNNNNNN/NNNNNN2/K7 w - - 0 1");  // 31 entries fit
    EXPECT_EQ(board.piece_list_len[White], 31);
    load("4k3/8/8/8/8/8/8/4K3 w - - 4095 1");
    EXPECT_EQ(board.history_len, 4095);
}

TEST_F(BoardTest, FenErrorExitsWithMessage) {
    EXPECT_EXIT(board_from_fen(&board, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1"),
                ::testing::ExitedWithCode(1), "^board_from_fen\\(\\): bad FEN \\(pos=44\\)\n$");
    // A well-formed text whose side that has just moved is in check names the reason.
    EXPECT_EXIT(board_from_fen(&board, "4k3/8/8/8/8/8/8/r3K3 b - - 0 1"), ::testing::ExitedWithCode(1),
                "^board_from_fen\\(\\): illegal position: the side not to move is in check\n$");
    // A position refused before the check test keeps the position form.
    EXPECT_EXIT(board_from_fen(&board, "4k3/8/8/8/8/8/8/r3K2P b - - 0 1"), ::testing::ExitedWithCode(1),
                "^board_from_fen\\(\\): bad FEN \\(pos=20\\)\n$");
}

// The writer against texts read back: what the reader keeps (rights and targets the position
// allows, the clock, a Chess960 game's rook files) comes out, the full-move number as 1.
TEST_F(BoardTest, FenWriter) {
    struct Case {
        const char *fen;
        int chess960;
        const char *written;
    } cases[] = {
        {START_FEN, 0, START_FEN},
        {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 0,
         "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 1"},
        {"4k3/8/8/8/4P3/8/8/R3K3 b KQkq e3 12 40", 0, "4k3/8/8/8/4P3/8/8/R3K3 b Q e3 12 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - c6", 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // Chess960: KQkq while every right is on the standard squares, else the rooks' files.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"1r2k1r1/8/8/8/8/8/8/1R3KR1 w GBgb - 5 9", 1, "1r2k1r1/8/8/8/8/8/8/1R3KR1 w GBgb - 5 1"},
        {"rk5r/8/8/8/8/8/8/RK5R b KQkq - 0 1", 1, "rk5r/8/8/8/8/8/8/RK5R b HAha - 0 1"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(board_from_fen_checked(&board, c.fen, nullptr, c.chess960)) << c.fen;
        char text[FEN_TEXT_CAPACITY];
        EXPECT_EQ(board_to_fen(&board, text, (int)sizeof text), (int)strlen(c.written)) << c.fen;
        EXPECT_STREQ(text, c.written) << c.fen;
        Board again;
        ASSERT_TRUE(board_from_fen_checked(&again, text, nullptr, c.chess960)) << text;
        EXPECT_EQ(again.key, board.key) << text;
    }
    // A short buffer holds the start of the text; the length returned is the whole text's.
    load(START_FEN);
    char small[9];
    EXPECT_EQ(board_to_fen(&board, small, (int)sizeof small), (int)strlen(START_FEN));
    EXPECT_STREQ(small, "rnbqkbnr");
}

TEST_F(BoardTest, FenClockAndHistory) {
    // The en-passant target stands without a black pawn able to capture.
    load("4k3/8/8/8/4P3/8/8/4K3 b - e3 12 40");
    EXPECT_EQ(board.quiet_plies, 12);
    EXPECT_EQ(board.history_len, 12);
    for (int i = 0; i < 12; i++) EXPECT_EQ(board.key_history[i], 0u);
    EXPECT_EQ(board.ep_target, 72);
    load("4k3/8/8/8/4P3/8/8/4K3 b - e3");
    EXPECT_EQ(board.quiet_plies, 0);
    EXPECT_EQ(board.ep_target, 72);
    load("4k3/8/8/8/8/8/8/4K3 w - - -5 1");
    EXPECT_EQ(board.quiet_plies, 0);
    load("4k3/8/8/8/8/8/8/4K3 w  - 0 1");  // empty castling field
    EXPECT_EQ(board.castle_rights, 0);
}

TEST_F(BoardTest, FenRepairsRightsAndEnPassant) {
    struct Case {
        const char *fen;
        int castle_rights;
        int ep_target;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, SquareNone},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", 1 | 8, SquareNone},    // a1 and h8 rooks missing
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", 4 | 8, SquareNone},  // white king moved
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 119},                // d6 stands
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", 0, SquareNone},         // wrong side to move
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0, SquareNone},          // no pawn on d5
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, SquareNone},       // d7 occupied
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", 0, SquareNone},       // d6 occupied
        {"4k3/8/8/8/3P4/8/8/4K3 b - d4 0 1", 0, SquareNone},          // wrong rank
    };
    for (const Case &c : cases) {
        load(c.fen);
        EXPECT_EQ(board.castle_rights, c.castle_rights) << c.fen;
        EXPECT_EQ(board.ep_target, c.ep_target) << c.fen;
        EXPECT_EQ(board.key, key_of_board(&board)) << c.fen;
    }
}

TEST_F(BoardTest, InCheck) {
    load("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    EXPECT_TRUE(board_in_check(&board));
    load(START_FEN);
    EXPECT_FALSE(board_in_check(&board));
}

TEST_F(BoardTest, CopyIsWhole) {
    load("4k3/8/8/8/4P3/8/8/4K3 b - e3 12 40");
    static Board copy;
    board_copy(&copy, &board);
    EXPECT_EQ(memcmp(&copy, &board, sizeof(Board)), 0);
}
