#pragma once
// Commands that engine authors type by habit, shared by the engine (answered while idle: "d",
// "eval", "go perft N") and the developer tool (eval, perft). Each writes finished lines
// (without line feed) to a sink: the engine's sends them as protocol lines, the tool's prints
// them.
#include "core/board.h"
#include "eval/evaluate.h"
#include "movegen/perft.h"

struct LineSink {
    void (*send)(void *owner, const char *line);
    void *owner;  // handed back to send
};

static inline void sink_line(LineSink sink, const char *line) { sink.send(sink.owner, line); }

// The board as a diagram (White at the bottom), then its FEN and its position key.
void dev_board_diagram(const Board *board, LineSink sink);

// With trace set: every term's opening and endgame part from White's view, the phase that
// blends them and the material flags; then "eval <value>", from the side to move's view.
// cache: the material and pawn tables the evaluation uses and fills.
void dev_eval_report(const EvalParams *params, const Board *board, EvalCache *cache, int trace, LineSink sink);

// The leaf count under each legal root move in generation order ("e2e4 20"), then
// "nodes N time_ms T nps R". depth >= 1; the Board is returned unchanged.
// With a cut (or null for none), a count cut short ends without its total line.
void dev_perft_divide(Board *board, int depth, LineSink sink, PerftCut *cut = nullptr);
