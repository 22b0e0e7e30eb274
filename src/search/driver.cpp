#include "search/driver.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdio>

#include "core/option_table.h"
#include "movegen/generate.h"
#include "platform/text.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/tablebase.h"
#include "search/thread_pool.h"
#include "search/tt.h"
#include "search/value.h"

SearchRequest search_request;
SearchState search_state;
SearchProgress search_progress;

static SearchThread main_thread;

SearchThread *search_main_thread() { return &main_thread; }

constexpr int POLL_INTERVAL = 10000;
constexpr int LAST_ITERATION = 47;
constexpr int VALUE_DROP = 50;
constexpr int EASY_MARGIN = 50;
// A node cap is checked at the checkpoints: with one every hundredth of the cap (at most every
// POLL_INTERVAL nodes), the search stops within about 1 % of the cap.
constexpr int NODE_CAP_PARTS = 100;
// Past the hard time, iteration 1 may end at a checkpoint once it has run this long and one
// root move has a value: an iteration that takes far longer than usual must not lose on time.
constexpr double FIRST_ITERATION_CUT = 0.05;

constexpr int SEND_LINE_SIZE = 1200;  // the longest line: a pv of 63 moves and its fields

static inline int search_sends_lines() { return search_request.outlets.send_line != nullptr; }

