#pragma once
// Process start-up and the one-time initialisation of the tables that depend on options.
// Shared by the engine's main(), the developer tool and the test suite, so that all three
// build their tables in the same order.
#include <cstdint>

// Everything main() does after the banner and before the command loop: option defaults,
// the fixed tables of the chess model, the key check and castling keys, the empty
// transposition-table record.
void uci_startup();

// The one-time initialisation run by the first honoured "isready", "position" or "go":
// transposition table sized from "Hash" (halved while the memory cannot be had, down to 1 MB),
// pawn table, material table, piece-square tables, evaluation weights. Does nothing after its
// first call.
void uci_lazy_init();

// Once the tables exist ("ucinewgame", or "isready" while idle): a "Hash" asking for another
// size gets a new, empty table; any other option changed since the last build rebuilds the
// evaluation's tables from the weights. Nothing is rebuilt when nothing changed. Never
// called during a search.
void uci_apply_option_changes();

// "Clear Hash": empties the transposition table and the pawn and material tables (once they
// exist).
void uci_clear_tables();

// 1 once uci_lazy_init has run.
int uci_initialised();

// Entries of the transposition table for "Hash" megabytes (clamped to 1..1024): the largest
// power of two not above that size, in 16-byte entries.
uint32_t uci_hash_entry_count(int megabytes);
