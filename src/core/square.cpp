/*
 * Converts between piece codes, letters, grid squares, square indexes and square names. The
 * compiler builds the tables once, and the header's inline functions read them through the
 * references defined here.
 */
#include "core/square.h"

namespace {

struct SquareTables {
    int piece_index[256];
    int square_index[192];
    int last_rank[192];
};

consteval SquareTables sq_tables_build() {
    SquareTables t{};
    // Zero will not do as the default, since 0 is the index of the black pawn and, below, of a1.
    for (int p = 0; p < 256; p++) t.piece_index[p] = -1;
    for (int i = 0; i < 12; i++) t.piece_index[PIECE_CODES[i]] = i;
    for (int sq = 0; sq < BOARD_SQUARES; sq++) t.square_index[sq] = -1;
    for (int i = 0; i < 64; i++) t.square_index[SQUARE_OF_INDEX[i]] = i;
    for (int sq = 0; sq < BOARD_SQUARES; sq++) {
        const int rank = sq_rank(sq);
        // The rank alone is not enough: border square 32 also computes to rank 0, so square_index
        // must be filled first.
        t.last_rank[sq] = t.square_index[sq] != -1 && (rank == 0 || rank == 7);
    }
    return t;
}

constexpr SquareTables SQUARE_TABLES = sq_tables_build();

}  // namespace

const int (&PIECE_INDEX_OF)[256] = SQUARE_TABLES.piece_index;
const int (&INDEX_OF_SQUARE)[192] = SQUARE_TABLES.square_index;
const int (&LAST_RANK_SQUARE)[192] = SQUARE_TABLES.last_rank;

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
    // Each test returns before the next character is read, so a shorter text is not read past its
    // NUL.
    if (text[0] < 'a' || text[0] > 'h') return SquareNone;
    if (text[1] < '1' || text[1] > '8') return SquareNone;
    if (text[2] != '\0') return SquareNone;
    return sq_from_coords(sq_file_from_letter(text[0]), sq_rank_from_digit(text[1]));
}
