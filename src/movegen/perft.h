#pragma once
// Leaf counts of the legal move tree, over the engine's own generators, legality test and
// make/unmake: the reference check of all of them together.

#include <stdint.h>

#include "core/board.h"

// Number of legal move sequences of depth plies from the position (1 for depth 0). The Board
// is returned unchanged. Nodes one ply above the leaves count their legal moves unplayed.
uint64_t movegen_perft(Board *board, int depth);

// A way to cut a long count short: should_stop is asked every few thousand nodes above the
// last ply (never at the leaves), and once it answers 1 the count unwinds, the Board restored.
struct PerftCut {
    int (*should_stop)(void *owner);
    void *owner;
    int countdown;  // nodes left until the next question; set to 0 before the count
    int stopped;    // set once should_stop said so; the count returned is then partial
};

// movegen_perft, cut short when cut says so (cut->stopped then tells).
uint64_t movegen_perft_cut(Board *board, int depth, PerftCut *cut);
