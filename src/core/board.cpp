#include "core/board.h"

#include <assert.h>
#include <string.h>

#include "core/attack.h"
#include "core/keys.h"
#include "core/piece_square.h"

void board_reset(Board *board) {
    for (int sq = 0; sq < BOARD_SQUARES; sq++) board->cells[sq] = OffBoard;
    for (int i = 0; i < 64; i++) board->cells[sq_from_index(i)] = Empty;
    board->side = NoColour;
    board->castle_rights = 0;
    for (int b = 0; b < 4; b++) board->castle_rook[b] = CASTLE_ROOK_STANDARD[b];
    board->chess960 = 0;
    board->ep_target = SquareNone;
    board->quiet_plies = 0;
    board->piece_squares = &PIECE_SQUARE_NONE;
}

// Appends the square to one of the board's lists; the caller keeps the count within the
// list's capacity (the FEN reader refuses positions that would not fit).
static void rebuild_append(Board *board, Square *list, int *len, int capacity, Square sq) {
    assert(*len < capacity - 1);
    (void)capacity;
    board->list_slot[sq] = *len;
    list[(*len)++] = sq;
    board->occupied |= sq_bit(sq);
    board->men[piece_colour(board->cells[sq])] |= sq_bit(sq);
    board->census[piece_index(board->cells[sq])]++;
}

// Masks and the general-rules flag from the rights held: a move from or to a right's rook
// square clears that right; one from its king's square clears both rights of that colour.
static void rebuild_castling(Board *board) {
    for (int sq = 0; sq < BOARD_SQUARES; sq++) board->castle_mask[sq] = 15;
    board->castle_general = 0;
    for (int b = 0; b < 4; b++) {
        if (!(board->castle_rights & (1 << b))) continue;
        const Colour colour = b < 2 ? White : Black;
        const Square king = board_king(board, colour);
        board->castle_mask[board->castle_rook[b]] &= ~(1 << b);
        board->castle_mask[king] &= colour == White ? ~(CastleWhiteKing | CastleWhiteQueen)
                                                    : ~(CastleBlackKing | CastleBlackQueen);
        if (king != (colour == White ? SquareE1 : SquareE8) || board->castle_rook[b] != CASTLE_ROOK_STANDARD[b])
            board->castle_general = 1;
    }
}

void board_rebuild(Board *board) {
    for (int sq = 0; sq < BOARD_SQUARES; sq++) board->list_slot[sq] = -1;
    for (int i = 0; i < PIECE_INDEX_COUNT; i++) board->census[i] = 0;
    board->occupied = 0;
    board->men[Black] = board->men[White] = 0;

    for (int c = Black; c <= White; c++) {
        int *pieces = board->piece_list[c], *pawns = board->pawn_list[c];
        int pieces_len = 0, pawns_len = 0;
        const int king = KingBit | colour_bit(c);
        // King first, then the other pieces, each in square-index order.
        for (int i = 0; i < 64; i++) {
            const int sq = sq_from_index(i);
            if (board->cells[sq] == king) rebuild_append(board, pieces, &pieces_len, PIECE_LIST_CAPACITY, sq);
        }
        for (int i = 0; i < 64; i++) {
            const int sq = sq_from_index(i), p = board->cells[sq];
            if (p != Empty && piece_has_colour(p, c) && p != king && !piece_is_pawn(p))
                rebuild_append(board, pieces, &pieces_len, PIECE_LIST_CAPACITY, sq);
        }
        pieces[pieces_len] = SquareNone;
        board->piece_list_len[c] = pieces_len;
        for (int i = 0; i < 64; i++) {
            const int sq = sq_from_index(i);
            if (board->cells[sq] == pawn_of(c)) rebuild_append(board, pawns, &pawns_len, PAWN_LIST_CAPACITY, sq);
        }
        pawns[pawns_len] = SquareNone;
        board->pawn_list_len[c] = pawns_len;
    }

    board->psq_opening = psq_sum_opening(board);
    board->psq_endgame = psq_sum_endgame(board);
    rebuild_castling(board);

    // Zero keys match nothing: a repetition scan of a loaded position may look back as far
    // as its half-move clock without finding a false repetition.
    assert(board->quiet_plies >= 0 && board->quiet_plies < KEY_HISTORY_CAPACITY);
    for (int k = 0; k < board->quiet_plies; k++) board->key_history[k] = 0;
    board->history_len = board->quiet_plies;

    board->key = key_of_board(board);
    board->pawn_key = key_of_pawns(board);
    board->material_key = key_of_material(board);
}

void board_copy(Board *dst, const Board *src) { memcpy(dst, src, sizeof(Board)); }

void board_use_piece_squares(Board *board, const PieceSquareTable *table) {
    board->piece_squares = table;
    board->psq_opening = psq_sum_opening(board);
    board->psq_endgame = psq_sum_endgame(board);
}

int board_in_check(const Board *board) { return attack_colour_in_check(board, board->side); }

static int psq_sum(const Board *board, int phase) {
    const PieceSquareTable *table = board->piece_squares;
    int sum = 0;
    for (int c = Black; c <= White; c++) {
        for (const int *list = board->piece_list[c]; *list != SquareNone; list++)
            sum += table->entries[piece_index(board->cells[*list])][sq_index(*list)][phase];
        for (const int *list = board->pawn_list[c]; *list != SquareNone; list++)
            sum += table->entries[piece_index(board->cells[*list])][sq_index(*list)][phase];
    }
    return sum;
}

int psq_sum_opening(const Board *board) { return psq_sum(board, PhaseOpening); }
int psq_sum_endgame(const Board *board) { return psq_sum(board, PhaseEndgame); }
