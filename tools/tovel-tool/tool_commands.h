#pragma once
#include "protocol/engine.h"
// The developer tool's commands. Each gets the arguments after its command word and returns
// the process exit status (2 for a malformed argument, after a usage line on standard error).
// One command per file: cmd_<name>.cpp.

// The arguments of the commands that take some, with their ranges, for the usage lines.
constexpr char PERFT_SYNOPSIS[] = "DEPTH [FEN]  (DEPTH 1..20)";
constexpr char MOVES_SYNOPSIS[] = "all|tactical|legal|evasions|checks [FEN]";
constexpr char SEE_SYNOPSIS[] = "MOVE [FEN]  (MOVE a legal move of the position, as e2e4 or e7e8q)";
constexpr char EPD_SYNOPSIS[] = "FILE [MILLISECONDS]  (MILLISECONDS 0..3600000 per position, 1000 when left out)";
constexpr char PROBE_SYNOPSIS[] =
    "FOLDERS [FEN] | --verify FOLDERS  (FOLDERS existing folders, listed as SyzygyPath lists them)";
constexpr char SPSA_SYNOPSIS[] =
    "[NAME...] | --apply FILE  (NAME a spin option; FILE lines NAME, VALUE within its range)";

// Static evaluation of a position, optionally with its terms (cmd_eval.cpp).
int tool_cmd_eval(Engine *e, int argc, char **argv);
// Leaf counts under each legal root move, then the total and speed (cmd_perft.cpp).
int tool_cmd_perft(Engine *e, int argc, char **argv);
// One generator's moves in generation order (cmd_moves.cpp).
int tool_cmd_moves(Engine *e, int argc, char **argv);
// The static exchange value of a move (cmd_see.cpp).
int tool_cmd_see(Engine *e, int argc, char **argv);
// Fixed-depth searches of a built-in position list; the node total is the signature
// (cmd_bench.cpp).
int tool_cmd_bench(Engine *e, int argc, char **argv);
// A test suite in EPD form searched for a time per position (cmd_epd.cpp).
int tool_cmd_epd(Engine *e, int argc, char **argv);
// The position, pawn and material keys of a position (cmd_key.cpp).
int tool_cmd_key(Engine *e, int argc, char **argv);
// The position written back as FEN (cmd_fen.cpp).
int tool_cmd_fen(Engine *e, int argc, char **argv);
// Endgame-table probes of positions (cmd_probe.cpp).
int tool_cmd_probe(Engine *e, int argc, char **argv);
// OpenBench's SPSA input for spin options, or setoption lines from its results (cmd_spsa.cpp).
int tool_cmd_spsa(Engine *e, int argc, char **argv);
// Games of a PGN file analysed move by move: accuracies, mistakes, an annotated PGN and an
// HTML report (cmd_analyse.cpp and analyse/).
int tool_cmd_analyse(Engine *e, int argc, char **argv);
