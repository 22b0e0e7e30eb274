#pragma once
// The win/draw/loss model: the chances, per mille, that a position with a given score ends in
// a win, a draw or a loss for the side to move, read from the score and the material on the
// board. The report lines show it next to the score.

#include "core/board.h"

struct WinDrawLoss {
    int win, draw, loss;  // per mille, summing to 1000
};

// Material of both sides, counting a pawn 1, a knight or bishop 3, a rook 5 and a queen 9
// (78 in the starting position).
int wdl_material(const Board *board);

// The chances for the side to move of a position scored score (centipawns, or a mate score)
// with the given material count. A mate score gives 1000/0/0 when mating, 0/0/1000 when being
// mated. The win share rises with the score and the loss share falls; scores s and -s swap
// the win and the loss.
WinDrawLoss wdl_from_score(int score, int material);
