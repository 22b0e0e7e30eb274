/*
 * Passes a completed iteration from helpers to the main thread through one record. A deeper result
 * replaces a shallower one; the first of equal depth stays. Both copies run under the spin lock.
 */
#include "search/parallel/finish.h"

static void finish_lock(HelperFinish *f) {
    std::atomic_ref<int> lock(f->lock);
    while (lock.exchange(1, std::memory_order_acquire) != 0)
        while (lock.load(std::memory_order_relaxed) != 0) {
        }
}

static void finish_unlock(HelperFinish *f) { std::atomic_ref<int>(f->lock).store(0, std::memory_order_release); }

void finish_publish(HelperFinish *f, const SearchThread *t, int depth) {
    if (std::atomic_ref<int>(f->ready).load(std::memory_order_relaxed) >= depth) return;
    finish_lock(f);
    std::atomic_ref<int> ready(f->ready);
    // Another helper may have published before the lock was won.
    if (ready.load(std::memory_order_relaxed) < depth) {
        f->best = t->best;
        movelist_copy(&f->moves, &t->root.moves);
        f->best_changed = t->root.best_changed;
        // Relaxed suffices: the lock orders the copied result for finish_take.
        ready.store(depth, std::memory_order_relaxed);
    }
    finish_unlock(f);
}

int finish_take(HelperFinish *f, int depth, BestResult *best, MoveList *moves, int *best_changed) {
    finish_lock(f);
    // With 9 stored, asking for 8 finds nothing.
    const int found = std::atomic_ref<int>(f->ready).load(std::memory_order_relaxed) == depth;
    if (found) {
        *best = f->best;
        movelist_copy(moves, &f->moves);
        *best_changed = f->best_changed;
    }
    finish_unlock(f);
    return found;
}
