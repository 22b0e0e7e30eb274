#pragma once
// One iteration of the iterative deepening: every root move searched to the given depth,
// the root list re-sorted by the results, every new best move recorded in BestResult.
#include "core/board.h"
#include "core/move.h"
#include "search/search_thread.h"

// With aspiration on (and not the first iteration) tries a window around the previous
// value first and falls back to the full window when the result lands outside it.
int root_search(SearchThread *t, MoveList *moves, int depth, int first);
int root_move_loop(SearchThread *t, MoveList *moves, int alpha, int beta, int depth, int height, int first);
