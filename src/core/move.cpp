#include "core/move.h"

int move_to_text(Move move, char *buf, int size) {
    // The longest text is four square characters, a promotion letter and the terminating zero.
    if (size < 6) return 0;
    if (move == MoveNull) {
        buf[0] = 'n', buf[1] = 'u', buf[2] = 'l', buf[3] = 'l', buf[4] = '\0';
        return 1;
    }
    sq_write_text(move_origin(move), buf, 3);
    sq_write_text(move_target(move), buf + 2, 3);
    if (move_is_promotion(move)) {
        buf[4] = (char)piece_letter(move_promotion_kind(move) | BlackBit);
        buf[5] = '\0';
    }
    return 1;
}

int move_write_text(const Board *board, Move move, char *buf, int size) {
    if (!move_to_text(move, buf, size)) return 0;
    // Only the target square is rewritten; a castle has no promotion letter, so the text stays
    // four characters long.
    if (board->chess960 && move_is_castle(move))
        sq_write_text(board->castle_rook[castle_bit_of_target(move_target(move))], buf + 2, 3);
    return 1;
}

// Reads the two characters at text as a square; never looks past a NUL.
static Square move_read_square(const char *text) {
    char sq[3] = {text[0], '\0', '\0'};
    if (sq[0] != '\0') sq[1] = text[1];
    return sq_read_text(sq);
}

// A Chess960 king taking its own rook that still holds its right is the castle with that rook;
// any other king move stays as it is.
static Move move_castle_960(const Board *board, Piece king, Move move) {
    const Square from = move_origin(move), to = move_target(move);
    const Colour colour = piece_colour(king);
    // The wing comes from the direction of the move: a White king on e1 taking h1 gives bit 0, a
    // Black king on e8 taking a8 gives bit 3.
    const int bit = (to < from ? 1 : 0) + (colour == Black ? 2 : 0);
    if (board->cells[to] != (StraightBit | colour_bit(colour)) || board->castle_rook[bit] != to ||
        !(board->castle_rights & (1 << bit)))
        return move;
    // The move stores the king's destination, not the rook's square that the text named.
    return move_build_flagged(from, CASTLE_KING_TARGET[bit], MoveCastle);
}

Move move_from_text(const Board *board, const char *text) {
    const int from = move_read_square(text);
    if (from == SquareNone) return MoveNone;
    const int to = move_read_square(text + 2);
    if (to == SquareNone) return MoveNone;
    Move move = move_build(from, to);
    switch (text[4]) {
    case '\0': break;
    case 'n': move |= PromoteKnight; break;
    case 'b': move |= PromoteBishop; break;
    case 'r': move |= PromoteRook; break;
    case 'q': move |= PromoteQueen; break;
    default: return MoveNone;
    }
    const int piece = board->cells[from];
    if (piece_is_pawn(piece)) {
        // to is a real square here, so an ep_target of SquareNone never matches. A rank is 16
        // apart, hence 32 for the double push.
        if (to == board->ep_target)
            move |= MoveEnPassant;
        else if (to - from == 32 || to - from == -32)
            move |= MoveDoublePush;
    } else if (piece_is_king(piece) && board->chess960) {
        // A promotion letter has already changed move, so such a text is never turned into a
        // castle.
        if (move == move_build(from, to)) move = move_castle_960(board, piece, move);
    } else if (piece_is_king(piece) && (to - from == 2 || to - from == -2)) {
        move |= MoveCastle;
    }
    return move;
}

// Compacts in place, and every copy of a repeated move goes.
int movelist_remove(MoveList *list, Move move) {
    int kept = 0;
    for (int i = 0; i < list->count; i++)
        if (list->moves[i] != move) {
            list->moves[kept] = list->moves[i];
            list->values[kept++] = list->values[i];
        }
    const int found = kept < list->count;
    list->count = kept;
    return found;
}

void movelist_to_front(MoveList *list, Move move) {
    for (int i = 0; i < list->count; i++)
        if (list->moves[i] == move) {
            const int16_t value = list->values[i];
            for (; i > 0; i--) {
                list->moves[i] = list->moves[i - 1];
                list->values[i] = list->values[i - 1];
            }
            list->moves[0] = move;
            list->values[0] = value;
            return;
        }
}

void movelist_copy(MoveList *dst, const MoveList *src) {
    dst->count = src->count;
    for (int i = 0; i < src->count; i++) {
        dst->moves[i] = src->moves[i];
        dst->values[i] = src->values[i];
    }
}

// Each entry becomes one key, its value above its index read backwards, so that keys are
// distinct and a plain insertion sort of the keys alone, highest first, keeps equal values in
// their order; the moves follow their keys at the end.
// Insertion sort from the back with a sentinel in the slot at count: an entry moves
// towards the end only past strictly greater values, so equal values keep their order.
void movelist_sort(MoveList *list) {
    Move *moves = list->moves;
    int16_t *values = list->values;
    // No value is below INT16_MIN, so the inner loop stops here without testing an index. Values
    // 3, 5, 5 become 5, 5, 3.
    values[list->count] = INT16_MIN;
    for (int i = list->count - 2; i >= 0; i--) {
        const Move move = moves[i];
        const int16_t value = values[i];
        int j = i;
        for (; value < values[j + 1]; j++) {
            moves[j] = moves[j + 1];
            values[j] = values[j + 1];
        }
        moves[j] = move;
        values[j] = value;
    }
}

// Two passes that compilers turn into straight code: the highest value by a reduction (vector
// instructions), then its first position, found without a bound test by a copy of it placed
// in the slot at count.
Move movelist_pick_best(MoveList *list) {
    const int count = list->count;
    int16_t *values = list->values;
    int16_t best_value = MovePicked;
    for (int i = 0; i < count; i++) best_value = values[i] > best_value ? values[i] : best_value;
    if (best_value == MovePicked) return MoveNone;
    values[count] = best_value;
    int best = 0;
    while (values[best] != best_value) best++;
    values[best] = MovePicked;
    return list->moves[best];
}

// A stable sort from the highest value keeps the earliest of equal values first, as the scan
// does; picked moves hold the lowest value of all.
Move movelist_pick(MoveList *list, MovePicker *picker) {
    if (picker->scans_left > 0) {
        picker->scans_left--;
        return movelist_pick_best(list);
    }
    if (picker->next < 0) {
        movelist_sort(list);
        picker->next = 0;
    }
    const Move move = movelist_peek(list, picker);
    if (move == MoveNone) return MoveNone;
    list->values[picker->next++] = MovePicked;
    return move;
}

void movelist_value_by_code(MoveList *list) {
    for (int i = 0; i < list->count; i++) {
        const int move = list->moves[i];
        // The shift leaves two low bits for the kind: from 1, to 2, kind 3 gives -(256 + 8 + 3) =
        // -267. The lowest value, -16383, fits int16_t.
        list->values[i] = (int16_t) -
                          (((move & (MOVE_ORIGIN_BITS | MOVE_TARGET_BITS)) << 2) | move_promotion_field(move));
    }
}
