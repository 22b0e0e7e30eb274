#pragma once
// Piece-square tables: built once from per-file and per-rank profiles scaled by the
// evaluation settings, and installed in the storage that the Board's sums read.

#include "core/piece_square.h"

// Reads the sixteen piece-square settings and installs the table they give. Runs once, at the
// engine's one-time initialisation; later changes of the settings do not reach the tables.
void pst_build();
