#include "search/driver.h"

#include <csetjmp>

#include "core/option_rows.h"
#include "movegen/generate.h"
#include "search/ordering.h"
#include "search/parallel/helper.h"
#include "search/parallel/pool.h"
#include "search/reports.h"
#include "search/root.h"
#include "search/settings.h"
#include "search/stop_rules.h"
#include "search/strength.h"
#include "search/tt.h"
#include "search/value.h"
#include "search/win_draw_loss.h"

constexpr int POLL_INTERVAL = 10000;
// Helpers check for the stop more often than the main thread polls: the main thread waits
// for them before it answers.
constexpr int HELPER_POLL_INTERVAL = 1000;
// A node cap is checked at the checkpoints: with one every hundredth of the cap (at most every
// POLL_INTERVAL nodes), the search stops within about 1 % of the cap.
constexpr int NODE_CAP_PARTS = 100;

void search_clear_eval_caches(SearchContext *c) {
    eval_cache_clear(&c->main_thread.eval);
    for (int i = 0; i < pool_helper_count(c->pool); i++) eval_cache_clear(&pool_helper(c->pool, i)->eval);
}

// A thread record as a search starts: no result, no counts, nothing learnt at the root.
static void thread_reset(SearchThread *t, SearchContext *c) {
    t->context = c;
    t->poll_interval = search_is_main(t) ? POLL_INTERVAL : HELPER_POLL_INTERVAL;
    t->poll_countdown = t->poll_interval;
    t->best.move = MoveNone;
    t->best.value = 0;
    t->best.bound = 0;
    pv_reset(&t->best.pv);
    t->max_height = 0;
    t->nodes = 0;
    t->tb_hits = 0;
    RootState *r = &t->root;
    r->iteration = 0;
    r->current_move = MoveNone;
    r->current_index = 0;
    r->move_count = 0;
    r->previous_value = 0;
    r->value_dropped = 0;
    r->value_dropped_before = 0;
    r->best_changed = 0;
    r->easy_move = 0;
    r->stop_wanted = 0;
    r->line_index = 0;
}

void search_context_init(SearchContext *c, HashTable *tt, const OptionValues *options, const EvalParams *eval_params,
                         ThreadPool *pool) {
    c->tt = tt;
    c->options = options;
    c->eval_params = eval_params;
    c->pool = pool;
    c->strength_random = StrengthRandom{0, 0};
    c->main_thread.index = 0;
    c->main_thread.context = c;
    c->request.outlets = SearchOutlets{nullptr, nullptr, nullptr};
    order_reset(&c->main_thread.order);
    search_reset(c);
}

void search_reset(SearchContext *c) {
    c->request.limits = SearchLimits{};
    c->state.may_stop = 0;
    c->state.helpers = 0;
    c->state.stop_requested = 0;
    c->state.last_report_time = 0;
    c->state.line_count = 1;
    c->state.show_wdl = 0;
    c->state.lines_shown = 1;
    c->state.complete_count = 0;
    c->state.shown_count = 0;
    c->progress.nodes = 0;
    c->progress.tb_hits = 0;
    c->request.tb_root = 0;
    c->progress.elapsed = 0;
    c->progress.nps = 0;
    c->progress.cpu_load = 0;
    thread_reset(&c->main_thread, c);
}

void search_new_game(SearchContext *c) {
    tt_erase(c->tt);
    order_reset(&c->main_thread.order);
    for (int i = 0; i < pool_helper_count(c->pool); i++) order_reset(&pool_helper(c->pool, i)->order);
    search_reset(c);
}

// A completed "MultiPV" iteration: its lines are sent, best first, and become the last
// complete lines and the set shown.
static void search_record_lines(SearchContext *c, int found) {
    SearchState *s = &c->state;
    const BestResult *lines = c->main_thread.root.lines;
    report_lines(c, lines, found);
    for (int i = 0; i < found; i++) s->complete_lines[i] = s->shown[i] = lines[i];
    s->complete_count = s->shown_count = found;
}

