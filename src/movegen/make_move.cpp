#include "movegen/make_move.h"

#include <assert.h>
#include <string.h>

#include "core/keys.h"
#include "core/piece_square.h"
#include "core/square.h"

// The list holding piece: pawn_list for pawns, piece_list otherwise, of the piece's colour.
static inline Square *list_of(Board *board, Piece piece, int **len) {
    int c = piece_colour(piece);
    if (piece_is_pawn(piece)) {
        *len = &board->pawn_list_len[c];
        return board->pawn_list[c];
    }
    *len = &board->piece_list_len[c];
    return board->piece_list[c];
}

static inline void hash_square(Board *board, Square sq, Piece piece, int index, int sign) {
    int si = sq_index(sq);
    uint64_t k = KEY_RANDOMS[64 * index + si];
    board->key ^= k;
    if (piece_is_pawn(piece)) board->pawn_key ^= k;
    board->psq_opening += sign * pst_opening(board->piece_squares, index, si);
    board->psq_endgame += sign * pst_endgame(board->piece_squares, index, si);
}

void cell_vacate(Board *board, Square sq, Piece piece) {
    int *len;
    int *list = list_of(board, piece, &len);
    int slot = board->list_slot[sq];
    board->cells[sq] = Empty;
    board->occupied &= ~sq_bit(sq);
    board->men[piece_colour(piece)] &= ~sq_bit(sq);
    board->list_slot[sq] = -1;
    int last = *len - 1;
    for (int k = slot; k < last; k++) {
        int moved = list[k + 1];
        list[k] = moved;
        board->list_slot[moved] = k;
    }
    *len = last;
    list[last] = SquareNone;
    board->census[piece_index(piece)]--;
}

void cell_vacate_keyed(Board *board, Square sq, Piece piece) {
    cell_vacate(board, sq, piece);
    int index = piece_index(piece);
    hash_square(board, sq, piece, index, -1);
    board->material_key ^= KEY_RANDOMS[16 * index + board->census[index]];
}

void cell_place(Board *board, Square sq, Piece piece, int slot) {
    int *len;
    int *list = list_of(board, piece, &len);
    board->cells[sq] = piece;
    board->occupied |= sq_bit(sq);
    board->men[piece_colour(piece)] |= sq_bit(sq);
    int n = *len + 1;
    *len = n;
    list[n] = SquareNone;
    for (int k = n - 1; k > slot; k--) {
        int moved = list[k - 1];
        list[k] = moved;
        board->list_slot[moved] = k;
    }
    list[slot] = sq;
    board->list_slot[sq] = slot;
    board->census[piece_index(piece)]++;
}

void cell_place_keyed(Board *board, Square sq, Piece piece, int slot) {
    cell_place(board, sq, piece, slot);
    int index = piece_index(piece);
    hash_square(board, sq, piece, index, +1);
    board->material_key ^= KEY_RANDOMS[16 * index + board->census[index] - 1];
}

void cell_shift(Board *board, Square from, Square to, Piece piece) {
    int slot = board->list_slot[from];
    board->cells[from] = Empty;
    board->list_slot[from] = -1;
    board->list_slot[to] = slot;
    board->cells[to] = piece;
    board->occupied ^= sq_bit(from) | sq_bit(to);
    board->men[piece_colour(piece)] ^= sq_bit(from) | sq_bit(to);
    if (piece_is_pawn(piece))
        board->pawn_list[piece_colour(piece)][slot] = to;
    else
        board->piece_list[piece_colour(piece)][slot] = to;
}

void cell_shift_keyed(Board *board, Square from, Square to, Piece piece) {
    cell_shift(board, from, to, piece);
    int index = piece_index(piece);
    hash_square(board, from, piece, index, -1);
    hash_square(board, to, piece, index, +1);
}

// Called when key_history is full: keeps its last KEY_HISTORY_KEEP entries (see make_move.h).
static void history_compact(Board *board) {
    memmove(board->key_history, board->key_history + (KEY_HISTORY_CAPACITY - KEY_HISTORY_KEEP),
            sizeof(board->key_history[0]) * KEY_HISTORY_KEEP);
    board->history_len = KEY_HISTORY_KEEP;
}

static inline void history_push(Board *board) {
    if (board->history_len >= KEY_HISTORY_CAPACITY) history_compact(board);
    board->key_history[board->history_len++] = board->key;
}

