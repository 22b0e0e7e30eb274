#pragma once
// The helper threads of a parallel search. Each helper owns a SearchThread record (index 1
// and up) and runs one job per search on it, started and stopped by the main thread. Helpers
// are started once, when a search first needs them, and then wait parked between searches;
// the process's exit stops and joins them.
#include "search/search_thread.h"

constexpr int SEARCH_THREADS_MAX = 64;  // the main thread and at most 63 helpers

// Helpers started so far.
int pool_helper_count();
// Helper i (0-based) of those started; its record's index is i + 1.
SearchThread *pool_helper(int i);
// Starts the helpers missing up to count (0..SEARCH_THREADS_MAX - 1), each with a fresh record
// and empty evaluation caches; they park at once.
void pool_ensure_helpers(int count);
// Stops, joins and frees the helpers past the first count, between searches: "Threads"
// lowered gives back their threads and memory.
void pool_release_helpers(int count);
// Runs job on the records of the first count helpers (count <= pool_helper_count()), one
// thread each. The records must be ready before: the helpers are parked until this call.
void pool_start(int count, void (*job)(SearchThread *));
// Set from pool_stop_and_wait until the next pool_start: a job polls it and ends soon after.
int pool_stopping();
// The main thread's iteration in progress, published for the helpers; 0 from pool_start until
// the main thread's first root search.
void pool_note_iteration(int depth);
int pool_main_iteration();
// Asks the running jobs to end and waits until every one has returned. Harmless when none runs.
void pool_stop_and_wait();
