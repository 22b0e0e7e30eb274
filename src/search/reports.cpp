#include "search/reports.h"

#include <cstdarg>
#include <cstdio>

#include "search/parallel/pool.h"
#include "search/pv.h"
#include "search/tt.h"
#include "search/value.h"
#include "search/win_draw_loss.h"
#include "tablebase/library.h"

constexpr int SEND_LINE_SIZE = 1200;  // the longest line: a pv of 63 moves and its fields

static inline int sends_lines(const SearchContext *c) { return c->request.outlets.send_line != nullptr; }

// Formats one line (printf conventions) for the send_line outlet.
__attribute__((format(printf, 2, 3))) static void send(const SearchContext *c, const char *format, ...) {
    char line[SEND_LINE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    c->request.outlets.send_line(c->request.outlets.owner, line);
}

// Nodes per second since the search started; within its first millisecond the time counts
// as one millisecond.
static double progress_nps(const SearchProgress *p) {
    const double ms = p->elapsed * 1000;
    return (double)p->nodes * 1000 / (ms < 1 ? 1 : ms);
}

void report_refresh_progress(SearchContext *c) {
    SearchProgress *p = &c->progress;
    p->nodes = c->main_thread.nodes;
    p->tb_hits = c->main_thread.tb_hits;
    for (int i = 0; i < c->state.helpers; i++) {
        const SearchThread *h = pool_helper(c->pool, i);
        p->nodes += search_counter_read(&h->nodes);
        p->tb_hits += search_counter_read(&h->tb_hits);
    }
    p->elapsed = timer_wall_seconds(&p->timer);
    p->nps = progress_nps(p);
    p->cpu_load = timer_load(&p->timer);
}

// " tbhits N" while endgame tables are loaded, else nothing: without tables the lines are
// those of an engine that has none.
static const char *tb_hits_text(const SearchContext *c, char *buffer, int size) {
    buffer[0] = '\0';
    if (tblib_largest() > 0) snprintf(buffer, (size_t)size, " tbhits %lld", (long long)c->progress.tb_hits);
    return buffer;
}

void report_progress(SearchContext *c) {
    report_refresh_progress(c);
    const SearchProgress *p = &c->progress;
    if (p->elapsed >= c->state.last_report_time + 1) {
        c->state.last_report_time = p->elapsed;
        if (!sends_lines(c)) return;
        char hits[32];
        send(c, "info time %.0f nodes %lld%s nps %.0f cpuload %.0f", p->elapsed * 1000, (long long)p->nodes,
             tb_hits_text(c, hits, sizeof hits), p->nps, p->cpu_load * 1000);
        send(c, "info hashfull %.0f", tt_fill_permille(c->tt));
    }
}

void report_current_move(const SearchThread *t) {
    if (!search_is_main(t)) return;
    SearchContext *c = t->context;
    report_refresh_progress(c);
    if (c->progress.elapsed < 1 || !sends_lines(c)) return;
    char text[8];
    move_write_text(&c->request.board, t->root.current_move, text, sizeof text);
    send(c, "info currmove %s currmovenumber %d", text, t->root.current_index + 1);
}

// " wdl W D L" for a value with "UCI_ShowWDL" on, else nothing.
static const char *wdl_text(const SearchContext *c, int value, char *buffer, int size) {
    buffer[0] = '\0';
    if (!c->state.show_wdl) return buffer;
    const WinDrawLoss w = wdl_from_score(value, c->state.wdl_material);
    snprintf(buffer, (size_t)size, " wdl %d %d %d", w.win, w.draw, w.loss);
    return buffer;
}

int report_value(const SearchContext *c, const BestResult *b) {
    const SearchRequest *request = &c->request;
    return request->tb_root && !value_is_mate_score(b->value) ? request->tb_value : b->value;
}

// One line of the result: depth, seldepth, the line's rank when several are wanted (multipv
// 0: none), score and bound, time, nodes and speed, table hits, the moves.
static void report_line(const SearchContext *c, const BestResult *b, int multipv) {
    const char *bound_text = b->bound == BOUND_EXACT   ? ""
                             : b->bound == BOUND_LOWER ? " lowerbound"
                             : b->bound == BOUND_UPPER ? " upperbound"
                                                       : nullptr;
    if (bound_text == nullptr) return;
    const SearchRequest *request = &c->request;
    char pv_text[1024];
    pv_to_text(&request->board, &b->pv, pv_text, sizeof pv_text);
    const int value = report_value(c, b);
    const int mate = value_mate_moves(value);
    char hits[32];
    char rank[24] = "";
    if (multipv > 0) snprintf(rank, sizeof rank, " multipv %d", multipv);
    char wdl[40];
    wdl_text(c, value, wdl, sizeof wdl);
    send(c, "info depth %d seldepth %d%s score %s %d%s%s time %.0f nodes %lld nps %.0f%s pv %s", b->depth,
         c->main_thread.max_height, rank, mate != 0 ? "mate" : "cp", mate != 0 ? mate : value, wdl, bound_text,
         c->progress.elapsed * 1000, (long long)c->progress.nodes, c->progress.nps, tb_hits_text(c, hits, sizeof hits),
         pv_text);
}

void report_new_best(SearchThread *t) {
    if (!search_is_main(t)) return;
    SearchContext *c = t->context;
    report_refresh_progress(c);
    if (t->root.line_index > 0) return;
    if (sends_lines(c)) report_line(c, &t->best, c->state.lines_shown > 1 ? 1 : 0);
}

void report_lines(SearchContext *c, const BestResult *lines, int count) {
    report_refresh_progress(c);
    if (!sends_lines(c)) return;
    const int shown = c->state.lines_shown;
    if (count > shown) count = shown;
    for (int i = 0; i < count; i++) report_line(c, &lines[i], shown > 1 ? i + 1 : 0);
}

void report_chosen_line(SearchContext *c, const BestResult *line) {
    report_refresh_progress(c);
    // Ranked lines stay as ranked: the move played is then only in the answer.
    if (sends_lines(c) && c->state.lines_shown == 1) report_line(c, line, 0);
}

void report_iteration_start(SearchContext *c, int depth) {
    if (sends_lines(c)) send(c, "info depth %d", depth);
}

void report_iteration_end(SearchContext *c, int depth) {
    report_refresh_progress(c);
    if (sends_lines(c))
        send(c, "info depth %d seldepth %d time %.0f nodes %lld", depth, c->main_thread.max_height,
             c->progress.elapsed * 1000, (long long)c->progress.nodes);
}

void report_no_move(SearchContext *c, int in_check) {
    if (!sends_lines(c)) return;
    // The game is over: lost when mated, drawn when stalemated.
    const char *wdl = !c->state.show_wdl ? "" : in_check ? " wdl 0 0 1000" : " wdl 0 1000 0";
    send(c, "info depth 0 score %s%s", in_check ? "mate 0" : "cp 0", wdl);
}

void report_answer_again(SearchContext *c) {
    if (c->state.lines_shown > 1 && c->state.shown_count > 0)
        report_lines(c, c->state.shown, c->state.shown_count);
    else if (sends_lines(c))
        report_line(c, &c->main_thread.best, c->state.lines_shown > 1 ? 1 : 0);
}
