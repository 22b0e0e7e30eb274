/*
 * Holds position keys to fixed 64-bit numbers and to the random table whose entries are XORed into
 * them. It starts from single table entries, goes on to positions read from a FEN and then to
 * positions reached with move_play, so both ways of arriving at a position must agree on the key.
 * Pawn and material keys are checked last. The tests share one board, and every load replaces what
 * it held.
 */
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/keys.h"
#include "core/move.h"
#include "movegen/make_move.h"

namespace {
Board board;
}

TEST(Keys, TableAndCastleKeys) {
    EXPECT_EQ(KEY_RANDOMS[0], 0x9D39247E33776D41ull);
    EXPECT_EQ(KEY_RANDOMS[780], 0xF8D626AAAF278509ull);
    EXPECT_EQ(key_randoms_check(), 1);
    EXPECT_EQ(CASTLE_KEYS[0], 0u);
    EXPECT_EQ(CASTLE_KEYS[15], KEY_RANDOMS[768] ^ KEY_RANDOMS[769] ^ KEY_RANDOMS[770] ^ KEY_RANDOMS[771]);
    // The bits of the rights mask select the entries: 5 is bits 0 and 2, hence 768 and 770.
    EXPECT_EQ(CASTLE_KEYS[5], KEY_RANDOMS[768] ^ KEY_RANDOMS[770]);
    // The square counts as an index 0..63 here, not as a board square: e1 is index 4 in block 11,
    // so entry 708.
    EXPECT_EQ(key_piece(WhiteKing, SquareE1), KEY_RANDOMS[64 * 11 + 4]);
    EXPECT_EQ(key_ep(72), KEY_RANDOMS[776]);  // e3
    EXPECT_EQ(key_turn(Black), 0u);
    EXPECT_EQ(key_census(3, 0), 0u);
    // A count of 2 takes the first two entries of the piece's run, which starts at 3 * 16 = 48; a
    // count of 0 contributes nothing.
    EXPECT_EQ(key_census(3, 2), KEY_RANDOMS[48] ^ KEY_RANDOMS[49]);
}

// Published opening-book keys. Where the book leaves out an en-passant file because no pawn
// can capture, the FEN says '-': a FEN's en-passant field always enters the key.
TEST(Keys, BookKeysOfPositions) {
    struct Case {
        const char *fen;
        uint64_t key;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463B96181691FC9Cull},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 0x823C9B50FD114196ull},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 0x0756B94461C50FB0ull},
        {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662FAFB965DB29D4ull},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0x22A48B5A8E47FF78ull},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3", 0x652A607CA3F242C1ull},
        {"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4", 0x00FDD303C946BDD9ull},
        {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", 0x3C8123EA7B067637ull},
        {"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5C3F9B829B279560ull},
        // Rights the position contradicts are dropped before the key is formed.
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b KQkq - 0 3", 0x652A607CA3F242C1ull},
    };
    for (const Case &c : cases) {
        board_from_fen(&board, c.fen);
        EXPECT_EQ(board.key, c.key) << c.fen;
    }
    // No black pawn can capture on e3, yet the target is kept, so the key differs from the table's
    // e2e4 key by the e-file entry.
    board_from_fen(&board, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(board.key, 0x823C9B50FD114196ull ^ KEY_RANDOMS[776]);
}

// Unlike the FEN reader, a played e2e4 leaves no en-passant entry in the key when no pawn can
// capture. After c2c4 the pawn on b4 can, and the key is the book's for target c3.
TEST(Keys, KeysAfterMoves) {
    struct Case {
        const char *moves[6];
        uint64_t key;
    } cases[] = {
        {{"e2e4"}, 0x823C9B50FD114196ull},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00FDD303C946BDD9ull},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3C8123EA7B067637ull},
    };
    for (const Case &c : cases) {
        board_from_fen(&board, START_FEN);
        // The six-move case fills the array and has no null after it, so the bound has to be
        // tested before the pointer is read.
        for (int i = 0; i < 6 && c.moves[i] != nullptr; i++) {
            UndoRecord undo;
            move_play(&board, move_from_text(&board, c.moves[i]), &undo);
        }
        EXPECT_EQ(board.key, c.key) << c.moves[0];
    }
}

TEST(Keys, PawnAndMaterialKeys) {
    board_from_fen(&board, "4k3/8/8/3p4/8/8/4P3/4K3 w - - 0 1");
    // Copied out because the next load overwrites the board.
    const uint64_t white_key = board.key, pawns = board.pawn_key, material = board.material_key;
    EXPECT_EQ(pawns, key_piece(BlackPawn, 103) ^ key_piece(WhitePawn, 56));
    board_from_fen(&board, "4k3/8/8/3p4/8/8/4P3/4K3 b - - 0 1");
    // The two texts differ only in the side to move, so entry 780 is the whole difference; the
    // pawn and material keys leave the side out.
    EXPECT_EQ(white_key ^ board.key, KEY_RANDOMS[780]);
    EXPECT_EQ(board.pawn_key, pawns);
    EXPECT_EQ(board.material_key, material);
    // Same counts elsewhere: same material key.
    board_from_fen(&board, "8/1k6/p7/8/8/7P/8/K7 w - - 0 1");
    EXPECT_EQ(board.material_key, material);
    EXPECT_NE(board.pawn_key, pawns);
    board_from_fen(&board, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(board.pawn_key, 0u);
    EXPECT_EQ(board.material_key, key_census(10, 1) ^ key_census(11, 1) ^ key_census(7, 1));
    EXPECT_EQ(key_of_material(&board), board.material_key);
}
