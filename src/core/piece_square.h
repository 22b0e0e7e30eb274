#pragma once
// The piece-square table a Board keeps its running sums with: an opening and an endgame value
// per (piece index, square index). The evaluation builds one from its settings (pst_build, in
// its parameters record); a Board is handed one with board_use_piece_squares, so that the
// position layers need nothing of the evaluation.
// White entries are bonuses; a black entry on s is the negated white entry on s XOR 56, so
// the sum over all pieces reads as white minus black.

#include <stdint.h>

#include "core/square.h"

constexpr int PhaseOpening = 0;
constexpr int PhaseEndgame = 1;

struct PieceSquareTable {
    int16_t entries[PIECE_INDEX_COUNT][64][2];  // [piece index][square index][phase]
};

// The table of a Board that was handed none (board_reset sets it): every entry 0, so both sums
// stay 0. A constant, shared by every Board of the process.
extern constinit const PieceSquareTable PIECE_SQUARE_NONE;

static inline int pst_opening(const PieceSquareTable *table, int piece_index, int square_index) {
    return table->entries[piece_index][square_index][PhaseOpening];
}
static inline int pst_endgame(const PieceSquareTable *table, int piece_index, int square_index) {
    return table->entries[piece_index][square_index][PhaseEndgame];
}
