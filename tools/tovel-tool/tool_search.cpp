/*
 * Runs one search through the engine's global request, with search_quiet set for its duration; a
 * depth above 0 takes precedence over the time.
 */
#include "tool_search.h"

#include "search/driver.h"
#include "search/ordering.h"
#include "search/tt.h"

void tool_search_fresh_state() {
    tt_erase(&hash_table);
    order_reset(&search_main_thread()->order);
}

void tool_search(const Board *board, int depth, int milliseconds) {
    search_quiet = 1;
    board_copy(&search_request.board, board);
    search_reset();
    SearchLimits *limits = &search_request.limits;
    if (depth > 0) {
        limits->depth_capped = 1;
        limits->depth_cap = depth;
    } else {
        limits->timed = 1;
        limits->hard_time = milliseconds / 1000.0;
        // For 2000 ms the limits are 2 and 10 seconds, so the hard one comes first.
        limits->soft_time = 5 * limits->hard_time;
    }
    search_run();
    search_refresh_progress();
    search_quiet = 0;
}
