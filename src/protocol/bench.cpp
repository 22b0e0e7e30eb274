/*
 * Searches a built-in list of chess positions one after another and reports node counts and speed
 * through a sink. For each position, bench_run sets up a board, resets the search state, calls
 * bench_search and then reads nodes, time and best move back from the Engine's search context,
 * which is the state the two share. bench_search also works alone, for a fixed depth or a fixed
 * time. bench_parse_depth only checks text, and its 0 stands for a depth the caller has to refuse.
 */
#include "protocol/bench.h"

#include <cstdio>
#include <cstdlib>

#include "core/move.h"
#include "search/driver.h"
#include "search/reports.h"

// Openings, middlegames with tactics, endgames, positions in check and with promotions.
static const char *const BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "rnbqkb1r/1p2pppp/p2p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 0 6",
    "rnbqkbnr/pp3ppp/4p3/2ppP3/3P4/8/PPP2PPP/RNBQKBNR w KQkq c6 0 4",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 0 5",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2P2N2/PP1P1PPP/RNBQK2R w KQkq - 1 5",
    "rn1qkbnr/pp2pppp/2p5/5b2/3PN3/8/PPP2PPP/R1BQKBNR w KQkq - 1 5",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r1b2rk1/pp1nqppp/2p1p3/3pP3/2PP4/3B1N2/PP3PPP/R2QK2R w KQ - 0 11",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnb1kb1r/pp3ppp/2p1pn2/q7/2BP4/2N2N2/PPP2PPP/R1BQK2R w KQkq - 2 7",
    "2kr3r/ppp2ppp/2n1bq2/2b1p3/4P3/2NP1N2/PPPBBPPP/R2Q1RK1 w - - 4 10",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 7",
    "r2q1rk1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1BP2/P2QB1PP/R4RK1 w - - 0 12",
    "r1bq1rk1/pp2bppp/2n1pn2/8/2BP4/2N2N2/PP3PPP/R1BQ1RK1 w - - 0 9",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqk1nr/pppp1ppp/8/4p3/1b1PP3/8/PPP2PPP/RNBQKBNR w KQkq - 1 3",
    "r1bqkb1r/pppp1Npp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNBQK2R b KQkq - 0 5",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "4k3/8/8/3PK3/8/8/r7/7R b - - 0 1",
    "8/1p6/8/8/8/8/6P1/k1K5 w - - 0 1",
    "8/8/8/7Q/8/1K6/2p5/k7 w - - 0 1",
    "8/5pk1/6p1/3B4/8/5PP1/5K2/3n4 w - - 0 1",
    "8/5pk1/6p1/R7/5P2/6P1/r5K1/8 w - - 0 1",
    "8/P5k1/8/8/8/8/6Kp/8 w - - 0 1",
    "3r4/4P3/8/8/8/8/k7/2K5 w - - 0 1",
    "8/8/2k5/p1p5/P1P2B2/1P6/5K2/8 w - - 0 1",
    "8/6pk/7p/8/8/6P1/5PKP/3q1Q2 w - - 0 1",
    "8/5p2/4k3/3n2p1/6P1/2N2P2/4K3/8 w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
};

// A positive depth decides the kind of limit, and milliseconds is then not read. The position is
// copied into the request, so the caller's board is left as it was.
void bench_search(Engine *e, const Board *board, int depth, int milliseconds) {
    SearchContext *c = &e->search;
    board_copy(&c->request.board, board);
    search_reset(c);
    c->request.outlets = SearchOutlets{nullptr, nullptr, nullptr};  // no "info" lines, no input
    SearchLimits *limits = &c->request.limits;
    if (depth > 0) {
        limits->depth_capped = 1;
        limits->depth_cap = depth;
    } else {
        limits->timed = 1;
        // Milliseconds become seconds: 200 gives a hard time of 0.2 and a soft time of 1.0.
        limits->hard_time = milliseconds / 1000.0;
        limits->soft_time = 5 * limits->hard_time;
    }
    search_run(c);
    // Refreshed once the search is over, because bench_run reads nodes and elapsed from the
    // progress record.
    report_refresh_progress(c);
}

int bench_parse_depth(const char *text) {
    char *end = nullptr;
    const long value = strtol(text, &end, 10);
    // Missing digits, trailing characters and values out of range all give 0: "12" is 12, while
    // "12x", "" and "48" are 0. A number too large for long saturates in strtol and so fails the
    // range check as well.
    if (end == text || *end != '\0' || value < 1 || value > BENCH_MAX_DEPTH) return 0;
    return (int)value;
}

void bench_run(Engine *e, int depth, LineSink sink) {
    SearchContext *c = &e->search;
    Board board;
    long long total = 0;
    // Search time only: emptying the table between positions is preparation, not search.
    double seconds = 0;
    int index = 0;
    char line[128];
    for (const char *fen : BENCH_POSITIONS) {
        board_from_fen(&board, fen);
        // Without this, what one position left behind could change the node count of the next.
        search_new_game(c);
        bench_search(e, &board, depth, 0);
        total += c->progress.nodes;
        seconds += c->progress.elapsed;
        char text[8];
        move_write_text(&board, c->main_thread.best.move, text, sizeof text);
        snprintf(line, sizeof line, "position %d nodes %lld bestmove %s", ++index, (long long)c->progress.nodes, text);
        sink_line(sink, line);
    }
    // A total time of 0 gives a rate of 0 instead of a division by zero. As an example, 3000000
    // nodes in 1.5 seconds print as 2000000 nps and 1500 ms.
    const double nps = seconds > 0 ? (double)total / seconds : 0;
    snprintf(line, sizeof line, "bench %lld nodes %.0f nps %.0f ms", total, nps, seconds * 1000);
    sink_line(sink, line);
}
