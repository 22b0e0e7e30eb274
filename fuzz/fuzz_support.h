#pragma once
// Shared by the fuzz targets: one-time engine set-up and the checks every Board reached from
// fuzz input must pass. A failed check aborts, which the fuzzer reports as a crash with the
// input that caused it.
#include "core/board.h"
#include "protocol/engine.h"

// Start-up and the one-time initialisation, with a 1 MB transposition table so that the
// per-input table reset stays cheap. The engine is the fuzz target's one engine.
Engine *fuzz_engine_init();

// Whether the FEN part of a "position" line (the start position when it has none) is one the
// reader accepts, checked on a scratch copy and read as the command reads it (a Chess960 game
// while UCI_Chess960 is set): the command itself ends the process on a refused FEN, by design,
// so the targets skip such lines.
int fuzz_fen_part_accepted(const Engine *e, const char *line);

// Stops with the message when cond is 0.
void fuzz_require(int cond, const char *what);

// The Board's invariants: lists, census, sums and keys agree with a rebuild; one king per
// colour; the clock inside the key history; the side that just moved is not in check.
void fuzz_check_board(const Board *board);

// Generates the legal moves and, for each, checks that its text converts back to the same
// move, that playing it leaves a sound Board with the mover's king safe, and that unplaying
// restores the position exactly; then evaluates with params and runs the draw and mate tests.
void fuzz_exercise_board(const EvalParams *params, Board *board);
