#pragma once
// The helper threads of a parallel search. Each helper owns a SearchThread record (index 1
// and up) and runs one job per search on it, started and stopped by the main thread. Helpers
// are started once, when a search first needs them, and then wait parked between searches.
// A pool belongs to one Engine (its searches reach it through their context); the pool's end
// stops and joins its helpers.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "search/search_thread.h"

constexpr int SEARCH_THREADS_MAX = 64;  // the main thread and at most 63 helpers

// Everything but stop and main_iteration is guarded by mutex. Parked helpers wait on wake for
// a new search_id (or a keep below their index); the main thread waits on idle until running
// drops to 0.
struct ThreadPool {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::atomic<int> stop{0};
    std::atomic<int> main_iteration{0};
    int search_id = 0;              // advanced by every pool_start
    int active = 0;                 // helpers taking part in the current search
    int running = 0;                // of those, the ones whose job has not returned yet
    int keep = SEARCH_THREADS_MAX;  // parked helpers whose index is above it return
    void (*job)(SearchThread *) = nullptr;
    int count = 0;  // helpers started
    SearchThread *records[SEARCH_THREADS_MAX - 1] = {};
    std::thread threads[SEARCH_THREADS_MAX - 1];

    ThreadPool() = default;
    ThreadPool(const ThreadPool &) = delete;
    ThreadPool &operator=(const ThreadPool &) = delete;
    // The one destructor of the engine's records, and on purpose: the Engines of the
    // programs have static storage, so every way out of the process (the end of main, exit
    // from a fatal error while a search runs) ends here, and the helpers are stopped and
    // joined before the process goes.
    ~ThreadPool();
};

// Helpers started so far.
int pool_helper_count(const ThreadPool *pool);
// Helper i (0-based) of those started; its record's index is i + 1.
SearchThread *pool_helper(const ThreadPool *pool, int i);
// Starts the helpers missing up to count (0..SEARCH_THREADS_MAX - 1), each with a fresh record
// and empty evaluation caches; they park at once.
void pool_ensure_helpers(ThreadPool *pool, int count);
// Stops, joins and frees the helpers past the first count, between searches: "Threads"
// lowered gives back their threads and memory.
void pool_release_helpers(ThreadPool *pool, int count);
// Runs job on the records of the first count helpers (count <= pool_helper_count()), one
// thread each. The records must be ready before: the helpers are parked until this call.
void pool_start(ThreadPool *pool, int count, void (*job)(SearchThread *));
// Set from pool_stop_and_wait until the next pool_start: a job polls it and ends soon after.
static inline int pool_stopping(const ThreadPool *pool) { return pool->stop.load(std::memory_order_relaxed); }
// The main thread's iteration in progress, published for the helpers; 0 from pool_start until
// the main thread's first root search.
static inline void pool_note_iteration(ThreadPool *pool, int depth) {
    pool->main_iteration.store(depth, std::memory_order_relaxed);
}
static inline int pool_main_iteration(const ThreadPool *pool) {
    return pool->main_iteration.load(std::memory_order_relaxed);
}
// Asks the running jobs to end and waits until every one has returned. Harmless when none runs.
void pool_stop_and_wait(ThreadPool *pool);
// A search still running on the helpers is stopped, then every helper leaves its loop, is
// joined and its record freed. A second call finds nothing left; the pool can start helpers
// again after it.
void pool_shutdown(ThreadPool *pool);
