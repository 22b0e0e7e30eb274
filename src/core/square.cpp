#include "core/square.h"

int PieceIndexOf[256];
int IndexOfSquare[192];
int LastRankSquare[192];

void piece_tables_init() {
    for (int p = 0; p < 256; p++) PieceIndexOf[p] = -1;
    for (int i = 0; i < 12; i++) PieceIndexOf[PieceCodes[i]] = i;
}

void sq_tables_init() {
    for (int sq = 0; sq < BoardSquares; sq++) IndexOfSquare[sq] = -1;
    for (int i = 0; i < 64; i++) IndexOfSquare[SquareOfIndex[i]] = i;
    for (int sq = 0; sq < BoardSquares; sq++) {
        int rank = sq_rank(sq);
        LastRankSquare[sq] = IndexOfSquare[sq] != -1 && (rank == 0 || rank == 7);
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
