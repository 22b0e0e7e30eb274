#pragma once
// A helper thread's search: the main thread's iterations on the helper's own record, without
// reports or limits, at the main thread's depth, until the pool stops it.
#include "search/search_thread.h"

// The job the pool runs on each helper.
void helper_search(SearchThread *t);
// A helper's checkpoint: cuts its search off once the pool stops.
void helper_checkpoint(SearchThread *t);