// After a compaction a restored clock may exceed the shortened history (see make_move.h).
static inline void history_pop(Board *board) {
    board->history_len--;
    if (board->quiet_plies > board->history_len) board->quiet_plies = board->history_len;
}

// The cell operations of a play or unplay: keyed (keys, sums and material key kept) for the
// search, plain for walks that read no key (perft).
template <bool Keyed>
static inline void shift_piece(Board *board, Square from, Square to, Piece piece) {
    if constexpr (Keyed)
        cell_shift_keyed(board, from, to, piece);
    else
        cell_shift(board, from, to, piece);
}

template <bool Keyed>
static inline void vacate_piece(Board *board, Square sq, Piece piece) {
    if constexpr (Keyed)
        cell_vacate_keyed(board, sq, piece);
    else
        cell_vacate(board, sq, piece);
}

template <bool Keyed>
static inline void place_piece(Board *board, Square sq, Piece piece, int slot) {
    if constexpr (Keyed)
        cell_place_keyed(board, sq, piece, slot);
    else
        cell_place(board, sq, piece, slot);
}

// The king's and the rook's move of a castle, in an order that never puts a piece on an
// occupied square. In Chess960 the king may stay where it is, land on its rook's square, or
// swap squares with it (king f1 and rook g1 castling short); only when the king lands on the
// rook's square is the rook lifted first and put back into its former list slot, so the list
// order stays as it was. A piece that stays where it is is not touched. Standard castling
// always takes the first path. Out of line: castles are rare among the moves played, and
// inlined their registers would be saved and restored by every play and unplay.
template <bool Keyed>
[[gnu::cold, gnu::noinline]] static void castle_pieces_play(Board *board, Square king_from, Square king_to,
                                                            Square rook_from, Square rook_to) {
    const Piece king = board->cells[king_from], rook = board->cells[rook_from];
    if (king_to != rook_from) {
        if (king_from != king_to) shift_piece<Keyed>(board, king_from, king_to, king);
        if (rook_from != rook_to) shift_piece<Keyed>(board, rook_from, rook_to, rook);
    } else {
        const int slot = board->list_slot[rook_from];
        vacate_piece<Keyed>(board, rook_from, rook);
        shift_piece<Keyed>(board, king_from, king_to, king);
        place_piece<Keyed>(board, rook_to, rook, slot);
    }
}

[[gnu::cold, gnu::noinline]] static void castle_pieces_unplay(Board *board, Square king_from, Square king_to,
                                                              Square rook_from, Square rook_to) {
    const Piece king = board->cells[king_to], rook = board->cells[rook_to];
    if (king_to != rook_from) {
        if (rook_from != rook_to) cell_shift(board, rook_to, rook_from, rook);
        if (king_from != king_to) cell_shift(board, king_to, king_from, king);
    } else {
        const int slot = board->list_slot[rook_to];
        cell_vacate(board, rook_to, rook);
        cell_shift(board, king_to, king_from, king);
        cell_place(board, rook_from, rook, slot);
    }
}

uint64_t move_key_estimate(const Board *board, Move move) {
    const Square from = move_origin(move), to = move_target(move);
    const int index = piece_index(board->cells[from]);
    const int to_index = sq_index(to);
    const int rights = board->castle_rights & board->castle_mask[from] & board->castle_mask[to];
    uint64_t key = board->key ^ KEY_RANDOMS[KEY_TURN_INDEX] ^ CASTLE_KEYS[board->castle_rights ^ rights] ^
                   KEY_RANDOMS[64 * index + sq_index(from)] ^ KEY_RANDOMS[64 * index + to_index];
    if (board->ep_target != SquareNone) key ^= key_ep(board->ep_target);
    const int victim = board->cells[to];
    if (victim != Empty) key ^= KEY_RANDOMS[64 * piece_index(victim) + to_index];
    return key;
}

