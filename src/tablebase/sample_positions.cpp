/*
 * Finds a position for a table by trial, starting from its file name. The name seeds a xorshift
 * generator, which scatters the men over the board as a FEN text; the FEN check and an attack test
 * then accept or reject the result. One generator state runs through all attempts, so a rejected
 * placement is followed by a fresh draw.
 */
#include "tablebase/sample_positions.h"

#include <cstdint>
#include <cstdio>

#include "core/attack.h"
#include "core/board.h"
#include "tablebase/probes.h"

// Bounds the trials, so that a name without an acceptable placement ends in 0.
constexpr int SAMPLE_TRIES = 4096;

// A small generator of square choices, seeded from the name so that a table's sample is the
// same in every load.
static uint32_t next_random(uint32_t *state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return *state;
}

int tablebase_men_placement(const char *name, int (*pick_square)(void *context), void *context, char *fen, int size) {
    char cells[64];
    for (char &cell : cells) cell = 0;
    int men = 0, black = 0;
    for (const char *c = name; *c != '\0' && *c != '.'; c++) {
        if (*c == 'v') {
            black = 1;
            continue;
        }
        if (*c != 'K' && *c != 'Q' && *c != 'R' && *c != 'B' && *c != 'N' && *c != 'P') return 0;
        if (++men > 7) return 0;
        int sq;
        // Ends only once pick_square gives a free square, and for a pawn one off the first and
        // last ranks, so a callback must not repeat one value forever.
        do {
            sq = pick_square(context) & 63;
        } while (cells[sq] != 0 || (*c == 'P' && (sq < 8 || sq >= 56)));
        cells[sq] = black ? (char)(*c - 'A' + 'a') : *c;
    }
    if (!black) return 0;
    int used = 0;
    // FEN lists the eighth rank first; a first rank with only White's king on square 4 comes out
    // as 4K3.
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const char cell = cells[rank * 8 + file];
            if (cell == 0) {
                empty++;
                continue;
            }
            if (empty > 0) fen[used++] = (char)('0' + empty);
            empty = 0;
            fen[used++] = cell;
        }
        if (empty > 0) fen[used++] = (char)('0' + empty);
        if (rank > 0) fen[used++] = '/';
    }
    if (used >= size) return 0;
    fen[used] = '\0';
    return used;
}

static int pick_sample_square(void *context) { return (int)(next_random((uint32_t *)context) % 64); }

// The FEN text of a placement of name's men on squares chosen by state, White to move.
static int sample_placement(const char *name, uint32_t *state, char *fen, int size) {
    const int used = tablebase_men_placement(name, pick_sample_square, state, fen, size);
    if (used == 0 || used + 12 >= size) return 0;
    // The clock must be 0: Fathom's win/draw/loss probe fails on any other, and the table would
    // stay unread.
    snprintf(fen + used, (size_t)(size - used), " w - - 0 1");
    return 1;
}

// White to move attacks none of Black's men: no capture, and Black is not in check.
static int white_captures_nothing(const Board *board) {
    for (int i = 0; i < board->piece_list_len[Black]; i++)
        if (attack_square_hit(board, board->piece_list[Black][i], White)) return 0;
    for (int i = 0; i < board->pawn_list_len[Black]; i++)
        if (attack_square_hit(board, board->pawn_list[Black][i], White)) return 0;
    return 1;
}

int tablebase_sample_position(const char *name, TablebasePosition *pos) {
    uint32_t state = 0x9E3779B9u;
    for (const char *c = name; *c != '\0'; c++) state = (state ^ (unsigned char)*c) * 0x01000193u;
    // Xorshift never leaves 0: each draw would be square 0, and the second man would wait forever
    // for a free one.
    if (state == 0) state = 1;
    char fen[FEN_TEXT_CAPACITY];
    for (int attempt = 0; attempt < SAMPLE_TRIES; attempt++) {
        // A name refused once is refused at every attempt, so this gives up at once; pos is
        // written only on success.
        if (!sample_placement(name, &state, fen, (int)sizeof fen)) return 0;
        Board board;
        if (!board_from_fen_checked(&board, fen, nullptr) || !white_captures_nothing(&board)) continue;
        tablebase_position(&board, pos);
        return 1;
    }
    return 0;
}
