#include "search/thread_pool.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/memory.h"

namespace {

// Everything but stop is guarded by mutex. Parked helpers wait on wake for a new search_id
// (or quit); the main thread waits on idle until running drops to 0.
struct ThreadPool {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::atomic<int> stop{0};
    std::atomic<int> main_iteration{0};
    int search_id = 0;              // advanced by every pool_start
    int active = 0;                 // helpers taking part in the current search
    int running = 0;                // of those, the ones whose job has not returned yet
    int quit = 0;                   // set at the process's exit: parked helpers return
    int keep = SEARCH_THREADS_MAX;  // parked helpers whose index is above it return
    void (*job)(SearchThread *) = nullptr;
    int count = 0;                // helpers started
    int shutdown_registered = 0;  // pool_shutdown is an exit handler
    SearchThread *records[SEARCH_THREADS_MAX - 1] = {};
    std::thread threads[SEARCH_THREADS_MAX - 1];
};

}  // namespace

// Constructed before the first helper starts, so the exit handler registered then runs
// before its destructor: the threads are joined by then.
static ThreadPool pool;

// seen: the search_id when the helper was created; a search started before the thread got
// going still counts as new.
static void helper_loop(SearchThread *t, int seen) {
    std::unique_lock<std::mutex> lock(pool.mutex);
    for (;;) {
        pool.wake.wait(lock, [&] { return pool.quit || t->index > pool.keep || pool.search_id != seen; });
        if (pool.quit || t->index > pool.keep) return;
        seen = pool.search_id;
        if (t->index > pool.active) continue;
        void (*job)(SearchThread *) = pool.job;
        lock.unlock();
        job(t);
        lock.lock();
        if (--pool.running == 0) pool.idle.notify_all();
    }
}

// At the process's exit, from any path (quit, end of input, a fatal error): a search still
// running on the helpers is stopped, then every helper leaves its loop and is joined. A second
// call finds nothing left to join.
static void pool_shutdown() {
    pool_stop_and_wait();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.quit = 1;
    }
    pool.wake.notify_all();
    for (int i = 0; i < pool.count; i++)
        if (pool.threads[i].joinable()) pool.threads[i].join();
}

int pool_helper_count() { return pool.count; }

SearchThread *pool_helper(int i) { return pool.records[i]; }

void pool_ensure_helpers(int count) {
    if (count > SEARCH_THREADS_MAX - 1) count = SEARCH_THREADS_MAX - 1;
    // Registered once: "Threads" lowered to 1 and raised again starts helpers from none twice.
    if (count > 0 && !pool.shutdown_registered) {
        std::atexit(pool_shutdown);
        pool.shutdown_registered = 1;
    }
    while (pool.count < count) {
        SearchThread *t = (SearchThread *)my_malloc(sizeof(SearchThread));
        std::memset((void *)t, 0, sizeof *t);
        t->index = pool.count + 1;
        eval_cache_create(&t->eval);
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.records[pool.count] = t;
        pool.threads[pool.count] = std::thread(helper_loop, t, pool.search_id);
        pool.count++;
    }
}

void pool_release_helpers(int count) {
    if (count < 0) count = 0;
    if (count >= pool.count) return;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.keep = count;
    }
    pool.wake.notify_all();
    for (int i = count; i < pool.count; i++) {
        pool.threads[i].join();
        eval_cache_destroy(&pool.records[i]->eval);
        my_dealloc(pool.records[i]);
        pool.records[i] = nullptr;
    }
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.count = count;
    pool.keep = SEARCH_THREADS_MAX;
}

void pool_start(int count, void (*job)(SearchThread *)) {
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.stop.store(0, std::memory_order_relaxed);
        pool.main_iteration.store(0, std::memory_order_relaxed);
        pool.job = job;
        pool.active = count;
        pool.running = count;
        pool.search_id++;
    }
    pool.wake.notify_all();
}

void pool_note_iteration(int depth) { pool.main_iteration.store(depth, std::memory_order_relaxed); }

int pool_main_iteration() { return pool.main_iteration.load(std::memory_order_relaxed); }

int pool_stopping() { return pool.stop.load(std::memory_order_relaxed); }

void pool_stop_and_wait() {
    pool.stop.store(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.idle.wait(lock, [] { return pool.running == 0; });
}
