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
// The further lines of a "MultiPV" iteration for a thread that does not report: after
// root_search, the best line of the root moves left once the lines before it are taken out,
// line_count lines in all (fewer when the moves run out). The root list then starts with the
// lines' moves, best first, and the best result is the best line.
void root_search_lines(SearchThread *t, const Board *root, int depth, int line_count);
