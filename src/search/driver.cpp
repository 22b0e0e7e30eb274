#include "search/driver.h"

#include <csetjmp>

#include "movegen/generate.h"
#include "platform/text.h"
#include "protocol/log.h"
#include "protocol/options.h"
#include "protocol/uci.h"
#include "search/ordering.h"
#include "search/tt.h"
#include "search/value.h"

SearchRequest search_request;
SearchState search_state;
RootState root_state;
SearchProgress search_progress;
BestResult best_result;
SearchSettings search_settings;
int search_quiet = 0;

constexpr int POLL_INTERVAL = 10000;
constexpr int LAST_ITERATION = 47;
constexpr int VALUE_DROP = 50;
constexpr int EASY_MARGIN = 50;

void search_reset() {
    search_request.limits = SearchLimits{};
    search_state.may_stop = 0;
    search_state.stop_requested = 0;
    search_state.poll_countdown = POLL_INTERVAL;
    search_state.poll_interval = POLL_INTERVAL;
    search_state.last_report_time = 0;
    best_result.move = MoveNone;
    best_result.value = 0;
    best_result.bound = 0;
    pv_reset(&best_result.pv);
    search_progress.max_height = 0;
    search_progress.nodes = 0;
    search_progress.elapsed = 0;
    search_progress.nps = 0;
    search_progress.cpu_load = 0;
    root_state.iteration = 0;
    root_state.current_move = MoveNone;
    root_state.current_index = 0;
    root_state.move_count = 0;
    root_state.previous_value = 0;
    root_state.value_dropped = 0;
    root_state.value_dropped_before = 0;
    root_state.best_changed = 0;
    root_state.easy_move = 0;
    root_state.stop_wanted = 0;
}

void search_refresh_progress() {
    SearchProgress *p = &search_progress;
    p->elapsed = timer_wall_seconds(&p->timer);
    p->nps = p->elapsed >= 1 ? (double)p->nodes / p->elapsed : 0;
    p->cpu_load = timer_load(&p->timer);
}

// Placeholder until the root search lands: no iterations.
void search_report_progress() {}
void search_report_current_move() {}
void search_report_best() {}
void search_checkpoint() {}
void search_load_settings(MoveList *moves, const Board *board) { (void)moves; (void)board; }
void search_run() {}
