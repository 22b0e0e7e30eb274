#pragma once
// The limits of the "go" command: its keywords become the SearchLimits of the coming search.
// Running the search and sending the best move is the command loop's part.

// Cleared by search_reset: no cap, untimed, not open-ended.
struct SearchLimits {
    int open_ended;    // "infinite" or "ponder": limits are evaluated but do not end the search
    int depth_capped;  // depth_cap is in force
    int depth_cap;     // deepest iteration wanted
    int timed;         // soft_time and hard_time are in force
    double soft_time;  // seconds: stop between iterations (and on the first root move) after it
    double hard_time;  // seconds: cut off at the next checkpoint after it
};

// The keywords of a "go" line that hold the best move back until "stop" or "ponderhit".
struct GoFlags {
    int infinite;
    int ponder;
};

// Resets the search records (search_reset) and fills the limits of the whole "go " line (it
// may be modified) from the clock of the side to move of the current position, without
// starting a search. Returns the hold-back keywords found.
GoFlags parse_go_limits(char *line);
