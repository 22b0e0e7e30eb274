/*
 * Parks helper threads in a loop on one condition variable and hands them work by advancing
 * search_id under the mutex. A helper runs the job with the mutex released, then counts itself out
 * of running, and the last one wakes the waiting main thread. A stop and wait must come before the
 * next start or a release, because a start overwrites running and a release joins threads without
 * setting stop.
 */
#include "search/parallel/pool.h"

#include <cstring>

#include "platform/memory.h"

ThreadPool::~ThreadPool() { pool_shutdown(this); }

// seen: the search_id when the helper was created; a search started before the thread got
// going still counts as new.
static void helper_loop(ThreadPool *pool, SearchThread *t, int seen) {
    std::unique_lock<std::mutex> lock(pool->mutex);
    for (;;) {
        pool->wake.wait(lock, [&] { return t->index > pool->keep || pool->search_id != seen; });
        if (t->index > pool->keep) return;
        seen = pool->search_id;
        // A helper left out of this search has already noted its search_id, so it parks again;
        // running does not count it.
        if (t->index > pool->active) continue;
        void (*job)(SearchThread *) = pool->job;
        lock.unlock();
        job(t);
        lock.lock();
        if (--pool->running == 0) pool->idle.notify_all();
    }
}

int pool_helper_count(const ThreadPool *pool) { return pool->count; }

SearchThread *pool_helper(const ThreadPool *pool, int i) { return pool->records[i]; }

void pool_ensure_helpers(ThreadPool *pool, int count) {
    if (count > SEARCH_THREADS_MAX - 1) count = SEARCH_THREADS_MAX - 1;
    while (pool->count < count) {
        SearchThread *t = (SearchThread *)memory_alloc(sizeof(SearchThread));
        std::memset((void *)t, 0, sizeof *t);
        t->index = pool->count + 1;
        eval_cache_create(&t->eval);
        // Held across the thread's creation, the mutex keeps the new helper from its first wait
        // check until its record and the count are in place.
        std::lock_guard<std::mutex> lock(pool->mutex);
        pool->records[pool->count] = t;
        pool->threads[pool->count] = std::thread(helper_loop, pool, t, pool->search_id);
        pool->count++;
    }
}

void pool_release_helpers(ThreadPool *pool, int count) {
    if (count < 0) count = 0;
    if (count >= pool->count) return;
    {
        std::lock_guard<std::mutex> lock(pool->mutex);
        // Indexes start at 1: with 5 helpers and count 2, indexes 3 to 5 return and records 2 to 4
        // are freed below.
        pool->keep = count;
    }
    pool->wake.notify_all();
    for (int i = count; i < pool->count; i++) {
        pool->threads[i].join();
        eval_cache_destroy(&pool->records[i]->eval);
        memory_free(pool->records[i]);
        pool->records[i] = nullptr;
    }
    std::lock_guard<std::mutex> lock(pool->mutex);
    pool->count = count;
    // Left at count, keep would make helpers started later return at once.
    pool->keep = SEARCH_THREADS_MAX;
}

void pool_start(ThreadPool *pool, int count, void (*job)(SearchThread *)) {
    {
        std::lock_guard<std::mutex> lock(pool->mutex);
        pool->stop.store(0, std::memory_order_relaxed);
        pool->main_iteration.store(0, std::memory_order_relaxed);
        pool->job = job;
        pool->active = count;
        pool->running = count;
        pool->search_id++;
    }
    pool->wake.notify_all();
}

void pool_stop_and_wait(ThreadPool *pool) {
    pool->stop.store(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(pool->mutex);
    pool->idle.wait(lock, [pool] { return pool->running == 0; });
}

void pool_shutdown(ThreadPool *pool) {
    pool_stop_and_wait(pool);
    pool_release_helpers(pool, 0);
}
