#pragma once
// Endgame tables in the search: the Board in the prober's form, the value of a table result
// in the search's scale, and the probe of a node. Loading the tables and the probes
// themselves go through the prober seam (library.h); the root's ranking is root_ranking.h.
#include "core/board.h"
#include "tablebase/library.h"

// A table win scores SCORE_TABLEBASE_WIN - height: at least 10000 for every height the search
// reaches, below every mate score, so that a real mate still ranks above it and a GUI shows
// it as decisive. A loss is the negation. Draws that the fifty-move rule makes of a cursed
// win or a blessed loss score one centipawn either side of 0.
constexpr int SCORE_TABLEBASE_WIN = 20000;
constexpr int SCORE_TABLEBASE_CURSED = 1;

// Every piece on the Board, kings and pawns included.
static inline int tablebase_piece_count(const Board *board) {
    return board->piece_list_len[Black] + board->piece_list_len[White] + board->pawn_list_len[Black] +
           board->pawn_list_len[White];
}

// The Board's bitboards, side, en-passant target and counters, from its piece and pawn lists.
void tablebase_position(const Board *board, TablebasePosition *pos);

// The value of a win/draw/loss result at height. With use_rule50 a cursed win and a blessed
// loss are draws (plus or minus SCORE_TABLEBASE_CURSED); without it they are a win and a loss.
int tablebase_value(int wdl, int use_rule50, int height);

// The win/draw/loss of the Board, or TABLEBASE_NONE.
int tablebase_probe(const Board *board);
