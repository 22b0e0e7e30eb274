#pragma once
// The bench: a fixed list of positions, each searched to a fixed depth from a fresh state
// (empty table, killers and history), with the options as set. One line per position, then
// "bench N nodes M nps T ms". The node total is the engine's signature: it changes exactly
// when the search's behaviour changes (for the default options; other settings give other
// totals). Run by "tovel bench [DEPTH]" and "tovel-tool bench [DEPTH]".
//
// Also the quiet fixed search that the bench and the tool's other commands run, without the
// command loop: no "info" lines, no input polling, the result left in the main thread's
// record and in the search context's progress.
#include "core/board.h"
#include "protocol/dev_commands.h"
#include "protocol/engine.h"

constexpr int BENCH_DEFAULT_DEPTH = 8;
constexpr int BENCH_MAX_DEPTH = 47;
// The depth argument as the usage lines of "tovel bench" and "tovel-tool bench" give it.
constexpr char BENCH_DEPTH_SYNOPSIS[] = "[DEPTH]  (DEPTH 1..47, 8 when left out)";

// A depth argument: the number 1..BENCH_MAX_DEPTH that text is, else 0.
int bench_parse_depth(const char *text);

// Searches board to a fixed depth (depth > 0) or for a fixed time in milliseconds
// (milliseconds >= 0, depth 0), as "go depth" and "go movetime" do.
void bench_search(Engine *e, const Board *board, int depth, int milliseconds);

// The bench at depth (1..BENCH_MAX_DEPTH), its lines written to sink.
void bench_run(Engine *e, int depth, LineSink sink);
