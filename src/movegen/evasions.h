#pragma once
// Legal answers to a check, without a further legality test: king moves, captures of a
// single checker, interpositions on a sliding check line. Order: king moves (KING_STEPS
// order), pawn captures of the checker, en-passant captures of it, piece captures of it, then
// square by square from the king outwards a pawn block and then the piece blocks.

#include "core/attack.h"
#include "core/board.h"
#include "core/move.h"

// Builds the evasions into list (test_only 0, returns 0), or stops at the first legal
// evasion and returns 1 (test_only 1; 0 when there is none). info is the position's
// CheckInfo (attack_gather) with at least one checker.
int evasion_scan(const Board *board, MoveList *list, const CheckInfo *info, int test_only);
void movegen_evasions(const Board *board, MoveList *list, const CheckInfo *info);
// 1 when the side in check has a legal evasion.
int movegen_has_evasion(const Board *board, const CheckInfo *info);
