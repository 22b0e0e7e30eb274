#pragma once
// Endgame tables in the search: the Board in the prober's form, the value of a table result
// in the search's scale, and the root move filter. Loading the tables and the probes
// themselves go through the prober seam (tablebase_library.h).
#include "core/board.h"
#include "core/move.h"
#include "search/tablebase_library.h"
#include "search/value.h"

// A table win scores SCORE_TABLE_WIN - height: at least 10000 for every height the search
// reaches, below every mate score, so that a real mate still ranks above it and a GUI shows
// it as decisive. A loss is the negation. Draws that the fifty-move rule makes of a cursed
// win or a blessed loss score one centipawn either side of 0.
constexpr int SCORE_TABLE_WIN = 20000;
constexpr int SCORE_TABLE_CURSED = 1;
static_assert(SCORE_TABLE_WIN - 256 >= 10000 && SCORE_TABLE_WIN + 256 < SCORE_MATE_BOUND);

// Every piece on the Board, kings and pawns included.
static inline int tablebase_piece_count(const Board *board) {
    return board->piece_list_len[Black] + board->piece_list_len[White] + board->pawn_list_len[Black] +
           board->pawn_list_len[White];
}

// The Board's bitboards, side, en-passant target and counters, from its piece and pawn lists.
void tablebase_position(const Board *board, TablebasePosition *pos);

// The value of a win/draw/loss result at height. With use_rule50 a cursed win and a blessed
// loss are draws (plus or minus SCORE_TABLE_CURSED); without it they are a win and a loss.
int tablebase_value(int wdl, int use_rule50, int height);

// The win/draw/loss of the Board, or TABLE_NONE.
int tablebase_probe(const Board *board);

// The root position is in the tables (no castling rights, at most limit pieces) and every
// move of moves is ranked: moves keeps only those of the best rank, in their order, and
// *value is the table result of the position in the search's scale. Returns 0 and leaves
// moves alone otherwise.
int tablebase_filter_root(const Board *board, MoveList *moves, int limit, int use_rule50, int *value);

// The position occurred before since the last capture or pawn move.
int tablebase_has_repeated(const Board *board);
