#pragma once
// The search's "info" lines and the progress figures they carry. Only the main thread
// reports; the lines go to the request's send_line outlet (none are made without one).
#include "search/search_context.h"
#include "search/search_thread.h"

// Sums the threads' node and table-hit counts and takes the time and load.
void report_refresh_progress(SearchContext *c);

// The value a line of the search reports: at a root the endgame tables ranked, their result,
// unless the search found a mate; otherwise the line's own value.
int report_value(const SearchContext *c, const BestResult *b);

// Refreshes the progress; once a second, sends the time, nodes and speed line and the
// table's fill.
void report_progress(SearchContext *c);

// "info currmove M currmovenumber N" for the root move the main thread takes up, after the
// search's first second.
void report_current_move(const SearchThread *t);

// The main thread's new best root move, as a result line (with several lines wanted, only
// the first line's bests go out, as "multipv 1").
void report_new_best(SearchThread *t);

// Every line of a MultiPV iteration, best first ("multipv 1" to "multipv count"), up to the
// lines shown; a single line shown goes out without a rank.
void report_lines(SearchContext *c, const BestResult *lines, int count);

// The line a search below full strength plays, when it is not the best: sent last, so that
// the interface shows the line of the move played; not sent when ranked lines are shown.
void report_chosen_line(SearchContext *c, const BestResult *line);

// "info depth N" as iteration depth begins, and the closing line of a completed iteration.
void report_iteration_start(SearchContext *c, int depth);
void report_iteration_end(SearchContext *c, int depth);

// A root without legal moves: its score, mated (in_check) or stalemated, at depth 0.
void report_no_move(SearchContext *c, int in_check);

// The main thread's answer as a result line once more (with several lines shown, the whole
// set shown), for a client that did not take the lines sent before (those of a pondering
// search that ended before "ponderhit").
void report_answer_again(SearchContext *c);
