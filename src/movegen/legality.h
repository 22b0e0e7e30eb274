#pragma once
// Legality of pseudo-legal moves of a side that is NOT in check (a side in check gets legal
// moves from the evasion generator), decided without playing the move.

#include "core/attack.h"
#include "core/board.h"
#include "core/move.h"

// The moves the quick test below cannot settle: king moves, en passant, and moves of a piece
// on a line from the king to an enemy slider.
int move_is_legal_slow(const Board *board, Move move, const CheckInfo *info);

// 1 when the move leaves the mover's king unattacked. info is the position's CheckInfo.
// Inline because the searches and perft ask it for nearly every move: a piece that stands on
// no recorded line from the king shields it from nothing and may move freely.
static inline int move_is_legal_pinned(const Board *board, Move move, const CheckInfo *info) {
    int from = move_origin(move);
    if (piece_is_king(board->cells[from]) || move_is_en_passant(move)) return move_is_legal_slow(board, move, info);
    if (info->line_count == 0) return 1;
    int line = attack_slider_step(from - info->king_square);
    if (line == 0) return 1;
    return move_is_legal_slow(board, move, info);
}
// Keeps the legal moves with their values, in their order; sets the count to their number.
void movelist_keep_legal(const Board *board, MoveList *list, const CheckInfo *info);

// 1 when the en-passant capture from-to (the taken pawn on to XOR 16) leaves the king on
// king_sq open to an enemy slider. Only the lines through the two lifted pawns are looked at,
// so the answer is complete when no other piece attacks the king.
int move_en_passant_exposes(const Board *board, int king_sq, int from, int to);
