#pragma once
// Move ordering: one 16-bit score per generated move (hash move, captures by rank, killers,
// history), the two tables that learn during a search, and the material tests on captures.
// There is no staged picker: a node scores its whole list once.
#include <cstdint>

#include "core/board.h"
#include "core/move.h"

constexpr int KILLER_PLIES = 64;
constexpr int HISTORY_SIZE = 768;  // piece index x 64 + target square index
constexpr int HISTORY_LIMIT = 16383;

// What the ordering learns during a search; one per search thread.
struct OrderTables {
    Move killers[KILLER_PLIES][2];   // slot 0 is the most recent killer of the ply
    uint16_t history[HISTORY_SIZE];  // every counter stays at most HISTORY_LIMIT after an update
};

// Material of each piece index for the exchange tests (king EXCHANGE_KING).
constexpr int EXCHANGE_PAWN = 100;
constexpr int EXCHANGE_QUEEN = 900;
constexpr int EXCHANGE_KING = 10000;
inline constexpr int EXCHANGE_VALUES[12] = {
    EXCHANGE_PAWN,  EXCHANGE_PAWN,  300,           300,          300, 300, 500, 500,
    EXCHANGE_QUEEN, EXCHANGE_QUEEN, EXCHANGE_KING, EXCHANGE_KING};

// The ordering scores, highest first: the table's move, captures and promotions by their
// capture rank (-4..29), the two killers, then quiet moves by history, shifted below the
// killers (ORDER_HISTORY_BASE + a counter of at most HISTORY_LIMIT).
constexpr int ORDER_HASH_MOVE = 32766;
constexpr int ORDER_KILLER_0 = -16000;
constexpr int ORDER_KILLER_1 = -16001;
constexpr int ORDER_HISTORY_BASE = -32766;
static_assert(ORDER_HISTORY_BASE + HISTORY_LIMIT < ORDER_KILLER_1);

void order_reset(OrderTables *order);
// After a node found its best move (already taken back); depth is the node's remaining
// depth, ply its height. Tactical moves teach nothing.
void order_reward(OrderTables *order, const Board *board, Move move, int depth, int ply);
int order_score_move(const OrderTables *order, const Board *board, Move move, int ply, Move hash_move);
// Leaves lists of fewer than two moves untouched.
void order_score_list(const OrderTables *order, const Board *board, MoveList *list, int ply, Move hash_move);
// The same scores for a list of tactical moves alone (what the capture generator lists)
// and no table move: each move's capture rank.
void order_score_tactical(const Board *board, MoveList *list);
// -4..29 for a tactical move: victim kind x 6 - mover kind + 5; en passant 5; a
// non-capturing promotion promotion kind - 5.
int order_capture_rank(const Board *board, Move move);
// The capture cannot lose material at once: en passant, or a victim worth at least the mover.
int order_capture_wins(const Board *board, Move move);
// Static exchange evaluation on the target square, in centipawns for the mover, with
// x-rays, the king rule and pawns promoting on recapture. Never plays a move.
int exchange_eval(const Board *board, Move move);
