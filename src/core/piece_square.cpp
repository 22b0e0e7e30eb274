/*
 * Keeps the writable array private; the const reference shows readers each install immediately.
 */
#include "core/piece_square.h"

#include <string.h>

static int16_t piece_square_entries[12][64][2];

const int16_t (&PIECE_SQUARE)[12][64][2] = piece_square_entries;

void pst_install(const int16_t (&table)[12][64][2]) {
    memcpy(piece_square_entries, table, sizeof piece_square_entries);
}
