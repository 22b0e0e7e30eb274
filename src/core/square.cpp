#include "core/square.h"

static int piece_index_entries[256];
const int (&PieceIndexOf)[256] = piece_index_entries;
static int square_index_entries[192];
const int (&IndexOfSquare)[192] = square_index_entries;
static int last_rank_entries[192];
const int (&LastRankSquare)[192] = last_rank_entries;

void piece_tables_init() {
    for (int p = 0; p < 256; p++) piece_index_entries[p] = -1;
    for (int i = 0; i < 12; i++) piece_index_entries[PieceCodes[i]] = i;
}

void sq_tables_init() {
    for (int sq = 0; sq < BoardSquares; sq++) square_index_entries[sq] = -1;
    for (int i = 0; i < 64; i++) square_index_entries[SquareOfIndex[i]] = i;
    for (int sq = 0; sq < BoardSquares; sq++) {
        int rank = sq_rank(sq);
        last_rank_entries[sq] = square_index_entries[sq] != -1 && (rank == 0 || rank == 7);
    }
}

Piece piece_from_letter(int ch) {
    for (int i = 0; i < 12; i++)
        if (PieceLetters[i] == ch) return PieceCodes[i];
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
    if (text[0] < 'a' || text[0] > 'h') return SquareNone;
    if (text[1] < '1' || text[1] > '8') return SquareNone;
    if (text[2] != '\0') return SquareNone;
    return sq_from_coords(sq_file_from_letter(text[0]), sq_rank_from_digit(text[1]));
}
