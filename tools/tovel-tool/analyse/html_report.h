#pragma once
// The HTML report of analysed games: one self-contained file (no script, no font, no image
// from elsewhere) with, for each game, its tags, each side's accuracy, an evaluation graph
// (inline SVG of White's expected score over the moves, the inaccuracies, mistakes and
// blunders marked), a table of those moves, a board diagram (inline SVG, an arrow for the
// move played and one for the better move) at each mistake and blunder, and the moves with
// their evaluations. The layout reads on a phone as on a desktop.
#include <cstdio>

#include "analysis.h"
#include "game/pgn.h"

// The page's head; its title names the games' file (without its folders).
void html_report_begin(FILE *out, const char *path);
void html_report_game(FILE *out, const PgnGame *game, const GameAnalysis *analysis);
void html_report_end(FILE *out);
