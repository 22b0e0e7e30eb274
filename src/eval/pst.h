#pragma once
// Piece-square tables: built from per-file and per-rank profiles scaled by the evaluation
// settings; the evaluation's parameters hold the one an engine's Boards keep their sums with.

#include "core/option_rows.h"
#include "core/piece_square.h"

// Fills table from the sixteen piece-square settings.
void pst_build(PieceSquareTable *table, const OptionValues *values);
