#include "search/driver.h"

#include <csetjmp>

#include "core/option_table.h"
#include "movegen/generate.h"
#include "platform/text.h"
#include "protocol/log.h"
#include "protocol/uci.h"
#include "search/ordering.h"
#include "search/root.h"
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

void search_report_progress() {
    search_refresh_progress();
    const SearchProgress *p = &search_progress;
    if (p->elapsed >= search_state.last_report_time + 1) {
        search_state.last_report_time = p->elapsed;
        if (search_quiet) return;
        uci_send("info time %.0f nodes %lld nps %.0f cpuload %.0f", p->elapsed * 1000, (long long)p->nodes, p->nps,
                 p->cpu_load * 1000);
        tt_report_fill(&hash_table);
    }
}

void search_report_current_move() {
    search_refresh_progress();
    if (search_progress.elapsed < 1 || search_quiet) return;
    char text[8];
    move_to_text(root_state.current_move, text, sizeof text);
    uci_send("info currmove %s currmovenumber %d", text, root_state.current_index + 1);
}

void search_report_best() {
    search_refresh_progress();
    const BestResult *b = &best_result;
    if (!search_quiet) {
        const char *bound_text = b->bound == BOUND_EXACT   ? ""
                                 : b->bound == BOUND_LOWER ? " lowerbound"
                                 : b->bound == BOUND_UPPER ? " upperbound"
                                                           : nullptr;
        if (bound_text != nullptr) {
            char pv_text[1024];
            pv_to_text(&b->pv, pv_text, sizeof pv_text);
            const int mate = value_mate_moves(b->value);
            uci_send("info depth %d seldepth %d score %s %d%s time %.0f nodes %lld pv %s", b->depth,
                     search_progress.max_height, mate != 0 ? "mate" : "cp", mate != 0 ? mate : b->value, bound_text,
                     search_progress.elapsed * 1000, (long long)search_progress.nodes, pv_text);
        }
    }
    if (b->depth > 1) {
        if (b->value <= root_state.previous_value - VALUE_DROP) {
            root_state.stop_wanted = 0;
            root_state.value_dropped = 1;
            root_state.easy_move = 0;
        } else {
            root_state.value_dropped = 0;
        }
    }
}

// Both end tests: the first iteration is complete, and "stop" or a limit that may act.
static inline int search_should_end() {
    return search_state.may_stop &&
           (search_state.stop_requested || (root_state.stop_wanted && !search_request.limits.open_ended));
}

void search_checkpoint() {
    search_report_progress();
    if (!search_quiet) uci_poll_input();
    const SearchLimits *l = &search_request.limits;
    const double elapsed = search_progress.elapsed;
    if (l->depth_capped && root_state.iteration > l->depth_cap) root_state.stop_wanted = 1;
    if (l->timed && elapsed >= l->hard_time) root_state.stop_wanted = 1;
    if (l->timed && elapsed >= l->soft_time && !root_state.value_dropped && !root_state.value_dropped_before &&
        root_state.current_index == 0)
        root_state.stop_wanted = 1;
    // Every search frame is abandoned in place: they hold only trivially destructible
    // records, the working Board is rebuilt before its next use, and the answer is already
    // in best_result.
    if (search_should_end()) std::longjmp(search_state.abort_point, 1);
}

static int choice_is(const char *value, const char *choice) { return text_equal_nocase(value, choice); }

