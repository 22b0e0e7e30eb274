#pragma once
// The limits of the "go" command: its keywords become the SearchLimits of the coming search.
// Running the search and sending the best move is the command loop's part.

#include <cstdint>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"

// Cleared by search_reset: no cap, untimed, not open-ended, every root move.
struct SearchLimits {
    int open_ended;         // "infinite" or "ponder": limits are evaluated but do not end the search
    int depth_capped;       // depth_cap is in force
    int depth_cap;          // deepest iteration wanted
    int timed;              // soft_time and hard_time are in force
    int from_clock;         // and they come from the clock ("wtime"/"btime"), not "movetime"
    double soft_time;       // seconds: stop between iterations (and on the first root move) after it
    double hard_time;       // seconds: cut off at the next checkpoint after it
    int node_capped;        // node_cap is in force
    int64_t node_cap;       // nodes: stop at the first checkpoint (or iteration end) at or past it
    MoveList search_moves;  // "searchmoves": the root moves to search; none listed means all
};

// The keywords of a "go" line that hold the best move back until "stop" or "ponderhit".
struct GoFlags {
    int infinite;
    int ponder;
};

// What the time rule reads besides the "go" line: the share of the even split of the clock
// that a move may take, in per cent, for a game with pondering on and one without, and the
// time kept back from the clock for the delays between the engine and the clock that counts
// (the interface, a network).
struct TimeRuleSettings {
    int ponder;  // the "Ponder" option
    int normal_ratio;
    int ponder_ratio;
    double move_overhead;  // seconds; the "Move Overhead" option
};

// The settings as options hold them.
TimeRuleSettings time_control_settings(const OptionValues *options);

// Fills limits (cleared first) from the whole "go " line (it may be modified) and the clock of
// board's side to move, without starting a search. The tokens after "searchmoves", up to the
// next keyword, are read as moves of board (those that do not convert are skipped; legality
// is the search's test). Returns the hold-back keywords found.
GoFlags time_control_parse_go(char *line, const Board *board, const TimeRuleSettings *settings, SearchLimits *limits);
