#pragma once
// One iteration of the iterative deepening: every root move searched to the given depth,
// the root list re-sorted by the results, every new best move recorded in BestResult.
#include "core/board.h"
#include "core/move.h"
#include "search/search_thread.h"

// The root list before the first iteration. "searchmoves": only the listed moves stay, in the
// list's order; a list that names no legal move leaves every move.
void root_keep_search_moves(MoveList *moves, const MoveList *wanted);
// A root in the endgame tables (up to the thread's settings' tb_pieces): of the moves to
// search, only those of the best table result stay, and the request says that the tables
// ranked them. Without tables the limit is 0 and nothing of the tables runs.
void root_keep_tb_best(SearchThread *t);
// Orders the root list of t's board for the first iteration: by move code, then by the move
// ordering's scores with the table's move first.
void root_order_moves(SearchThread *t, MoveList *moves);

// With aspiration on (and not the first iteration) tries a window around the previous
// value first and falls back to the full window when the result lands outside it.
int root_search(SearchThread *t, MoveList *moves, int depth, int first);
// Every move of moves searched within (alpha, beta) from the root (height 0), the best
// recorded in t->best; moves is then sorted by the results. first: the first iteration, whose
// moves are all searched with the full window.
int root_move_loop(SearchThread *t, MoveList *moves, int alpha, int beta, int depth, int first);
// The further lines of a "MultiPV" iteration, run by every thread after root_search: each is
// the best line of the root moves that no line before it starts with, searched with the full
// window, line_count lines in all (fewer when the moves run out). The lines are then ranked
// into the thread's root.lines, the best line is the thread's best result, and the root list
// starts with the lines' moves in rank order. Returns the number of lines. It neither reports
// nor feeds the stop rules (they follow the first line): the main thread reports the lines.
int root_search_lines(SearchThread *t, int depth, int line_count);
// Ranks lines by value, best first, ties in their order.
void root_rank_lines(BestResult *lines, int count);
