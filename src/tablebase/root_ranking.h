#pragma once
// The endgame tables at the root: the moves of the root position ranked by the prober, and
// only those of the best rank kept for the search.
#include "core/board.h"
#include "core/move.h"
#include "tablebase/probes.h"

// The root position is in the tables (no castling rights, at most limit pieces) and every
// move of moves is ranked: moves keeps only those of the best rank, in their order, and
// *value is the table result of the position in the search's scale. Returns 0 and leaves
// moves alone otherwise.
int tablebase_filter_root(const Board *board, MoveList *moves, int limit, int use_rule50, int *value);

// The position occurred before since the last capture or pawn move.
int tablebase_has_repeated(const Board *board);
