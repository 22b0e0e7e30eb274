#pragma once
// The protocol's side of the endgame tables: the four Syzygy option rows, listed only by a
// build with a table prober, and the loading of the tables when SyzygyPath is set, reported
// in "info string" lines.
#include "protocol/engine.h"

// Loads the tables of the folders in path (the SyzygyPath value: "<empty>" or an empty text
// for none) in place of those loaded before, and reports each folder that does not exist and
// the largest table found. A build without a prober does nothing. Only while idle.
void endgame_tables_load(Engine *e, const char *path);
