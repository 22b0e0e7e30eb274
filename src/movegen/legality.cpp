#include "movegen/legality.h"

#include "core/square.h"
#include "core/square_sets.h"
#include "movegen/generate.h"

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

// For a whole list the lines are walked once: the squares of our pieces that alone stand
// between the king and an enemy slider (at most one per line, eight lines). Only moves from
// those squares, king moves and en-passant captures need the full test; when there are no
// such squares every other move is legal without a look at its squares.
static int pinned_squares(const Board *board, const CheckInfo *info, Square *pins) {
    int count = 0;
    int us_bit = colour_bit(board->side);
    for (int k = 0; k < info->line_count; k++) {
        int step = info->line_step[k];
        int sq = info->king_square + step;
        while (board->cells[sq] == Empty) sq += step;
        if (!(board->cells[sq] & us_bit)) continue;
        int shield = sq;
        for (sq += step; board->cells[sq] == Empty; sq += step) {
        }
        if (sq == info->line_from[k]) pins[count++] = shield;
    }
    return count;
}

static inline int needs_full_test(Move move, int king_bits, const Square *pins, int pin_count) {
    if ((move & MoveOriginBits) == king_bits || (move & MoveFlagMask) == MoveEnPassant) return 1;
    if (pin_count == 0) return 0;
    int from = move_origin(move);
    for (int k = 0; k < pin_count; k++)
        if (pins[k] == from) return 1;
    return 0;
}

void movelist_keep_legal(const Board *board, MoveList *list, const CheckInfo *info) {
    int pins[14];
    int pin_count = pinned_squares(board, info, pins);
    int king_bits = sq_index(info->king_square) << MoveOriginShift;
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
    int pins[14];
    int pin_count = pinned_squares(board, info, pins);
    int king_bits = sq_index(info->king_square) << MoveOriginShift;
    int count = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        count += needs_full_test(move, king_bits, pins, pin_count) ? move_is_legal_slow(board, move, info) : 1;
    }
    return count;
}

// Pseudo-legal moves of one colour's piece, counted as the generator would list them (a
// slider's from the first piece on each ray, as the capture generator finds it).
template <const auto &Directions>
static inline int count_slider_moves(const Board *board, SquareSet turned, int from, int them_bit) {
    int n = 0;
    for (const int d : Directions) {
        const int met = set_ray_first(from, d, board->occupied, turned);
        const int content = board->cells[sq_from_index(met)];
        n += SquareSets.between_count[from][met] + (content == Empty && met != from) + ((content & them_bit) != 0);
    }
    return n;
}

template <int Us>
static inline int count_pawn_moves(const Board *board) {
    constexpr int up = Us == White ? 16 : -16;
    constexpr int start_rank = Us == White ? 1 : 6;
    constexpr int them_bit = Us == White ? BlackBit : WhiteBit;
    const int *cells = board->cells;
    int n = 0;
    for (const Square *p = board->pawn_list[Us]; *p != SquareNone; p++) {
        const Square from = *p, to = from + up;
        const int per_target = sq_on_last_rank(to) ? 4 : 1;  // the four promotions
        n += per_target * (((cells[to - 1] & them_bit) != 0) + ((cells[to + 1] & them_bit) != 0));
        if (cells[to] != Empty) continue;
        n += per_target;
        if (sq_rank(from) == start_rank && cells[to + up] == Empty) n++;
    }
    return n;
}

int movegen_count_legal(const Board *board, const CheckInfo *info) {
    Square pins[14];
    if (board->ep_target != SquareNone || pinned_squares(board, info, pins) != 0) {
        MoveList list;
        movegen_all(board, &list);
        return movelist_count_legal(board, &list, info);
    }
    // Nothing pinned and no en-passant capture: every move but the king's is legal.
    const int us = board->side, them = colour_other(us), them_bit = colour_bit(them);
    const SquareSet turned = set_turned(board->occupied);
    const Square king = info->king_square;
    int n = 0;
    for (int k = 0; k < 8; k++) {
        const Square to = king + KingSteps[k];
        const int content = board->cells[to];
        if ((content == Empty || (content & them_bit)) && !attack_square_hit(board, to, them)) n++;
    }
    for (const Square *p = board->piece_list[us] + 1; *p != SquareNone; p++) {
        const Square from = *p;
        const int piece = board->cells[from];
        if (piece_is_knight(piece)) {
            for (int k = 0; k < 8; k++) {
                const int content = board->cells[from + KnightSteps[k]];
                n += content == Empty || (content & them_bit);
            }
        } else if (piece_is_queen(piece)) {
            n += count_slider_moves<QueenDirections>(board, turned, sq_index(from), them_bit);
        } else if (piece_is_rook(piece)) {
            n += count_slider_moves<RookDirections>(board, turned, sq_index(from), them_bit);
        } else if (piece_is_bishop(piece)) {
            n += count_slider_moves<BishopDirections>(board, turned, sq_index(from), them_bit);
        } else {  // a second king (a position the FEN reader takes but chess does not have)
            MoveList list;
            movegen_all(board, &list);
            return movelist_count_legal(board, &list, info);
        }
    }
    n += us == White ? count_pawn_moves<White>(board) : count_pawn_moves<Black>(board);
    MoveList castles;
    movelist_clear(&castles);
    movegen_castles(board, &castles);
    for (int i = 0; i < castles.count; i++) n += move_is_legal_slow(board, castles.moves[i], info);
    return n;
}
