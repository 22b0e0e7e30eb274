#include "movegen/legality.h"

#include "core/square.h"

// First piece met from king_sq along step, with vacated_a and vacated_b read as empty and
// filled read as holding filler.
static inline int first_piece_on_line(const Board *board, int king_sq, int step, int vacated_a, int vacated_b,
                                      int filled, int filler) {
    int sq = king_sq + step;
    for (;; sq += step) {
        if (sq == filled) return filler;
        if (sq == vacated_a || sq == vacated_b) continue;
        if (board->cells[sq] != Empty) return board->cells[sq];
    }
}

static inline int slider_on_line(Piece piece, int step, int them_bit) {
    return (piece & them_bit) && (piece & attack_slider_bits(step));
}

// En passant that uncovers the king. A pin test along the line through the capturing pawn
// alone is not enough: the taken pawn may be the last shield on another line (a diagonal, or
// the rank both stand on), so both lines are walked with both pawns lifted and the capturer
// on the target.
int move_en_passant_exposes(const Board *board, Square king_sq, Square from, Square to) {
    int taken = sq_ep_partner(to);
    int mover = board->cells[from];
    int them_bit = colour_bit(colour_other(piece_colour(mover)));
    int step_from = attack_slider_step(from - king_sq);
    if (step_from != 0 &&
        slider_on_line(first_piece_on_line(board, king_sq, step_from, from, taken, to, mover), step_from, them_bit))
        return 1;
    int step_taken = attack_slider_step(taken - king_sq);
    if (step_taken != 0 && step_taken != step_from &&
        slider_on_line(first_piece_on_line(board, king_sq, step_taken, from, taken, to, mover), step_taken, them_bit))
        return 1;
    return 0;
}

int move_is_legal_slow(const Board *board, Move move, const CheckInfo *info) {
    int from = move_origin(move);
    int to = move_target(move);
    int piece = board->cells[from];
    int them = colour_other(board->side);
    // With the side not in check no attack line runs through the king's origin, so the king
    // cannot shadow an attack on its own target. A castling rook can shadow one only off the
    // standard squares (a rook on b1 between a1 and the king's c1), and those castles are
    // generated only when the destination is safe with the rook lifted.
    if (piece_is_king(piece)) return !attack_square_hit(board, to, them);
    int king_sq = info->king_square;
    if (move_is_en_passant(move)) return !move_en_passant_exposes(board, king_sq, from, to);
    int line = attack_slider_step(from - king_sq);
    if (line == 0) return 1;
    int on_line = 0;
    for (int k = 0; k < info->line_count; k++)
        if (info->line_step[k] == line) on_line = 1;
    if (!on_line) return 1;
    // Moving along the pin line meets the piece itself; capturing the pinner meets it too.
    int met = first_piece_on_line(board, king_sq, line, from, from, to, piece);
    return !slider_on_line(met, line, colour_bit(them));
}

void movegen_pins(const Board *board, const CheckInfo *info, PinList *pins) {
    pins->count = 0;
    for (int k = 0; k < info->line_count; k++) movegen_pin_on_line(board, info->king_square, info->line_from[k], pins);
}

static inline int needs_full_test(Move move, int king_bits, const Square *pins, int pin_count) {
    if ((move & MOVE_ORIGIN_BITS) == king_bits || (move & MOVE_FLAG_MASK) == MoveEnPassant) return 1;
    if (pin_count == 0) return 0;
    int from = move_origin(move);
    for (int k = 0; k < pin_count; k++)
        if (pins[k] == from) return 1;
    return 0;
}

// For a whole list the pins are found once. Only moves from the pinned squares, king moves
// and en-passant captures need the full test; when nothing is pinned every other move is legal
// without a look at its squares.
void movelist_keep_legal(const Board *board, MoveList *list, const CheckInfo *info) {
    PinList pin_list;
    movegen_pins(board, info, &pin_list);
    const Square *pins = pin_list.shield;
    const int pin_count = pin_list.count;
    int king_bits = sq_index(info->king_square) << MOVE_ORIGIN_SHIFT;
    int kept = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        if (needs_full_test(move, king_bits, pins, pin_count) && !move_is_legal_slow(board, move, info)) continue;
        list->moves[kept] = move;
        list->values[kept] = list->values[i];
        kept++;
    }
    list->count = kept;
}

int movelist_count_legal(const Board *board, const MoveList *list, const CheckInfo *info) {
    PinList pin_list;
    movegen_pins(board, info, &pin_list);
    const Square *pins = pin_list.shield;
    const int pin_count = pin_list.count;
    int king_bits = sq_index(info->king_square) << MOVE_ORIGIN_SHIFT;
    int count = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        count += needs_full_test(move, king_bits, pins, pin_count) ? move_is_legal_slow(board, move, info) : 1;
    }
    return count;
}
