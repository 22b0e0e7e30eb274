#pragma once
// Quiet checking moves and the gives-check test, both decided on the position before the move
// (only castling and the special move kinds are played and taken back). The moves listed are
// pseudo-legal; the caller tests legality.

#include "core/board.h"
#include "core/move.h"

// The quiet moves (no capture, promotion or en passant) of a side not in check that give
// check, directly or by uncovering a slider: pieces in list order, pawn pushes that check
// directly (a-side first), pawn pushes that uncover a check (pawn-list order), then castling
// short before long. The Board is returned unchanged.
void movegen_checks(Board *board, MoveList *list);
// The non-castling part of movegen_checks, appended to the list.
void movegen_checks_pieces(const Board *board, MoveList *list);
// Appends move when it checks the opponent once played (played and taken back).
void movegen_add_if_check(Board *board, MoveList *list, Move move);
// 1 when the pseudo-legal move gives check. The Board is returned unchanged.
int move_gives_check(Board *board, Move move);
