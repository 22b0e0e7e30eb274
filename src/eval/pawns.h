#pragma once
#include "core/option_table.h"
// Pawn-structure table: doubled, isolated, backward, passed and candidate passed pawns, scored
// from the pawns' squares alone and cached by pawn key. Scores are centipawns, White minus
// Black; ranks are relative to the pawn's own side (1 = its starting rank, 6 = the rank before
// promotion).

#include <stdint.h>

struct Board;
struct PawnTable;  // PAWN_TABLE_SLOTS cached entries, one table per search thread

constexpr int PAWN_TABLE_SLOTS = 16384;  // slot = pawn key & 16383

struct PawnEntry {
    int16_t opening;
    int16_t endgame;
    uint8_t lowest_rank[2];  // by colour: relative rank of the least advanced pawn, 7 if none
};

// Bonuses by relative rank 0..7, filled by pawn_setup alone (read-only views).
extern const int (&CANDIDATE_OPENING)[8];
extern const int (&CANDIDATE_ENDGAME)[8];  // also the opening bonus of a passed pawn
extern const int (&PASSED_ENDGAME)[8];

// Entries 0 and 7 are 0; entry i + 1 = ((25 a + (b - a) i^2) x 2 + 25) / 50 for i = 0..5:
// a curve from a on the starting rank to b on the rank before promotion.
void pawn_rank_table_fill(int *table, int a, int b);
// Reads "Doubled Pawn" and "Doubled Pawn (Endgame)" and fills the rank tables; runs at the
// engine's one-time initialisation and again when the weights change.
void pawn_setup(const OptionValues *values);
// Allocates a table of empty slots; tables live as long as the process.
PawnTable *pawn_table_create();
// Empties every slot: after a change of the weights, or when the tables are cleared.
void pawn_table_clear(PawnTable *table);
// Starts loading the slot of the Board's pawn key, for a pawn_probe a little later.
void pawn_prefetch(const PawnTable *table, const Board *board);
// Fills *entry from the slot of the Board's pawn key, computing and storing it on a miss.
void pawn_probe(PawnTable *table, const Board *board, PawnEntry *entry);
// Classifies every pawn of the Board; reads only the pawn lists and the squares.
void pawn_compute(const Board *board, PawnEntry *entry);