// A line of lines[0..count) that starts with move.
static int lines_start_with(const BestResult *lines, int count, Move move) {
    for (int i = 0; i < count; i++)
        if (lines[i].move == move) return 1;
    return 0;
}

// A "MultiPV" search cut off inside an iteration: the lines that iteration completed (the
// first line's best so far while the first line was searched), ranked, then the lines of the
// last complete iteration whose moves they do not show, in their rank, form the set shown.
// It goes out again as a whole, so that an interface, which keeps the last line of each rank,
// shows one set of distinct moves; its first line is the answer.
static void search_settle_lines(SearchContext *c) {
    SearchState *s = &c->state;
    SearchThread *t = &c->main_thread;
    int count = t->root.line_index;
    // Nothing to send again when the cut iteration has no line of its own yet, or when the
    // only line there is, that of iteration 1, went out as it was found.
    int fresh = count > 0;
    if (count > 0) {
        for (int i = 0; i < count; i++) s->shown[i] = t->root.lines[i];
        root_rank_lines(s->shown, count);
    } else if (t->best.move != MoveNone) {
        s->shown[count++] = t->best;
        fresh = s->complete_count > 0 && t->best.depth > s->complete_lines[0].depth;
    }
    for (int i = 0; i < s->complete_count && count < s->line_count; i++)
        if (!lines_start_with(s->shown, count, s->complete_lines[i].move)) s->shown[count++] = s->complete_lines[i];
    s->shown_count = count;
    t->root.line_index = 0;
    if (count == 0) return;
    t->best = s->shown[0];
    if (fresh) report_lines(c, s->shown, count);
}

static int best_results_match(const BestResult *a, const BestResult *b) {
    return a->move == b->move && a->value == b->value && a->bound == b->bound && a->depth == b->depth &&
           pv_same(&a->pv, &b->pv);
}

// A helper completed the iteration the main thread is searching: its result becomes the
// iteration's, as if the main thread had found it, and the root moves take its order. Both
// are searches of the iteration to its depth: when the main thread's own best so far in it
// is an exact score above the helper's, the main thread's stays, as the better of two results
// of equal depth (its line has gone out already).
static void search_take_finished(SearchThread *t, int depth) {
    BestResult best;
    int best_changed;
    // Only the iteration in progress was seen ready, and no helper completes a deeper one
    // before the main thread begins it.
    if (!finish_take(&t->context->finish, depth, &best, &t->root.moves, &best_changed)) return;
    if (t->best.depth == depth && t->best.bound == BOUND_EXACT && t->best.value > best.value) {
        movelist_to_front(&t->root.moves, t->best.move);
        return;
    }
    // The line goes out unless the main thread already sent this very line in this iteration:
    // the last line shown before the iteration's end is always the answer, line and all.
    const int changed = !(t->best.depth == depth && best_results_match(&t->best, &best));
    t->best = best;
    if (best_changed) {
        t->root.best_changed = 1;
        t->root.easy_move = 0;
    }
    if (changed) {
        report_new_best(t);
        stop_note_best(t);
    }
}

// The root searches of one iteration. One that a helper completes first ends at the main
// thread's next checkpoint, which jumps back here; after the jump only the record is read, so
// no local needs to survive it.
static void search_iteration(SearchThread *t, int depth) {
    if (setjmp(t->iteration_point) != 0) {
        search_take_finished(t, t->root.iteration);
        return;
    }
    SearchContext *c = t->context;
    board_copy(&t->board, &c->request.board);
    root_search(t, &t->root.moves, depth, depth <= 1);
    if (c->state.line_count > 1) search_record_lines(c, root_search_lines(t, depth, c->state.line_count));
}

// The iterations; run after the abort point is saved, so nothing here needs to survive a
// cut-off (search_run returns at once after one).
static void search_iterate(SearchThread *t) {
    SearchContext *c = t->context;
    RootState *r = &t->root;
    for (int depth = 1; depth <= LAST_ITERATION; depth++) {
        report_iteration_start(c, depth);
        r->value_dropped = 0;
        r->best_changed = 0;
        search_iteration(t, depth);
        report_iteration_end(c, depth);
        if (stop_after_iteration(t, depth)) break;
    }
}