// move_play with Keyed, move_play_unkeyed without: the unkeyed form leaves the keys, the
// piece-square sums, the half-move clock and the key history as they were.
template <bool Keyed>
static inline void play(Board *board, Move move, UndoRecord *undo) {
    int from = move_origin(move);
    int to = move_target(move);
    int s = board->side;
    int piece = board->cells[from];

    undo->side = s;
    undo->castle_rights = board->castle_rights;
    undo->ep_target = board->ep_target;
    if constexpr (Keyed) {
        undo->quiet_plies = board->quiet_plies;
        undo->psq_opening = board->psq_opening;
        undo->psq_endgame = board->psq_endgame;
        undo->key = board->key;
        undo->pawn_key = board->pawn_key;
        undo->material_key = board->material_key;
        history_push(board);
    }
    board->side = colour_other(s);

    int rights = board->castle_rights & board->castle_mask[from] & board->castle_mask[to];
    if constexpr (Keyed) board->key ^= KEY_RANDOMS[KEY_TURN_INDEX] ^ CASTLE_KEYS[board->castle_rights ^ rights];
    board->castle_rights = rights;
    undo->captured = 0;

    if (board->ep_target != SquareNone) {
        if constexpr (Keyed) board->key ^= key_ep(board->ep_target);
        board->ep_target = SquareNone;
    }
    // A two-square advance sets the target only when an enemy pawn stands beside the arrival
    // square (pins are not considered), so keys follow the PolyGlot rule.
    if ((move & MOVE_SPECIAL_BITS) == MoveDoublePush) {
        int their_pawn = pawn_of(colour_other(s));
        if (board->cells[to - 1] == their_pawn || board->cells[to + 1] == their_pawn) {
            board->ep_target = (from + to) / 2;
            if constexpr (Keyed) board->key ^= key_ep(board->ep_target);
        }
    }

    if constexpr (Keyed) {
        int plies = board->quiet_plies + 1;
        board->quiet_plies = plies < QUIET_PLIES_CAP ? plies : QUIET_PLIES_CAP;
        if (piece_is_pawn(piece)) board->quiet_plies = 0;
    }

    int flag = move & MOVE_FLAG_MASK;
    int capture_square = flag == MoveEnPassant ? sq_ep_partner(to) : to;
    int victim = board->cells[capture_square];
    if (victim != Empty && flag != MoveCastle) {  // a Chess960 king may land on its own rook
        undo->captured = 1;
        undo->capture_square = capture_square;
        undo->capture_piece = victim;
        undo->capture_slot = board->list_slot[capture_square];
        vacate_piece<Keyed>(board, capture_square, victim);
        if constexpr (Keyed) board->quiet_plies = 0;
    }

    if (flag == MovePromote) {
        undo->pawn_slot = board->list_slot[from];
        vacate_piece<Keyed>(board, from, piece);
        place_piece<Keyed>(board, to, move_promotion_kind(move) | colour_bit(s), board->piece_list_len[s]);
    } else if (flag == MoveCastle) {
        const int bit = castle_bit_of_target(to);
        castle_pieces_play<Keyed>(board, from, to, board->castle_rook[bit], CASTLE_ROOK_TARGET[bit]);
    } else {
        shift_piece<Keyed>(board, from, to, piece);
    }
    if constexpr (Keyed)
        assert(move_state_matches_rebuild(board));
    else
        assert(move_pieces_match_rebuild(board));
}

template <bool Keyed>
static inline void unplay(Board *board, Move move, const UndoRecord *undo) {
    int from = move_origin(move);
    int to = move_target(move);
    int flag = move & MOVE_FLAG_MASK;

    if (flag == MoveCastle) {
        const int bit = castle_bit_of_target(to);
        castle_pieces_unplay(board, from, to, board->castle_rook[bit], CASTLE_ROOK_TARGET[bit]);
    } else if (flag == MovePromote) {
        cell_vacate(board, to, board->cells[to]);
        cell_place(board, from, pawn_of(undo->side), undo->pawn_slot);
    } else {
        cell_shift(board, to, from, board->cells[to]);
    }
    if (undo->captured) cell_place(board, undo->capture_square, undo->capture_piece, undo->capture_slot);

    board->side = undo->side;
    board->castle_rights = undo->castle_rights;
    board->ep_target = undo->ep_target;
    if constexpr (Keyed) {
        board->quiet_plies = undo->quiet_plies;
        board->psq_opening = undo->psq_opening;
        board->psq_endgame = undo->psq_endgame;
        board->key = undo->key;
        board->pawn_key = undo->pawn_key;
        board->material_key = undo->material_key;
        history_pop(board);
        assert(move_state_matches_rebuild(board));
    } else {
        assert(move_pieces_match_rebuild(board));
    }
}

