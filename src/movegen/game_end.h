#pragma once
// The positions that end a line of play: checkmate, and the draws the engine scores without
// searching further (the fifty-move rule, insufficient material, repetition). They sit above
// the Board because the checkmate test asks the evasion generator whether any answer exists.

#include "core/board.h"

// The quiet plies (no capture, no pawn move) after which the fifty-move rule makes a draw.
constexpr int FIFTY_MOVE_PLIES = 100;

// In check, and no legal evasion.
int board_is_checkmate(const Board *board);
// Fifty-move rule (a mate given on the hundredth quiet ply stands), insufficient material, or
// a repetition of the key with the same side to move within the quiet plies.
int board_is_draw(const Board *board);
