#pragma once
// An iteration that a helper completes before the main thread does. The threads of a single-
// line search share the work of one iteration; whichever of them completes it first has its
// result, and the main thread, which must otherwise still finish its own last root moves
// (their results reach it through the transposition table, but each one is still a search),
// takes that result as the iteration's and goes on to the next one. The result is complete:
// every root move searched to the iteration's depth within the same window rules, so its
// line, its score and its move come from one search and agree with each other.
//
// The first helper to complete an iteration writes its result; the record is written and
// read under a spin lock, held for one copy a few times a search.
#include <atomic>

#include "core/move.h"
#include "search/search_thread.h"

struct HelperFinish {
    int lock;   // 1 while a thread copies in or out
    int ready;  // the iteration whose result is below, 0 for none
    BestResult best;
    MoveList moves;    // the root moves as the helper ordered them at the iteration's end
    int best_changed;  // the helper's root saw a later move beat its first best
};

// Before the helpers start a search.
static inline void finish_reset(HelperFinish *f) {
    f->lock = 0;
    f->ready = 0;
}

// A helper has completed iteration depth: its result is kept unless one of depth is there.
void finish_publish(HelperFinish *f, const SearchThread *t, int depth);

// A result of iteration depth is there; a cheap look, for the main thread's checkpoints.
static inline int finish_is_ready(const HelperFinish *f, int depth) {
    return std::atomic_ref<int>(*const_cast<int *>(&f->ready)).load(std::memory_order_relaxed) == depth;
}

// Copies the result of iteration depth into *best, *moves and *best_changed and returns 1; 0
// when there is none.
int finish_take(HelperFinish *f, int depth, BestResult *best, MoveList *moves, int *best_changed);