// Kept out of line as they were before the unkeyed forms: inlined into the search's loops they
// measured no faster.
[[gnu::noinline]] void move_play(Board *board, Move move, UndoRecord *undo) { play<true>(board, move, undo); }
[[gnu::noinline]] void move_unplay(Board *board, Move move, const UndoRecord *undo) { unplay<true>(board, move, undo); }
void move_play_unkeyed(Board *board, Move move, UndoRecord *undo) { play<false>(board, move, undo); }
void move_unplay_unkeyed(Board *board, Move move, const UndoRecord *undo) { unplay<false>(board, move, undo); }

void move_play_null(Board *board, UndoRecord *undo) {
    undo->side = board->side;
    undo->key = board->key;
    undo->ep_target = board->ep_target;
    undo->quiet_plies = board->quiet_plies;
    history_push(board);
    board->side = colour_other(board->side);
    board->key ^= KEY_RANDOMS[KEY_TURN_INDEX];
    if (board->ep_target != SquareNone) {
        board->key ^= key_ep(board->ep_target);
        board->ep_target = SquareNone;
    }
    board->quiet_plies = 0;
    assert(move_state_matches_rebuild(board));
}

void move_unplay_null(Board *board, const UndoRecord *undo) {
    board->side = undo->side;
    board->key = undo->key;
    board->ep_target = undo->ep_target;
    board->quiet_plies = undo->quiet_plies;
    history_pop(board);
    assert(move_state_matches_rebuild(board));
}

// Checks one colour's list against cells: every entry below the length names a square of the
// right colour and group whose slot points back, and the entry at the length is SquareNone.
static int list_consistent(const Board *board, const Square *list, int len, Colour colour, int pawns) {
    for (int k = 0; k < len; k++) {
        int sq = list[k];
        if (!sq_on_board(sq)) return 0;
        int p = board->cells[sq];
        if (!piece_valid(p) || piece_colour(p) != colour || piece_is_pawn(p) != pawns) return 0;
        if (board->list_slot[sq] != k) return 0;
    }
    return list[len] == SquareNone;
}

// The pieces, lists, census and square sets of board against those of rebuilt, its rebuild.
static int pieces_match(const Board *board, const Board *rebuilt) {
    if (memcmp(board->census, rebuilt->census, sizeof(board->census)) != 0) return 0;
    if (board->occupied != rebuilt->occupied || board->men[Black] != rebuilt->men[Black] ||
        board->men[White] != rebuilt->men[White])
        return 0;
    if (board->quiet_plies > board->history_len) return 0;
    for (int c = 0; c < 2; c++) {
        if (board->piece_list_len[c] != rebuilt->piece_list_len[c]) return 0;
        if (board->pawn_list_len[c] != rebuilt->pawn_list_len[c]) return 0;
        if (!list_consistent(board, board->piece_list[c], board->piece_list_len[c], c, 0)) return 0;
        if (!list_consistent(board, board->pawn_list[c], board->pawn_list_len[c], c, 1)) return 0;
        if (!piece_is_king(board->cells[board->piece_list[c][0]])) return 0;
    }
    // Equal lengths and back-pointing slots leave only squares with a stale slot to find.
    for (int sq = 0; sq < 192; sq++) {
        int occupied = sq_on_board(sq) && board->cells[sq] != Empty;
        if (!occupied && board->list_slot[sq] != -1) return 0;
    }
    return 1;
}

// 35 kB: kept off the stack of deep searches, one per thread, since every search thread checks
// its own Board.
static thread_local Board rebuilt;

int move_state_matches_rebuild(const Board *board) {
    board_copy(&rebuilt, board);
    board_rebuild(&rebuilt);
    if (board->key != rebuilt.key || board->pawn_key != rebuilt.pawn_key || board->material_key != rebuilt.material_key)
        return 0;
    if (board->psq_opening != rebuilt.psq_opening || board->psq_endgame != rebuilt.psq_endgame) return 0;
    return pieces_match(board, &rebuilt);
}

int move_pieces_match_rebuild(const Board *board) {
    board_copy(&rebuilt, board);
    board_rebuild(&rebuilt);
    return pieces_match(board, &rebuilt);
}
