#pragma once
// Leaf counts of the legal move tree, over the engine's own generators, legality test and
// make/unmake: the reference check of all of them together.

#include <stdint.h>

#include "core/board.h"

// Number of legal move sequences of depth plies from the position (1 for depth 0). The Board
// is returned unchanged. Nodes one ply above the leaves count their legal moves unplayed.
uint64_t movegen_perft(Board *board, int depth);