void search_load_settings(MoveList *moves, const Board *board) {
    SearchSettings *s = &search_settings;
    s->aspiration = options_flag("Aspiration Search");
    s->aspiration_window = options_number("Aspiration Window");
    // Values above the listed maximum are used as read; beyond twice the mate value the window
    // is the full range anyway, and bounding it keeps "value +/- window" from overflowing. A
    // negative window would invert the bounds: it is taken as an empty one.
    if (s->aspiration_window < 0) s->aspiration_window = 0;
    if (s->aspiration_window > 2 * SCORE_MATE) s->aspiration_window = 2 * SCORE_MATE;
    s->cut_pv_on_hash = !options_flag("Complete PV");
    s->enhanced_cutoff = options_flag("Enhanced Transposition Cutoff");
    const char *null_move = options_value("NullMove");
    if (choice_is(null_move, "Always")) {
        s->null_move = 1;
        s->null_move_eval_gate = 0;
    } else if (choice_is(null_move, "Fail High")) {
        s->null_move = 1;
        s->null_move_eval_gate = 1;
    } else if (choice_is(null_move, "Never")) {
        s->null_move = 0;
        s->null_move_eval_gate = 0;
    } else {
        s->null_move = 1;
        s->null_move_eval_gate = 1;
    }
    s->null_reduction = options_number("NullMove Reduction");
    // Values above the listed maximum are used as read, but a negative reduction would search
    // the null move deeper than its node, and chains of null moves would then grow the depth
    // without bound (past the table's 8-bit depth and the history's depth x depth).
    if (s->null_reduction < 0) s->null_reduction = 0;
    s->iid = options_flag("Internal Iterative Deepening");
    const char *check_extension = options_value("Check Extension");
    if (choice_is(check_extension, "Check")) {
        s->extend_checks = 1;
        s->extend_evasions = 0;
    } else if (choice_is(check_extension, "Evasion")) {
        s->extend_checks = 0;
        s->extend_evasions = 1;
    } else if (choice_is(check_extension, "None")) {
        s->extend_checks = 0;
        s->extend_evasions = 0;
    } else {
        s->extend_checks = 1;
        s->extend_evasions = 0;
    }
    s->extend_single_reply = options_flag("SingleReply Extension");
    s->extend_pawn_push = options_flag("PawnPush Extension");
    const char *qs_checks = options_value("Checks in Quiescence");
    if (choice_is(qs_checks, "Always")) {
        s->qs_checks = 1;
        s->qs_checks_after_null = 1;
    } else if (choice_is(qs_checks, "After NullMove")) {
        s->qs_checks = 0;
        s->qs_checks_after_null = 1;
    } else if (choice_is(qs_checks, "Never")) {
        s->qs_checks = 0;
        s->qs_checks_after_null = 0;
    } else {
        s->qs_checks = 1;
        s->qs_checks_after_null = 1;
    }

    movelist_value_by_code(moves);
    movelist_sort(moves);
    Move table_move = MoveNone;
    int depth, bound, value;
    if (!tt_probe(&hash_table, board->key, &table_move, &depth, &bound, &value)) table_move = MoveNone;
    order_score_list(board, moves, 0, table_move);
    movelist_sort(moves);
}

// The iterations; run after the abort point is saved, so nothing here needs to survive a
// cut-off (search_run returns at once after one).
static void search_iterate() {
    SearchLimits *limits = &search_request.limits;
    RootState *r = &root_state;
    for (int depth = 1; depth <= LAST_ITERATION; depth++) {
        if (!search_quiet) uci_send("info depth %d", depth);
        r->value_dropped = 0;
        r->best_changed = 0;
        board_copy(&search_progress.board, &search_request.board);
        root_search(&search_progress.board, &r->moves, depth, depth <= 1);
        search_refresh_progress();
        const double elapsed = search_progress.elapsed;
        if (!search_quiet)
            uci_send("info depth %d seldepth %d time %.0f nodes %lld", depth, search_progress.max_height,
                     elapsed * 1000, (long long)search_progress.nodes);
        search_state.may_stop = 1;
        if (depth == 1 && r->moves.count > 1 && r->moves.values[0] >= r->moves.values[1] + EASY_MARGIN)
            r->easy_move = 1;
        if (depth > 1) {
            r->value_dropped_before = r->value_dropped;
            r->value_dropped = 0;
        }
        r->previous_value = best_result.value;
        if (limits->depth_capped && depth >= limits->depth_cap) r->stop_wanted = 1;
        if (limits->timed && elapsed >= limits->soft_time && !r->value_dropped_before) r->stop_wanted = 1;
        if (limits->timed && elapsed >= 0.6 * limits->soft_time && !r->value_dropped_before && !r->best_changed)
            r->stop_wanted = 1;
        if (limits->timed && elapsed >= 0.2 * limits->soft_time && r->easy_move) r->stop_wanted = 1;
        if (search_should_end()) break;
    }
}

void search_run() {
    movegen_legal(&search_request.board, &search_request.root_moves);
    if (search_request.root_moves.count <= 1) {
        search_request.limits.depth_capped = 1;
        search_request.limits.depth_cap = 4;
    }
    if (setjmp(search_state.abort_point) != 0) {
        search_refresh_progress();
        return;
    }
    movelist_copy(&root_state.moves, &search_request.root_moves);
    board_copy(&search_progress.board, &search_request.board);
    timer_clear(&search_progress.timer);
    timer_begin(&search_progress.timer);
    tt_new_search(&hash_table);
    order_reset();
    search_load_settings(&root_state.moves, &search_progress.board);
    search_iterate();
}
