#include "search/parallel/helper.h"

#include <chrono>
#include <csetjmp>
#include <thread>

#include "search/driver.h"
#include "search/parallel/finish.h"
#include "search/parallel/pool.h"
#include "search/root.h"

// A helper searches the main thread's iteration, never a deeper one: a helper ahead fills the
// table with bounds of deeper searches, the main thread's null windows fail high on them, and
// its principal nodes, which take no table cut-off, search again, level after level (with
// several lines, whose full-window searches the helper does not slow down by much, without
// end). The threads at one depth share their moves through the busy marks; a helper that has
// completed the main thread's iteration waits for the next.
constexpr auto HELPER_WAIT = std::chrono::microseconds(200);

// How a helper's search is cut off: the whole search ends, or the main thread has begun a
// deeper iteration and the helper's unfinished one is dropped for it.
constexpr int HELPER_ENDS = 1;
constexpr int HELPER_RESTARTS = 2;

void helper_checkpoint(SearchThread *t) {
    if (pool_stopping(t->context->pool)) std::longjmp(t->abort_point, HELPER_ENDS);
    if (pool_main_iteration(t->context->pool) > t->root.iteration) std::longjmp(t->abort_point, HELPER_RESTARTS);
}

void helper_search(SearchThread *t) {
    volatile int done = 0;  // read again after a restart
    if (setjmp(t->abort_point) == HELPER_ENDS) return;
    while (!pool_stopping(t->context->pool)) {
        const int depth = pool_main_iteration(t->context->pool);
        if (depth > LAST_ITERATION) return;
        if (depth <= done) {
            std::this_thread::sleep_for(HELPER_WAIT);
            continue;
        }
        SearchContext *c = t->context;
        board_copy(&t->board, &c->request.board);
        t->root.iteration = depth;
        t->root.best_changed = 0;
        root_search(t, &t->root.moves, depth, depth <= 1);
        if (c->state.line_count > 1)
            root_search_lines(t, depth, c->state.line_count);
        else
            finish_publish(&c->finish, t, depth);
        done = depth;
    }
}
