#pragma once
// Runs the engine's search from the developer tool, without the command loop: no "info"
// lines, no input polling, the result left in best_result and search_progress.
#include <cstdint>

#include "core/board.h"

// Empties the transposition table, killers and history, as "ucinewgame" and a new search do.
void tool_search_fresh_state();

// Searches board to a fixed depth (depth > 0) or for a fixed time in milliseconds
// (milliseconds >= 0, depth 0), as "go depth" and "go movetime" do.
void tool_search(const Board *board, int depth, int milliseconds);