// The helpers for the "Threads" option, given the main thread's settings and its ordered
// root list; none when the root has at most one move to search.
static void helpers_start(SearchContext *c) {
    const SearchThread *main_thread = &c->main_thread;
    int threads = options_number(c->options, OptionId::Threads);
    if (threads > SEARCH_THREADS_MAX) threads = SEARCH_THREADS_MAX;
    c->state.helpers = threads > 1 && main_thread->root.moves.count > 1 ? threads - 1 : 0;
    pool_release_helpers(c->pool, threads - 1);
    if (c->state.helpers == 0) return;
    pool_ensure_helpers(c->pool, c->state.helpers);
    for (int i = 0; i < c->state.helpers; i++) {
        SearchThread *h = pool_helper(c->pool, i);
        thread_reset(h, c);
        h->settings = main_thread->settings;
        order_reset(&h->order);
        movelist_copy(&h->root.moves, &main_thread->root.moves);
    }
    busy_clear(&c->busy);
    finish_reset(&c->finish);
    pool_start(c->pool, c->state.helpers, helper_search);
}

// A node cap is checked at the checkpoints: the main thread's come often enough to stop near it.
static void poll_for_node_cap(SearchThread *t, int64_t node_cap) {
    int64_t interval = node_cap / NODE_CAP_PARTS;
    if (interval < 1) interval = 1;
    if (interval < t->poll_interval) {
        t->poll_interval = (int)interval;
        t->poll_countdown = (int)interval;
    }
}

void search_run(SearchContext *c) {
    SearchRequest *request = &c->request;
    const StrengthLevel level = strength_level_from_options(c->options);
    board_use_piece_squares(&request->board, &c->eval_params->piece_squares);
    movegen_legal(&request->board, &request->root_moves);
    request->tb_root = 0;
    if (request->root_moves.count <= 1) {
        request->limits.depth_capped = 1;
        request->limits.depth_cap = 4;
    }
    c->state.show_wdl = options_flag(c->options, OptionId::UCIShowWDL);
    c->state.wdl_material = wdl_material(&request->board);
    SearchThread *t = &c->main_thread;
    int cut = 0;
    if (setjmp(t->abort_point) == 0) {
        movelist_copy(&t->root.moves, &request->root_moves);
        settings_load(&t->settings, c->options);
        root_keep_search_moves(&t->root.moves, &request->limits.search_moves);
        root_keep_tb_best(t);
        if (level.limited) strength_set_node_budget(&request->limits, &level);
        if (request->limits.node_capped) poll_for_node_cap(t, request->limits.node_cap);
        board_copy(&t->board, &request->board);
        timer_clear(&c->progress.timer);
        timer_begin(&c->progress.timer);
        tt_new_search(c->tt);
        order_reset(&t->order);
        root_order_moves(t, &t->root.moves);
        int lines = options_number(c->options, OptionId::MultiPV);
        if (lines > MULTIPV_MAX) lines = MULTIPV_MAX;
        if (lines > t->root.moves.count) lines = t->root.moves.count;
        c->state.line_count = lines < 1 ? 1 : lines;
        c->state.lines_shown = c->state.line_count;
        if (level.limited) strength_widen_lines(&c->state, t->root.moves.count);
        helpers_start(c);
        search_iterate(t);
    } else {
        cut = 1;
    }
    // After the last iteration or a cut-off: the helpers end before the answer is given, so
    // that the counts are final and nothing searches while the engine is idle.
    if (c->state.helpers > 0) pool_stop_and_wait(c->pool);
    if (cut && c->state.lines_shown > 1) {
        search_settle_lines(c);
    } else if (t->root.line_index > 0) {
        // A cut-off while a further line was searched: the answer is the first line's.
        t->best = t->root.lines[0];
        t->root.line_index = 0;
    }
    if (level.limited && request->root_moves.count > 1) strength_play_choice(c, &level);
    report_refresh_progress(c);
    if (request->root_moves.count == 0) report_no_move(c, board_in_check(&request->board));
}
