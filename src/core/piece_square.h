#pragma once
// Storage of the piece-square table: an opening and an endgame value per (piece index, square
// index). The Board's running sums read it (rebuild and the cell operations); the evaluation
// builds it once from its settings (pst_build) and installs it here, so that the position
// layers need nothing of the evaluation.
// White entries are bonuses; a black entry on s is the negated white entry on s XOR 56, so
// the sum over all pieces reads as white minus black.

#include <stdint.h>

constexpr int PhaseOpening = 0;
constexpr int PhaseEndgame = 1;

// [piece index][square index][phase]; all zero until pst_install.
extern const int16_t (&PIECE_SQUARE)[12][64][2];

// Replaces every entry by the one of table.
void pst_install(const int16_t (&table)[12][64][2]);

static inline int pst_opening(int piece_index, int square_index) {
    return PIECE_SQUARE[piece_index][square_index][PhaseOpening];
}
static inline int pst_endgame(int piece_index, int square_index) {
    return PIECE_SQUARE[piece_index][square_index][PhaseEndgame];
}
