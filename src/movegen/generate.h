#pragma once
// Pseudo-legal move generation for the side to move, in a fixed order that breaks every tie
// of the move ordering: piece moves (piece-list order, king first; per piece its step table
// in order, sliders nearest square first), then pawn moves (pawn-list order), then en-passant
// captures, then castling (short before long). movegen_all, movegen_tactical and movegen_legal
// clear the list first; movegen_castles and movegen_pawn_move append to it. Every move they
// add gets the value 0, as movelist_push gives it.

#include "core/board.h"
#include "core/move.h"

// Every pseudo-legal move of a side that is not in check.
void movegen_all(const Board *board, MoveList *list);
// Captures, every promotion (under-promotions and non-capturing ones included) and
// en-passant captures.
void movegen_tactical(const Board *board, MoveList *list);
// Every legal move, in check or not: the moves of movegen_all (castling only when not in
// check), each played and kept when the mover's king is safe afterwards. The Board is
// returned unchanged.
void movegen_legal(Board *board, MoveList *list);

// Appends the castling moves whose flag is set, whose squares between king and rook are empty
// and whose passed square is not attacked, short before long. On the standard squares the
// king's own safety, on its square and its destination, is the caller's concern; for rights off
// them (Chess960) every square the king passes or lands on is tested, with the rook lifted.
void movegen_castles(const Board *board, MoveList *list);
// A pawn move from-to: the four promotions when to lies on the last rank, else the plain move.
void movegen_pawn_move(MoveList *list, Square from, Square to);
