#pragma once
#include "core/option_table.h"
// Material table: everything the evaluation needs to know from the twelve piece counts alone
// (balance in the opening and the endgame, the game phase that blends them, and the flags for
// drawn or unwinnable material), cached by material key. Values are centipawns, White minus
// Black.

#include <stdint.h>

struct Board;
struct MaterialTable;  // MATERIAL_TABLE_SLOTS cached entries, one table per search thread

// Flags of MaterialEntry::flags.
constexpr int MAT_FLAG_DRAW = 2;              // the evaluation returns 0 at once
constexpr int MAT_FLAG_WHITE_CANNOT_WIN = 4;  // a positive final score becomes 0
constexpr int MAT_FLAG_BLACK_CANNOT_WIN = 8;  // a negative final score becomes 0
constexpr int MAT_FLAG_BISHOP_EACH = 16;      // one bishop each, no other piece (pawns any)

constexpr int MATERIAL_TABLE_SLOTS = 256;  // slot = material key & 255
constexpr int PHASE_MAX = 256;             // no knight, bishop, rook or queen left

struct MaterialEntry {
    uint8_t flags;
    int16_t phase;  // 0 (every piece on the board) .. PHASE_MAX
    int16_t opening;
    int16_t endgame;
};

// Reads the material settings; runs at the engine's one-time initialisation, before
// material_table_create, and again when the weights change (the slots are then cleared).
void material_setup(const OptionValues *values);
// Allocates a table of empty slots; tables live as long as the process.
MaterialTable *material_table_create();
// Empties every slot: an entry depends only on the counts and on the settings read last.
void material_table_clear(MaterialTable *table);
// Fills *entry from the slot of the Board's material key, computing and storing it on a miss.
void material_probe(MaterialTable *table, const Board *board, MaterialEntry *entry);
// Computes the entry from the Board's piece counts alone.
void material_compute(const Board *board, MaterialEntry *entry);
