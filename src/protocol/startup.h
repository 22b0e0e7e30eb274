#pragma once
// Process start-up and the initialisation of the tables that depend on options. Shared by the
// engine's main(), the developer tool and the test suite, so that all three build their tables
// in the same order.
#include <cstdint>

#include "protocol/engine.h"

// A new Engine: option defaults, the empty transposition-table record, the search context,
// cleared protocol flags, the start position. The first call in the process also checks the
// key numbers and builds the castling keys (the other tables of the chess model are built by
// the compiler).
void startup_engine(Engine *e);

// The one-time initialisation run by the first honoured "isready", "position" or "go":
// transposition table sized from "Hash" (halved while the memory cannot be had, down to 1 MB),
// the Engine's evaluation parameters (weights, piece-square table, mobility units) from its
// options, and the main thread's evaluation caches. Does nothing after its first call.
void startup_lazy_init(Engine *e);

// Once the tables exist ("ucinewgame", or "isready" while idle): a "Hash" asking for another
// size gets a new, empty table; any other option changed since the last build rebuilds the
// evaluation parameters from the weights and empties the evaluation caches of every thread.
// Nothing is rebuilt when nothing changed. Never called during a search.
void startup_apply_option_changes(Engine *e);

// "Clear Hash": empties the transposition table and the pawn and material tables (once they
// exist).
void startup_clear_tables(Engine *e);

// The end of an Engine that is not the process's own (a test's, an analysis job's): its helper
// threads stopped and joined, its memory given back. The record may be started again.
void startup_release_engine(Engine *e);

// Entries of the transposition table for "Hash" megabytes (clamped to 1..1024): the largest
// power of two not above that size, in 16-byte entries.
uint32_t startup_hash_entry_count(int megabytes);
