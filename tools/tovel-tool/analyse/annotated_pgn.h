#pragma once
// The annotated PGN of an analysed game: its tags with each side's accuracy, its moves, each
// with its evaluation as "[%eval 0.35]" or "[%eval #-3]" (White's point of view, the comment
// command that lichess, ChessBase and python-chess read), the NAGs $6, $2 and $4 for an
// inaccuracy, a mistake and a blunder, the better line as a variation, and the game's own
// comments, NAGs and variations.
#include <cstdio>

#include "analysis.h"
#include "game/pgn.h"

void annotated_pgn_write(FILE *out, const PgnGame *game, const GameAnalysis *analysis);

// The NAG of a class: 6, 2, 4 for an inaccuracy, a mistake, a blunder; 0 for the others.
int annotated_pgn_nag(MoveClass kind);
