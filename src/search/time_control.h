#pragma once
// The "go" command: its keywords become the SearchLimits of the coming search, then the
// search runs and the protocol flags decide whether the best move is sent at once.

// Cleared by search_reset: no cap, untimed, not open-ended.
struct SearchLimits {
    int open_ended;    // "infinite" or "ponder": limits are evaluated but do not end the search
    int depth_capped;  // depth_cap is in force
    int depth_cap;     // deepest iteration wanted
    int timed;         // soft_time and hard_time are in force
    double soft_time;  // seconds: stop between iterations (and on the first root move) after it
    double hard_time;  // seconds: cut off at the next checkpoint after it
};

// Fills the limits from the clock of the side to move (the current position), without
// starting a search. Exposed so that the budgets can be checked on their own.
void parse_go_limits(char *line);

// The whole "go " line (it may be modified): parses it, runs the search and sends the best
// move unless "infinite" or "ponder" holds it back.
void parse_go(char *line);
