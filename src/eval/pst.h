#pragma once
// Piece-square tables: built from per-file and per-rank profiles scaled by the evaluation
// settings, and installed in the storage that the Board's sums read.

#include "core/option_table.h"
#include "core/piece_square.h"

// Reads the sixteen piece-square settings and installs the table they give. Runs at the
// engine's one-time initialisation and again whenever the evaluation's tables are rebuilt
// after a change of the options ("isready" or "ucinewgame" while idle); a setting changed in
// between reaches the tables only at that rebuild.
void pst_build(const OptionValues *values);
