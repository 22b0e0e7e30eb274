#pragma once
// The legal moves of a position counted without listing them, on square sets: the last ply of
// perft, where only the number of moves is wanted.

#include "core/attack.h"
#include "core/board.h"
#include "core/move.h"
#include "core/square_sets.h"

// The squares of each colour's pawns, by square index (bit i for square index i); the Board
// keeps those of all its men. A walk through the tree (perft) keeps them from move to move for
// the count below instead of building them from the lists at every node.
struct PawnSets {
    SquareSet pawns[2];
};
void pawn_sets_build(const Board *board, PawnSets *sets);
// The sets after move, given those before it and the Board after it was played.
void pawn_sets_after_move(const Board *board, const PawnSets *before, Move move, PawnSets *after);

// The number of legal moves of the side to move, which is not in check: the size of the
// list movegen_all and movelist_keep_legal would leave, counted without listing the moves.
int movegen_count_legal(const Board *board, const CheckInfo *info);
// The number movegen_count_legal gives, for the Board's pawn sets, without a CheckInfo:
// checks and pins are found from the enemy men on the king's lines and knight steps. -1 when
// the side to move is in check.
int movegen_count_legal_unless_checked(const Board *board, const PawnSets *sets);
// The same count by the processor's population-count instruction: only where
// processor_counts_bits() (platform/processor.h) says the processor has it.
int movegen_count_legal_unless_checked_counting(const Board *board, const PawnSets *sets);
