#pragma once
// The moves being searched right now by some search thread, for a parallel search: a thread
// that reaches a move another thread is busy with searches its other moves first and comes
// back to that one at the end of its move loop. A small table shared by the threads of one
// search (it lives in their SearchContext), each slot one key written and read whole with a
// relaxed atomic access; a lost mark or a stale one only changes the order in which a thread
// searches its moves.
#include <atomic>
#include <cstdint>

#include "core/move.h"

// From this remaining depth on, a node marks the move it searches and defers those marked.
constexpr int BUSY_DEPTH = 3;

// The slot of a key is chosen by its high bits: the transposition table takes its low ones.
constexpr int BUSY_INDEX_SHIFT = 50;
constexpr int BUSY_SLOTS = 1 << (64 - BUSY_INDEX_SHIFT);
struct BusyTable {
    uint64_t slots[BUSY_SLOTS];  // a key, or 0
};

static inline std::atomic_ref<uint64_t> busy_slot(BusyTable *table, uint64_t key) {
    return std::atomic_ref<uint64_t>(table->slots[key >> BUSY_INDEX_SHIFT]);
}

// Starts loading key's slot into the cache: it is read soon after.
static inline void busy_prefetch(const BusyTable *table, uint64_t key) {
    __builtin_prefetch(&table->slots[key >> BUSY_INDEX_SHIFT]);
}

// Empties every slot; called while no search runs.
void busy_clear(BusyTable *table);

// key (a child position's key estimate) is marked by some thread.
static inline int busy_is_marked(BusyTable *table, uint64_t key) {
    return busy_slot(table, key).load(std::memory_order_relaxed) == key;
}

static inline void busy_mark(BusyTable *table, uint64_t key) {
    busy_slot(table, key).store(key, std::memory_order_relaxed);
}

// Marks key for this thread and returns 1; or, when the move may be put off (may_defer) and
// another thread has marked it, marks nothing and returns 0.
static inline int busy_claim(BusyTable *table, uint64_t key, int may_defer) {
    if (may_defer && busy_is_marked(table, key)) return 0;
    busy_mark(table, key);
    return 1;
}

// The moves a move loop put off because another thread was searching them, searched in the
// order put off once the loop's own moves are done. An entry is what the loop needs to find
// the move again: the move itself, or its place in the loop's list.
struct BusyDeferral {
    uint16_t entries[MOVE_LIST_CAPACITY];
    int count;  // put off so far
    int next;   // the first not yet taken back
};

static inline void busy_deferral_reset(BusyDeferral *deferral) { deferral->count = deferral->next = 0; }

// Claims key for this thread and returns 1; or, when the move may be put off (may_defer) and
// another thread has marked key, puts entry off and returns 0: the loop goes on to its next
// move.
static inline int busy_claim_or_defer(BusyTable *table, BusyDeferral *deferral, uint64_t key, int may_defer,
                                      uint16_t entry) {
    if (busy_claim(table, key, may_defer)) return 1;
    deferral->entries[deferral->count++] = entry;
    return 0;
}

// Takes back the earliest entry still put off into *entry and returns 1; 0 when none is left.
static inline int busy_take_deferred(BusyDeferral *deferral, uint16_t *entry) {
    if (deferral->next == deferral->count) return 0;
    *entry = deferral->entries[deferral->next++];
    return 1;
}

// Takes the mark away when it is still key's.
static inline void busy_release(BusyTable *table, uint64_t key) {
    std::atomic_ref<uint64_t> slot = busy_slot(table, key);
    if (slot.load(std::memory_order_relaxed) == key) slot.store(0, std::memory_order_relaxed);
}