// Formats one line (printf conventions) for the send_line outlet.
__attribute__((format(printf, 1, 2))) static void search_send(const char *format, ...) {
    char line[SEND_LINE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    search_request.outlets.send_line(line);
}

void search_clear_eval_caches() {
    eval_cache_clear(&main_thread.eval);
    for (int i = 0; i < pool_helper_count(); i++) eval_cache_clear(&pool_helper(i)->eval);
}

// Helpers check for the stop more often than the main thread polls: the main thread waits
// for them before it answers.
constexpr int HELPER_POLL_INTERVAL = 1000;

// A thread record as a search starts: no result, no counts, nothing learnt at the root.
static void thread_reset(SearchThread *t) {
    t->poll_interval = t->index == 0 ? POLL_INTERVAL : HELPER_POLL_INTERVAL;
    t->poll_countdown = t->poll_interval;
    t->best.move = MoveNone;
    t->best.value = 0;
    t->best.bound = 0;
    pv_reset(&t->best.pv);
    t->max_height = 0;
    t->nodes = 0;
    t->table_hits = 0;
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
}

void search_reset() {
    search_request.limits = SearchLimits{};
    search_state.may_stop = 0;
    search_state.helpers = 0;
    search_state.stop_requested = 0;
    search_state.last_report_time = 0;
    search_state.line_count = 1;
    search_state.line_index = 0;
    search_progress.nodes = 0;
    search_progress.table_hits = 0;
    search_request.table_root = 0;
    search_progress.elapsed = 0;
    search_progress.nps = 0;
    search_progress.cpu_load = 0;
    thread_reset(&main_thread);
}

void search_new_game() {
    tt_erase(&hash_table);
    order_reset(&main_thread.order);
    for (int i = 0; i < pool_helper_count(); i++) order_reset(&pool_helper(i)->order);
    search_reset();
}

void search_refresh_progress() {
    SearchProgress *p = &search_progress;
    p->nodes = main_thread.nodes;
    p->table_hits = main_thread.table_hits;
    for (int i = 0; i < search_state.helpers; i++) {
        const SearchThread *h = pool_helper(i);
        p->nodes += search_counter_read(&h->nodes);
        p->table_hits += search_counter_read(&h->table_hits);
    }
    p->elapsed = timer_wall_seconds(&p->timer);
    p->nps = p->elapsed >= 1 ? (double)p->nodes / p->elapsed : 0;
    p->cpu_load = timer_load(&p->timer);
}

// " tbhits N" while endgame tables are loaded, else nothing: without tables the lines are
// those of an engine that has none.
static const char *table_hits_text(char *buffer, int size) {
    buffer[0] = '\0';
    if (tblib_largest() > 0) snprintf(buffer, (size_t)size, " tbhits %lld", (long long)search_progress.table_hits);
    return buffer;
}

void search_report_progress() {
    search_refresh_progress();
    const SearchProgress *p = &search_progress;
    if (p->elapsed >= search_state.last_report_time + 1) {
        search_state.last_report_time = p->elapsed;
        if (!search_sends_lines()) return;
        char hits[32];
        search_send("info time %.0f nodes %lld%s nps %.0f cpuload %.0f", p->elapsed * 1000, (long long)p->nodes,
                    table_hits_text(hits, sizeof hits), p->nps, p->cpu_load * 1000);
        search_send("info hashfull %.0f", tt_fill_permille(&hash_table));
    }
}

void search_report_current_move(const SearchThread *t) {
    if (t->index != 0) return;
    search_refresh_progress();
    if (search_progress.elapsed < 1 || !search_sends_lines()) return;
    char text[8];
    move_write_text(&search_request.board, t->root.current_move, text, sizeof text);
    search_send("info currmove %s currmovenumber %d", text, t->root.current_index + 1);
}

// One line of the result: depth, seldepth, the line's rank when several are wanted (multipv
// 0: none), score and bound, time, nodes and speed, table hits, the moves.
static void report_line(const SearchThread *t, const BestResult *b, int multipv) {
    const char *bound_text = b->bound == BOUND_EXACT   ? ""
                             : b->bound == BOUND_LOWER ? " lowerbound"
                             : b->bound == BOUND_UPPER ? " upperbound"
                                                       : nullptr;
    if (bound_text == nullptr) return;
    char pv_text[1024];
    pv_to_text(&search_request.board, &b->pv, pv_text, sizeof pv_text);
    // A root in the endgame tables reports their result, unless the search found a mate.
    const int value = search_request.table_root && !value_is_mate_score(b->value) ? search_request.table_value
                                                                                  : b->value;
    const int mate = value_mate_moves(value);
    // Nodes per second since the search started; within its first millisecond the time counts
    // as one millisecond.
    const double ms = search_progress.elapsed * 1000;
    const double nps = (double)search_progress.nodes * 1000 / (ms < 1 ? 1 : ms);
    char hits[32];
    char rank[24] = "";
    if (multipv > 0) snprintf(rank, sizeof rank, " multipv %d", multipv);
    search_send("info depth %d seldepth %d%s score %s %d%s time %.0f nodes %lld nps %.0f%s pv %s", b->depth,
                t->max_height, rank, mate != 0 ? "mate" : "cp", mate != 0 ? mate : value, bound_text, ms,
                (long long)search_progress.nodes, nps, table_hits_text(hits, sizeof hits), pv_text);
}

void search_report_best(SearchThread *t) {
    const BestResult *b = &t->best;
    RootState *r = &t->root;
    if (t->index == 0) search_refresh_progress();
    // With several lines wanted, each new best of the first line goes out as "multipv 1" (the
    // move a cut-off answers with), and the driver sends every line once an iteration has
    // found them all; the stop rules follow the first line alone.
    const int several = search_state.line_count > 1;
    if (t->index == 0 && several && search_state.line_index > 0) return;
    if (t->index == 0 && search_sends_lines()) report_line(t, b, several ? 1 : 0);
    if (b->depth > 1) {
        if (b->value <= r->previous_value - VALUE_DROP) {
            r->stop_wanted = 0;
            r->value_dropped = 1;
            r->easy_move = 0;
        } else {
            r->value_dropped = 0;
        }
    }
}

// Both end tests: the first iteration is complete, and "stop" or a limit that may act.
static inline int search_should_end(const RootState *r) {
    return search_state.may_stop &&
           (search_state.stop_requested || (r->stop_wanted && !search_request.limits.open_ended));
}

void search_checkpoint(SearchThread *t) {
    if (t->index != 0) {
        if (pool_stopping()) std::longjmp(t->abort_point, 1);
        return;
    }
    RootState *r = &t->root;
    search_report_progress();
    if (search_request.outlets.poll_input != nullptr) search_request.outlets.poll_input();
    const SearchLimits *l = &search_request.limits;
    const double elapsed = search_progress.elapsed;
    if (l->depth_capped && r->iteration > l->depth_cap) r->stop_wanted = 1;
    if (l->timed && elapsed >= l->hard_time) r->stop_wanted = 1;
    if (l->timed && elapsed >= l->soft_time && !r->value_dropped && !r->value_dropped_before && r->current_index == 0)
        r->stop_wanted = 1;
    if (l->node_capped && search_progress.nodes >= l->node_cap) r->stop_wanted = 1;
    // Iteration 1 normally completes, but one that has run past the hard time and a little
    // more ends as soon as some root move has a value ("stop" alone never ends it).
    const int first_cut = !search_state.may_stop && l->timed && !l->open_ended && elapsed >= l->hard_time &&
                          elapsed >= FIRST_ITERATION_CUT && t->best.move != MoveNone;
    // Every search frame is abandoned in place: they hold only trivially destructible
    // records, the working Board is rebuilt before its next use, and the answer is already
    // in the thread's best result.
    if (search_should_end(r) || first_cut) std::longjmp(t->abort_point, 1);
}

// The combo options of the search: each choice sets two switches. A value that is none of
// the choices counts as the choice the option has by default (the fallback).
struct SettingChoices {
    const char *option;
    int SearchSettings::*fields[2];
    struct {
        const char *text;
        int values[2];
    } choices[3];
    int fallback;
};

static const SettingChoices SETTING_CHOICES[] = {
    {"NullMove",
     {&SearchSettings::null_move, &SearchSettings::null_move_eval_gate},
     {{"Always", {1, 0}}, {"Fail High", {1, 1}}, {"Never", {0, 0}}},
     1},
    {"Check Extension",
     {&SearchSettings::extend_checks, &SearchSettings::extend_evasions},
     {{"Check", {1, 0}}, {"Evasion", {0, 1}}, {"None", {0, 0}}},
     0},
    {"Checks in Quiescence",
     {&SearchSettings::qs_checks, &SearchSettings::qs_checks_after_null},
     {{"Always", {1, 1}}, {"After NullMove", {0, 1}}, {"Never", {0, 0}}},
     0},
};

static void settings_read_choice(SearchSettings *s, const SettingChoices *c) {
    const char *value = options_value(c->option);
    int chosen = c->fallback;
    for (int i = 0; i < 3; i++)
        if (text_equal_nocase(value, c->choices[i].text)) chosen = i;
    for (int f = 0; f < 2; f++) s->*c->fields[f] = c->choices[chosen].values[f];
}

// SyzygyProbeLimit, but never more pieces than the largest table loaded: 0 without tables.
static int table_piece_limit() {
    const int limit = options_number("SyzygyProbeLimit");
    const int largest = tblib_largest();
    return limit < 0 ? 0 : limit < largest ? limit : largest;
}

void search_load_settings(SearchThread *t, MoveList *moves, const Board *board) {
    SearchSettings *s = &t->settings;
    s->aspiration = options_flag("Aspiration Search");
    s->aspiration_window = options_number("Aspiration Window");
    // Values above the listed maximum are used as read; beyond twice the mate value the window
    // is the full range anyway, and bounding it keeps "value +/- window" from overflowing. A
    // negative window would invert the bounds: it is taken as an empty one.
    if (s->aspiration_window < 0) s->aspiration_window = 0;
    if (s->aspiration_window > 2 * SCORE_MATE) s->aspiration_window = 2 * SCORE_MATE;
    s->cut_pv_on_hash = !options_flag("Complete PV");
    s->enhanced_cutoff = options_flag("Enhanced Transposition Cutoff");
    s->null_reduction = options_number("NullMove Reduction");
    // Values above the listed maximum are used as read, but a negative reduction would search
    // the null move deeper than its node, and chains of null moves would then grow the depth
    // without bound (past the table's 8-bit depth and the history's depth x depth).
    if (s->null_reduction < 0) s->null_reduction = 0;
    s->iid = options_flag("Internal Iterative Deepening");
    s->extend_single_reply = options_flag("SingleReply Extension");
    s->extend_pawn_push = options_flag("PawnPush Extension");
    for (const SettingChoices &c : SETTING_CHOICES) settings_read_choice(s, &c);
    s->table_pieces = table_piece_limit();
    s->table_depth = options_number("SyzygyProbeDepth");
    s->table_rule50 = options_flag("Syzygy50MoveRule");

    movelist_value_by_code(moves);
    movelist_sort(moves);
    Move table_move = MoveNone;
    int depth, bound, value;
    if (!tt_probe(&hash_table, board->key, &table_move, &depth, &bound, &value)) table_move = MoveNone;
    order_score_list(&t->order, board, moves, 0, table_move);
    movelist_sort(moves);
}

// Takes move out of the list, the others keeping their order and values.
static void list_drop_move(MoveList *list, Move move) {
    int kept = 0;
    for (int i = 0; i < list->count; i++)
        if (list->moves[i] != move) {
            list->moves[kept] = list->moves[i];
            list->values[kept++] = list->values[i];
        }
    list->count = kept;
}

// The lines after the first of one iteration ("MultiPV" above 1): each is the best line of the
// root moves that no line before it starts with, searched with the full window. Then the
// lines are ranked, the best is the result, every line is sent, best first, and the root list
// starts with the lines' moves in their order for the next iteration.
static void search_further_lines(SearchThread *t, int depth) {
    SearchState *s = &search_state;
    RootState *r = &t->root;
    s->lines[0] = t->best;
    // The bookkeeping of the stop rules belongs to the first line.
    const int best_changed = r->best_changed, easy_move = r->easy_move;
    MoveList rest;
    movelist_copy(&rest, &r->moves);
    list_drop_move(&rest, t->best.move);
    int found = 1;
    for (; found < s->line_count && rest.count > 0; found++) {
        s->line_index = found;
        board_copy(&t->board, &search_request.board);
        root_move_loop(t, &rest, -SCORE_MATE, SCORE_MATE, depth, 0, depth <= 1);
        s->lines[found] = t->best;
        list_drop_move(&rest, t->best.move);
    }
    s->line_index = 0;
    // Best first. A later line can come out above an earlier one (a move that failed low on
    // its null-window try in the first line's search may score higher in a full-window search
    // of its own): the order is by value, an exact figure for every line, ties kept in order.
    for (int i = 1; i < found; i++)
        for (int j = i; j > 0 && s->lines[j].value > s->lines[j - 1].value; j--) {
            const BestResult swap = s->lines[j];
            s->lines[j] = s->lines[j - 1];
            s->lines[j - 1] = swap;
        }
    t->best = s->lines[0];
    r->best_changed = best_changed;
    r->easy_move = easy_move;
    search_refresh_progress();
    if (search_sends_lines())
        for (int i = 0; i < found; i++) report_line(t, &s->lines[i], i + 1);
    // The lines' moves first, in rank order; the other moves after them as they stood.
    MoveList ordered;
    ordered.count = 0;
    for (int i = 0; i < found; i++) {
        ordered.moves[ordered.count] = s->lines[i].move;
        ordered.values[ordered.count++] = (int16_t)s->lines[i].value;
    }
    for (int i = 0; i < rest.count; i++) {
        ordered.moves[ordered.count] = rest.moves[i];
        ordered.values[ordered.count++] = rest.values[i];
    }
    movelist_copy(&r->moves, &ordered);
}

// The iterations; run after the abort point is saved, so nothing here needs to survive a
// cut-off (search_run returns at once after one).
static void search_iterate(SearchThread *t) {
    SearchLimits *limits = &search_request.limits;
    RootState *r = &t->root;
    for (int depth = 1; depth <= LAST_ITERATION; depth++) {
        if (search_sends_lines()) search_send("info depth %d", depth);
        r->value_dropped = 0;
        r->best_changed = 0;
        board_copy(&t->board, &search_request.board);
        root_search(t, &r->moves, depth, depth <= 1);
        if (search_state.line_count > 1) search_further_lines(t, depth);
        search_refresh_progress();
        const double elapsed = search_progress.elapsed;
        if (search_sends_lines())
            search_send("info depth %d seldepth %d time %.0f nodes %lld", depth, t->max_height, elapsed * 1000,
                        (long long)search_progress.nodes);
        search_state.may_stop = 1;
        if (depth == 1 && r->moves.count > 1 && r->moves.values[0] >= r->moves.values[1] + EASY_MARGIN)
            r->easy_move = 1;
        if (depth > 1) {
            r->value_dropped_before = r->value_dropped;
            r->value_dropped = 0;
        }
        r->previous_value = t->best.value;
        if (limits->depth_capped && depth >= limits->depth_cap) r->stop_wanted = 1;
        if (limits->node_capped && search_progress.nodes >= limits->node_cap) r->stop_wanted = 1;
        if (limits->timed && elapsed >= limits->soft_time && !r->value_dropped_before) r->stop_wanted = 1;
        if (limits->timed && elapsed >= 0.6 * limits->soft_time && !r->value_dropped_before && !r->best_changed)
            r->stop_wanted = 1;
        if (limits->timed && elapsed >= 0.2 * limits->soft_time && r->easy_move) r->stop_wanted = 1;
        if (search_should_end(r)) break;
    }
}

// A helper's search: the main thread's iterations, without reports or limits, on its own
// record, until the main thread stops it. Odd helpers start one iteration deeper, so that
// the threads' iterations interleave instead of repeating each other's.
static void helper_search(SearchThread *t) {
    if (setjmp(t->abort_point) != 0) return;
    for (int depth = 1 + (t->index & 1); depth <= LAST_ITERATION; depth++) {
        if (pool_stopping()) return;
        board_copy(&t->board, &search_request.board);
        root_search(t, &t->root.moves, depth, depth <= 1);
    }
}

// The helpers for the "Threads" option, given the main thread's settings and its ordered
// root list; none when the root has at most one move to search.
static void helpers_start() {
    int threads = options_number("Threads");
    if (threads > SEARCH_THREADS_MAX) threads = SEARCH_THREADS_MAX;
    search_state.helpers = threads > 1 && main_thread.root.moves.count > 1 ? threads - 1 : 0;
    if (search_state.helpers == 0) return;
    pool_ensure_helpers(search_state.helpers);
    for (int i = 0; i < search_state.helpers; i++) {
        SearchThread *h = pool_helper(i);
        thread_reset(h);
        h->settings = main_thread.settings;
        order_reset(&h->order);
        movelist_copy(&h->root.moves, &main_thread.root.moves);
    }
    pool_start(search_state.helpers, helper_search);
}

// "searchmoves": only the listed moves stay in the root list, in its order; a list that names
// no legal move leaves every move.
static void root_keep_search_moves(MoveList *moves, const MoveList *wanted) {
    MoveList kept;
    kept.count = 0;
    for (int i = 0; i < moves->count; i++)
        for (int j = 0; j < wanted->count; j++)
            if (moves->moves[i] == wanted->moves[j]) {
                kept.moves[kept.count] = moves->moves[i];
                kept.values[kept.count++] = moves->values[i];
                break;
            }
    if (kept.count > 0) movelist_copy(moves, &kept);
}

// A root in the endgame tables: of the moves to search, only those of the best table result
// stay (the helpers copy the main thread's list). Without tables the limit is 0 and nothing of
// the tables runs.
static void root_keep_table_best(SearchThread *t) {
    const int table_pieces = table_piece_limit();
    const int ranked = t->root.moves.count;
    search_request.table_root = table_pieces > 0 &&
                                tablebase_filter_root(&search_request.board, &t->root.moves, table_pieces,
                                                      options_flag("Syzygy50MoveRule"), &search_request.table_value);
    if (search_request.table_root) t->table_hits += ranked;
}

void search_run() {
    movegen_legal(&search_request.board, &search_request.root_moves);
    search_request.table_root = 0;
    if (search_request.root_moves.count <= 1) {
        search_request.limits.depth_capped = 1;
        search_request.limits.depth_cap = 4;
    }
    SearchThread *t = &main_thread;
    if (setjmp(t->abort_point) == 0) {
        movelist_copy(&t->root.moves, &search_request.root_moves);
        root_keep_search_moves(&t->root.moves, &search_request.limits.search_moves);
        root_keep_table_best(t);
        if (search_request.limits.node_capped) {
            int64_t interval = search_request.limits.node_cap / NODE_CAP_PARTS;
            if (interval < 1) interval = 1;
            if (interval < t->poll_interval) {
                t->poll_interval = (int)interval;
                t->poll_countdown = (int)interval;
            }
        }
        board_copy(&t->board, &search_request.board);
        timer_clear(&search_progress.timer);
        timer_begin(&search_progress.timer);
        tt_new_search(&hash_table);
        order_reset(&t->order);
        search_load_settings(t, &t->root.moves, &t->board);
        int lines = options_number("MultiPV");
        if (lines > MULTIPV_MAX) lines = MULTIPV_MAX;
        if (lines > t->root.moves.count) lines = t->root.moves.count;
        search_state.line_count = lines < 1 ? 1 : lines;
        helpers_start();
        search_iterate(t);
    }
    // A cut-off while a further line was searched: the answer is the first line's.
    if (search_state.line_index > 0) {
        t->best = search_state.lines[0];
        search_state.line_index = 0;
    }
    // After the last iteration or a cut-off: the helpers end before the answer is given, so
    // that the counts are final and nothing searches while the engine is idle.
    if (search_state.helpers > 0) pool_stop_and_wait();
    search_refresh_progress();
}
