#pragma once
// Material table: everything the evaluation needs to know from the twelve piece counts alone
// (balance in the opening and the endgame, the game phase that blends them, and the flags for
// drawn or unwinnable material), cached by material key. Values are centipawns, White minus
// Black.

#include <stdint.h>

#include "core/option_rows.h"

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

// Piece values and weights, part of the evaluation's parameters. Index 0 opening, 1 endgame.
// 64 bits, so that every product with them is: a weight may be set far beyond its declared
// range (see weight_read).
struct MaterialSettings {
    int64_t pawn[2], knight[2], bishop[2], rook[2], queen[2];
    int64_t bishop_pair[2];
    int pawn_correction;
    int trade_bonus;
    int64_t trade_pawn, trade_knight, trade_bishop, trade_rook, trade_queen;  // hundredths
    int drawish_material;
};

// The material settings the options give.
void material_settings_read(MaterialSettings *settings, const OptionValues *values);
// Allocates a table of empty slots.
MaterialTable *material_table_create();
// Empties every slot: an entry depends only on the counts and on the settings it was
// computed with, so a table is emptied when its owner's settings change.
void material_table_clear(MaterialTable *table);
// Fills *entry from the slot of the Board's material key, computing and storing it with
// settings on a miss.
void material_probe(const MaterialSettings *settings, MaterialTable *table, const Board *board, MaterialEntry *entry);
// Computes the entry from the Board's piece counts alone.
void material_compute(const MaterialSettings *settings, const Board *board, MaterialEntry *entry);
