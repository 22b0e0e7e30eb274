#pragma once
// The interior nodes of the search: fail-soft principal-variation alpha-beta with
// mate-distance bounds, table cut-offs, an enhanced transposition cut-off, a verified null
// move, internal iterative deepening and the extensions of node_child_depth.
#include "core/board.h"
#include "core/move.h"
#include "search/pv.h"
#include "search/search_thread.h"

// Node kinds; a non-principal node passes the negation of its kind to every child.
constexpr int KIND_PRINCIPAL = 0;
constexpr int KIND_EXPECT_HIGH = 1;
constexpr int KIND_EXPECT_LOW = -1;

// node_probe_child's answer when the table gives no usable bound.
constexpr int PROBE_NO_BOUND = 32767;

// depth is the remaining depth (0 or less hands over to the quiescence search); height the
// distance from the root. On return pv holds the best line from this node.
int node_search(SearchThread *t, int alpha, int beta, int depth, int height, PvLine *pv, int kind);
// Remaining depth of the child reached by move, computed before the move is made; never
// more than depth.
int node_child_depth(SearchThread *t, int depth, Move move, int in_check, int single_reply);
// The side to move has a knight, bishop, rook or queen.
int node_side_has_pieces(const Board *board);
// Either colour has no queen, no rook and at most one minor piece: null-move cut-offs need
// verifying (zugzwang is likely).
int node_null_needs_verification(const Board *board);
