/*
 * Fills the piece and square lookup tables, turns letters into pieces and converts squares to and
 * from text. Both init functions must run before lookups, since unfilled entries read 0, a valid
 * index.
 */
#include "core/square.h"

static int piece_index_entries[256];
const int (&PIECE_INDEX_OF)[256] = piece_index_entries;
static int square_index_entries[192];
const int (&INDEX_OF_SQUARE)[192] = square_index_entries;
static int last_rank_entries[192];
const int (&LAST_RANK_SQUARE)[192] = last_rank_entries;

void piece_tables_init() {
    for (int p = 0; p < 256; p++) piece_index_entries[p] = -1;
    for (int i = 0; i < 12; i++) piece_index_entries[PIECE_CODES[i]] = i;
}

void sq_tables_init() {
    for (int sq = 0; sq < BOARD_SQUARES; sq++) square_index_entries[sq] = -1;
    for (int i = 0; i < 64; i++) square_index_entries[SQUARE_OF_INDEX[i]] = i;
    // Needs the indexes filled above: border square 35 also has rank 0, and only its -1 keeps it
    // out.
    for (int sq = 0; sq < BOARD_SQUARES; sq++) {
        int rank = sq_rank(sq);
        last_rank_entries[sq] = square_index_entries[sq] != -1 && (rank == 0 || rank == 7);
    }
}

Piece piece_from_letter(int ch) {
    for (int i = 0; i < 12; i++)
        if (PIECE_LETTERS[i] == ch) return PIECE_CODES[i];
    return Empty;
}

int sq_write_text(Square sq, char *buf, int size) {
    if (size < 3) return 0;
    buf[0] = (char)sq_file_letter(sq_file(sq));
    buf[1] = (char)sq_rank_digit(sq_rank(sq));
    buf[2] = '\0';
    return 1;
}

Square sq_read_text(const char *text) {
    // Testing in order stops at the terminator, so a short text is never read past its end; "e4"
    // gives 36 + 48 + 4 = 88.
    if (text[0] < 'a' || text[0] > 'h') return SquareNone;
    if (text[1] < '1' || text[1] > '8') return SquareNone;
    if (text[2] != '\0') return SquareNone;
    return sq_from_coords(sq_file_from_letter(text[0]), sq_rank_from_digit(text[1]));
}
