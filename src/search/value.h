#pragma once
// The value scale: 32-bit centipawns from the side to move's point of view. Mate scores
// count plies from the root: checkmated at height h scores -SCORE_MATE + h; mating on the
// next ply from height h is worth SCORE_MATE - h - 1. The transposition table stores mate
// scores relative to the node instead (value_to_tt / value_from_tt).

#include "eval/evaluate.h"

constexpr int SCORE_MATE = 30000;
constexpr int SCORE_MATE_BOUND = EVAL_LIMIT;  // |v| above it: a mate score; no evaluation reaches it
constexpr int SCORE_NONE = -32767;            // no value yet; outside the real range

// The lowest value a node at height can have unless it is checkmated itself: the side to
// move mated two plies later.
static inline constexpr int value_mated_below(int height) { return height - (SCORE_MATE - 2); }

static inline constexpr int value_is_mate_score(int v) { return v < -SCORE_MATE_BOUND || v > SCORE_MATE_BOUND; }

static inline constexpr int value_to_tt(int v, int height) {
    return v < -SCORE_MATE_BOUND ? v - height : v > SCORE_MATE_BOUND ? v + height : v;
}
static inline constexpr int value_from_tt(int v, int height) {
    return v < -SCORE_MATE_BOUND ? v + height : v > SCORE_MATE_BOUND ? v - height : v;
}
// Moves to mate for the UCI "score mate" field (negative when being mated); 0 means the
// value is reported in centipawns, which covers 30000, -30000 and -29999 too.
static inline constexpr int value_mate_moves(int v) {
    return v < -SCORE_MATE_BOUND ? -((v + SCORE_MATE) / 2) : v > SCORE_MATE_BOUND ? (SCORE_MATE + 1 - v) / 2 : 0;
}

// Mate-distance bounds of a node at height whose value is at least lo: alpha rises to lo,
// and beta falls to the value of mating on the next ply. Returns 1 with *value set when the
// window closes and the node needs no search.
static inline int value_mate_distance_cut(int lo, int height, int *alpha, int *beta, int *value) {
    if (lo > *alpha) {
        *alpha = lo;
        if (lo >= *beta) {
            *value = lo;
            return 1;
        }
    }
    const int hi = (SCORE_MATE - 1) - height;
    if (hi < *beta) {
        *beta = hi;
        if (hi <= *alpha) {
            *value = hi;
            return 1;
        }
    }
    return 0;
}
