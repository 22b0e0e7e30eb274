#pragma once
// Pawn-structure table: doubled, isolated, backward, passed and candidate passed pawns, scored
// from the pawns' squares alone and cached by pawn key. Scores are centipawns, White minus
// Black; ranks are relative to the pawn's own side (1 = its starting rank, 6 = the rank before
// promotion).

#include <stdint.h>

#include <array>

#include "core/option_rows.h"

struct Board;
struct PawnTable;  // PAWN_TABLE_SLOTS cached entries, one table per search thread

constexpr int PAWN_TABLE_SLOTS = 16384;  // slot = pawn key & 16383

struct PawnEntry {
    int16_t opening;
    int16_t endgame;
    uint8_t lowest_rank[2];  // by colour: relative rank of the least advanced pawn, 7 if none
};

// Entries 0 and 7 are 0; entry i + 1 = ((25 a + (b - a) i^2) x 2 + 25) / 50 for i = 0..5:
// a curve from a on the starting rank to b on the rank before promotion.
using PawnRankBonus = std::array<int, 8>;
constexpr PawnRankBonus pawn_rank_curve(int a, int b) {
    PawnRankBonus bonus{};
    for (int i = 0; i < 6; i++) bonus[i + 1] = ((25 * a + (b - a) * i * i) * 2 + 25) / 50;
    return bonus;
}

// Bonuses by relative rank 0..7.
constexpr PawnRankBonus CANDIDATE_OPENING = pawn_rank_curve(5, 25);   // 0, 5, 6, 8, 12, 18, 25, 0
constexpr PawnRankBonus CANDIDATE_ENDGAME = pawn_rank_curve(10, 50);  // also a passed pawn's opening bonus
// The passed-pawn endgame bonus is exactly twice the candidate endgame bonus:
// 0, 20, 24, 32, 48, 72, 100, 0. Filling it from the curve (20, 100) would round the middle
// ranks differently (23, 33, 49, 71); the bonuses are the doubled values.
constexpr PawnRankBonus PASSED_ENDGAME = [] {
    PawnRankBonus bonus{};
    for (int i = 0; i < 8; i++) bonus[i] = 2 * CANDIDATE_ENDGAME[i];
    return bonus;
}();

// The pawn weights the options set, part of the evaluation's parameters.
struct PawnSettings {
    int doubled_opening, doubled_endgame;  // "Doubled Pawn" and "Doubled Pawn (Endgame)"
};

void pawn_settings_read(PawnSettings *settings, const OptionValues *values);
// Allocates a table of empty slots.
PawnTable *pawn_table_create();
// Empties every slot: after a change of the weights, or when the tables are cleared.
void pawn_table_clear(PawnTable *table);
// Starts loading the slot of the Board's pawn key, for a pawn_probe a little later.
void pawn_prefetch(const PawnTable *table, const Board *board);
// Fills *entry from the slot of the Board's pawn key, computing and storing it with settings
// on a miss.
void pawn_probe(const PawnSettings *settings, PawnTable *table, const Board *board, PawnEntry *entry);
// Classifies every pawn of the Board; reads only the pawn lists and the squares.
void pawn_compute(const PawnSettings *settings, const Board *board, PawnEntry *entry);
