#pragma once
// Piece-square tables: an opening and an endgame value per (piece index, square index),
// built once from per-file and per-rank profiles scaled by the evaluation settings.
// White entries are bonuses; a black entry on s is the negated white entry on s XOR 56, so
// the sum over all pieces reads as white minus black.

#include <stdint.h>

constexpr int PhaseOpening = 0;
constexpr int PhaseEndgame = 1;

extern int16_t PieceSquare[12][64][2];  // [piece index][square index][phase]

// Reads the sixteen piece-square settings and fills PieceSquare. Runs once, at the engine's
// one-time initialisation; later changes of the settings do not reach the tables.
void pst_build();

static inline int pst_opening(int piece_index, int square_index) {
    return PieceSquare[piece_index][square_index][PhaseOpening];
}
static inline int pst_endgame(int piece_index, int square_index) {
    return PieceSquare[piece_index][square_index][PhaseEndgame];
}
