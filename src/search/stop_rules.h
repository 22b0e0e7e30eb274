#pragma once
// When a search ends: the checkpoint that every few thousand nodes reports progress, reads
// input and cuts the search off by a non-local jump, and the rules that decide between
// iterations, with the bookkeeping they read (a falling value, an easy move, a changed best).
#include "search/search_context.h"
#include "search/search_thread.h"

// Every limit lets the first iteration complete; afterwards "stop" ends any search, the
// limits one that is not open-ended ("infinite", "ponder"). ("stop" also ends the first
// iteration: see stop_checkpoint.)
static inline int stop_should_end(const SearchContext *c, const RootState *r) {
    return c->state.may_stop && (c->state.stop_requested || (r->stop_wanted && !c->request.limits.open_ended));
}

// Called when the thread's poll countdown runs out. The main thread reports progress, reads
// pending input, applies the limits and jumps back to its abort point when the search is to
// end (after "stop", "quit" or the end of input even in the first iteration, with the best
// root move so far or the first of the list as its answer); a helper only jumps back once the
// pool stops it.
void stop_checkpoint(SearchThread *t);

// After each new best root move: a value 50 or more below the previous iteration's asks for
// more time (and clears an easy move); a recovered one ends the alarm.
void stop_note_best(SearchThread *t);

// The rules between iterations, after iteration depth has completed. Returns 1 when the
// search is to end now.
int stop_after_iteration(SearchThread *t, int depth);
