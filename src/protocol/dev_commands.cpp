/*
 * Formats each report line in a local buffer and hands it to the sink before the next line
 * overwrites it, so a sink that keeps the text must copy it. The diagram and the evaluation report
 * read a const board. The perft divide instead plays and takes back every root move on the
 * caller's own board, which therefore changes while a count runs.
 */
#include "protocol/dev_commands.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/move.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "movegen/perft.h"
#include "platform/clock.h"

constexpr int DEV_LINE_SIZE = 256;

void dev_board_diagram(const Board *board, LineSink sink) {
    static const char RULE[] = " +---+---+---+---+---+---+---+---+";
    char line[DEV_LINE_SIZE];
    sink_line(sink, RULE);
    for (int rank = 7; rank >= 0; rank--) {
        int at = 0;
        line[at++] = ' ';
        for (int file = 0; file < 8; file++) {
            const Piece p = board->cells[sq_from_coords(file, rank)];
            line[at++] = '|';
            line[at++] = ' ';
            line[at++] = p == Empty ? ' ' : (char)piece_letter(p);
            line[at++] = ' ';
        }
        // The loop leaves at at 33 (one blank plus 8 squares of 4 characters), so the closing bar
        // falls under the last plus of RULE. snprintf also supplies the terminator that the
        // character writes above left out.
        snprintf(line + at, sizeof line - (size_t)at, "| %c", sq_rank_digit(rank));
        sink_line(sink, line);
        sink_line(sink, RULE);
    }
    sink_line(sink, "   a   b   c   d   e   f   g   h");
    char fen[FEN_TEXT_CAPACITY];
    board_to_fen(board, fen, (int)sizeof fen);
    // The 6 covers "Fen: " and the terminator, leaving at most 250 characters of the FEN.
    snprintf(line, sizeof line, "Fen: %.*s", (int)sizeof line - 6, fen);  // the bound says it fits
    sink_line(sink, line);
    snprintf(line, sizeof line, "Key: %016" PRIx64, board->key);
    sink_line(sink, line);
}

void dev_eval_report(const EvalParams *params, const Board *board, EvalCache *cache, int trace_wanted, LineSink sink) {
    char line[DEV_LINE_SIZE];
    EvalTrace trace;
    // The main thread's tables: they are the ones emptied when the weights change.
    const int value = eval_trace(params, board, cache, &trace);
    if (trace_wanted) {
        snprintf(line, sizeof line, "%-16s %8s %8s", "term (White)", "opening", "endgame");
        sink_line(sink, line);
        int64_t total_op = 0, total_eg = 0;
        for (int t = 0; t < EvalTermCount; t++) {
            snprintf(line, sizeof line, "%-16s %8" PRId64 " %8" PRId64, EVAL_TERM_NAMES[t], trace.opening[t],
                     trace.endgame[t]);
            sink_line(sink, line);
            total_op += trace.opening[t];
            total_eg += trace.endgame[t];
        }
        snprintf(line, sizeof line, "%-16s %8" PRId64 " %8" PRId64, "total", total_op, total_eg);
        sink_line(sink, line);
        snprintf(line, sizeof line, "phase %d (0 opening .. 256 endgame)", trace.phase);
        sink_line(sink, line);
        // Each set bit adds its name with a leading blank, so the line reads "flags 0" when none
        // is set.
        snprintf(line, sizeof line, "flags %d%s%s%s%s", trace.flags, (trace.flags & MAT_FLAG_DRAW) ? " draw" : "",
                 (trace.flags & MAT_FLAG_WHITE_CANNOT_WIN) ? " white-cannot-win" : "",
                 (trace.flags & MAT_FLAG_BLACK_CANNOT_WIN) ? " black-cannot-win" : "",
                 (trace.flags & MAT_FLAG_BISHOP_EACH) ? " bishop-each" : "");
        sink_line(sink, line);
        if (trace.draw)
            sink_line(sink, "drawn material: 0");
        else {
            snprintf(line, sizeof line, "blended (White) %" PRId64, trace.blended);
            sink_line(sink, line);
        }
    }
    // Printed with or without the trace, from the same eval_trace call, so both modes show the
    // same value.
    snprintf(line, sizeof line, "eval %d", value);
    sink_line(sink, line);
}

void dev_perft_divide(Board *board, int depth, LineSink sink, PerftCut *cut) {
    char line[DEV_LINE_SIZE];
    const double start = now_real();
    MoveList root;
    movegen_legal(board, &root);
    uint64_t total = 0;
    for (int i = 0; i < root.count; i++) {
        const Move move = root.moves[i];
        UndoRecord undo;
        move_play(board, move, &undo);
        // The root move itself uses up one ply, hence depth - 1; a depth of 0 would pass -1 on.
        const uint64_t leaves = cut != nullptr ? movegen_perft_cut(board, depth - 1, cut)
                                               : movegen_perft(board, depth - 1);
        // Taken back before the stop test below, so the board is restored even when the count is
        // cut short. move_write_text also needs the position from before the move.
        move_unplay(board, move, &undo);
        if (cut != nullptr && cut->stopped) return;
        total += leaves;
        char text[8];
        move_write_text(board, move, text, (int)sizeof text);
        snprintf(line, sizeof line, "%s %" PRIu64, text, leaves);
        sink_line(sink, line);
    }
    const double seconds = now_real() - start;
    const long long ms = (long long)(seconds * 1000.0);
    // The rate uses the unrounded seconds, so a run under a millisecond shows time_ms 0 and still
    // a real rate; 1000 leaves in 0.5 s give 500 and 2000. A clock that has not advanced gives 0
    // instead of a division by zero.
    const unsigned long long nps = seconds > 0 ? (unsigned long long)((double)total / seconds) : 0ull;
    snprintf(line, sizeof line, "nodes %" PRIu64 " time_ms %lld nps %llu", total, ms, nps);
    sink_line(sink, line);
}
