#pragma once
// Helpers shared by the move-generation tests: loading positions, move lists as text, and a
// field-by-field Board comparison.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "support/test_engine.h"

namespace movegen_support {

// The position, its piece-square sums kept with the table given (so that play and unplay have
// sums to keep).
inline void load_with(Board *board, const char *fen, const PieceSquareTable *squares, int chess960 = 0) {
    int pos = -1;
    ASSERT_TRUE(board_from_fen_checked(board, fen, &pos, chess960)) << fen << " pos=" << pos;
    board_use_piece_squares(board, squares);
}

// The fixture of the move-generation tests: an Engine of the test's own, with whose
// piece-square table the positions are loaded.
class MovegenTest : public EngineTest {
  protected:
    void load(Board *board, const char *fen, int chess960 = 0) const {
        load_with(board, fen, &e->eval_params.piece_squares, chess960);
    }
};

inline std::string move_text(Move move) {
    char text[8];
    move_to_text(move, text, sizeof text);
    return text;
}

// The move as the game of board writes it (a Chess960 castle as the king taking its rook).
inline std::string move_text_in(const Board *board, Move move) {
    char text[8];
    move_write_text(board, move, text, sizeof text);
    return text;
}

// The moves separated by single blanks, in list order; written as the game of board writes
// them when a board is given.
inline std::string list_text(const MoveList *list, const Board *board = nullptr) {
    std::string out;
    for (int i = 0; i < list->count; i++) {
        if (i > 0) out += ' ';
        char text[8];
        if (board != nullptr)
            move_write_text(board, list->moves[i], text, sizeof text);
        else
            move_to_text(list->moves[i], text, sizeof text);
        out += text;
    }
    return out;
}

// The position as FEN, for failure messages.
inline std::string fen_text(const Board *board) {
    char text[FEN_TEXT_CAPACITY];
    board_to_fen(board, text, (int)sizeof text);
    return text;
}

inline std::vector<Move> sorted_moves(const MoveList *list) {
    std::vector<Move> moves(list->moves, list->moves + list->count);
    std::sort(moves.begin(), moves.end());
    return moves;
}

// Every field of the Board, lists in their order and the used part of the key history; an
// empty text when equal, else the name of the first field that differs.
inline std::string board_difference(const Board *a, const Board *b) {
#define TOVEL_SAME(field) \
    if (memcmp(&a->field, &b->field, sizeof a->field) != 0) return #field
    TOVEL_SAME(cells);
    TOVEL_SAME(list_slot);
    TOVEL_SAME(piece_list_len);
    TOVEL_SAME(pawn_list_len);
    // The lists up to their end marks; entries beyond them are unused.
    for (int c = 0; c < 2; c++) {
        if (memcmp(a->piece_list[c], b->piece_list[c], sizeof(int) * (a->piece_list_len[c] + 1)) != 0)
            return "piece_list";
        if (memcmp(a->pawn_list[c], b->pawn_list[c], sizeof(int) * (a->pawn_list_len[c] + 1)) != 0) return "pawn_list";
    }
    TOVEL_SAME(census);
    TOVEL_SAME(occupied);
    TOVEL_SAME(men);
    TOVEL_SAME(side);
    TOVEL_SAME(castle_rights);
    TOVEL_SAME(castle_rook);
    TOVEL_SAME(castle_general);
    TOVEL_SAME(chess960);
    TOVEL_SAME(castle_mask);
    TOVEL_SAME(ep_target);
    TOVEL_SAME(quiet_plies);
    TOVEL_SAME(history_len);
    TOVEL_SAME(psq_opening);
    TOVEL_SAME(psq_endgame);
    TOVEL_SAME(key);
    TOVEL_SAME(pawn_key);
    TOVEL_SAME(material_key);
#undef TOVEL_SAME
    if (memcmp(a->key_history, b->key_history, sizeof a->key_history[0] * a->history_len) != 0) return "key_history";
    return "";
}

}  // namespace movegen_support
