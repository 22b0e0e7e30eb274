#include "movegen/generate.h"

#include <assert.h>
#include <string.h>

#include "core/attack.h"
#include "core/square.h"
#include "core/square_sets.h"
#include "movegen/make_move.h"

// The generators append through a cursor into the move array and set the count and the zero
// values once at the end: a 16-bit store cannot alias the Board's int cells, so the compiler
// keeps the cells it has read in registers (updating list->count, an int, would force it to
// read them again after every move).
static inline Move *put(Move *out, int move) {
    *out = (Move)move;
    return out + 1;
}

static inline Move *put_promotions(Move *out, int move) {
    out[0] = (Move)(move | PromoteQueen);
    out[1] = (Move)(move | PromoteKnight);
    out[2] = (Move)(move | PromoteRook);
    out[3] = (Move)(move | PromoteBishop);
    return out + 4;
}

static inline Move *put_pawn_move(Move *out, Square from, Square to) {
    int move = move_build(from, to);
    return sq_on_last_rank(to) ? put_promotions(out, move) : put(out, move);
}

// Sets count to the cursor's position and zeroes the values of the moves appended since
// the count was last set.
static inline void close_list(MoveList *list, const Move *out) {
    int count = (int)(out - list->moves);
    memset(list->values + list->count, 0, sizeof(list->values[0]) * (count - list->count));
    list->count = count;
    assert(movelist_valid(list));
}

void movegen_pawn_move(MoveList *list, Square from, Square to) {
    close_list(list, put_pawn_move(list->moves + list->count, from, to));
}

// The captures of a slider on square index from along Directions: on each ray the first
// piece met when it is an enemy, found by a bit scan of the ray's occupied squares (from the
// low end on a ray towards higher indexes, from the high end on the others). The ray's last
// square joins the scan, so that an empty ray yields a square that holds no enemy (that empty
// square, or the origin itself for a ray of no squares), and each ray's move is written
// whether or not it is one, the cursor moving on only past a capture: no branch to foretell.
template <const auto &Directions>
static inline Move *gen_slider_captures(const Board *board, Move *out, int from, SquareSet enemy) {
    const SquareSet occupied = board->occupied;
    for (const int d : Directions) {
        const SquareSet met = (SQUARE_SETS.ray[from][d] & occupied) | SQUARE_SETS.ray_last[from][d];
        const int first = direction_downwards(d) ? set_highest(met) : set_lowest(met);
        *out = (Move)((from << MOVE_ORIGIN_SHIFT) | first);
        out += (enemy >> first) & 1;
    }
    return out;
}

// The moves of a knight or king on square index from to the squares of its step set that are
// empty (Quiets only) or hold an enemy. The steps of both lists lead to ascending square
// indexes in their order, so taking the set's squares from the lowest up keeps that order.
static inline Move *gen_steps(Move *out, int from, SquareSet steps, SquareSet targets) {
    const int from_bits = from << MOVE_ORIGIN_SHIFT;
    for (SquareSet reached = steps & targets; reached != 0; reached &= reached - 1)
        out = put(out, from_bits | set_lowest(reached));
    return out;
}

// Steps in ascending order on the grid lead to ascending square indexes, as both number the
// squares rank by rank.
consteval bool steps_ascend(const int *steps) {
    for (int k = 1; k < 8; k++)
        if (steps[k - 1] >= steps[k]) return false;
    return true;
}
static_assert(steps_ascend(KNIGHT_STEPS) && steps_ascend(KING_STEPS));

// The moves of a slider on from along each of Steps (0-terminated) in turn: the empty
// squares from the nearest on, then the first piece met when it is an enemy.
template <const auto &Steps>
static inline Move *gen_slider_moves(const Board *board, Move *out, Square from, int them_bit) {
    const int *cells = board->cells;
    const int from_bits = sq_index(from) << MOVE_ORIGIN_SHIFT;
    for (int k = 0; Steps[k] != 0; k++) {
        Square to = from + Steps[k];
        while (cells[to] == Empty) {
            out = put(out, from_bits | sq_index(to));
            to += Steps[k];
        }
        if (cells[to] & them_bit) out = put(out, from_bits | sq_index(to));
    }
    return out;
}

// Piece moves of the side to move in piece-list order. With Quiets false only captures.
// A target is enemy when it carries the opponent's colour bit; OffBoard carries none.
template <bool Quiets>
static inline Move *gen_pieces(const Board *board, Move *out) {
    const int *cells = board->cells;
    int them_bit = colour_bit(colour_other(board->side));
    const Square *squares = board->piece_list[board->side];
    const SquareSet enemy = board->men[colour_other(board->side)];  // for the capture scans
    // The squares a knight or king may move to: without an own man, or an enemy's alone.
    const SquareSet step_targets = Quiets ? ~board->men[board->side] : enemy;
    for (Square from; (from = *squares) != SquareNone; squares++) {
        const int piece = cells[from];
        if (piece & KnightBit) {
            out = gen_steps(out, sq_index(from), SQUARE_SETS.knight[sq_index(from)], step_targets);
        } else if (piece & KingBit) {
            out = gen_steps(out, sq_index(from), SQUARE_SETS.king[sq_index(from)], step_targets);
        } else if constexpr (!Quiets) {
            // Captures alone need only the first piece on each ray.
            if (piece_is_queen(piece))
                out = gen_slider_captures<QUEEN_DIRECTIONS>(board, out, sq_index(from), enemy);
            else if (piece_is_rook(piece))
                out = gen_slider_captures<ROOK_DIRECTIONS>(board, out, sq_index(from), enemy);
            else
                out = gen_slider_captures<BISHOP_DIRECTIONS>(board, out, sq_index(from), enemy);
        } else if (piece_is_queen(piece)) {
            out = gen_slider_moves<QUEEN_STEPS>(board, out, from, them_bit);
        } else if (piece_is_rook(piece)) {
            out = gen_slider_moves<ROOK_STEPS>(board, out, from, them_bit);
        } else {
            out = gen_slider_moves<BISHOP_STEPS>(board, out, from, them_bit);
        }
    }
    return out;
}

// Pawn moves in pawn-list order: the capture towards the a-file, the other capture, then the
// push and the double push. With Quiets false: the captures, then the push promotions only.
template <bool Quiets, int Us>
static inline Move *gen_pawns(const Board *board, Move *out) {
    constexpr int up = Us == White ? 16 : -16;
    constexpr int left = up - 1;  // towards the a-file
    constexpr int right = up + 1;
    constexpr int start_rank = Us == White ? 1 : 6;
    constexpr int them_bit = Us == White ? BlackBit : WhiteBit;
    constexpr int last_rank = Us == White ? 7 : 0;
    const int *cells = board->cells;
    const int *squares = board->pawn_list[Us];
    for (int from; (from = *squares) != SquareNone; squares++) {
        if (sq_rank(from + up) != last_rank) {
            // No promotion: each move is written whether or not it is there, the cursor moving
            // on only past one that is (no branch to foretell). A square off the board holds
            // no enemy, so the capture written towards it is never kept.
            const int from_bits = sq_index(from) << MOVE_ORIGIN_SHIFT;
            *out = (Move)(from_bits | sq_index(from + left));
            out += (cells[from + left] & them_bit) != 0;
            *out = (Move)(from_bits | sq_index(from + right));
            out += (cells[from + right] & them_bit) != 0;
            if (Quiets) {
                const int to = from + up;
                const int push = cells[to] == Empty;
                *out = (Move)(from_bits | sq_index(to));
                out += push;
                *out = move_build_flagged(from, to + up, MoveDoublePush);
                out += push & (sq_rank(from) == start_rank) & (cells[to + up] == Empty);
            }
            continue;
        }
        if (cells[from + left] & them_bit) out = put_pawn_move(out, from, from + left);
        if (cells[from + right] & them_bit) out = put_pawn_move(out, from, from + right);
        int to = from + up;
        if (cells[to] != Empty) continue;
        if (Quiets) {
            out = put_pawn_move(out, from, to);
            if (sq_rank(from) == start_rank && cells[to + up] == Empty)
                out = put(out, move_build_flagged(from, to + up, MoveDoublePush));
        } else if (sq_on_last_rank(to)) {
            out = put_promotions(out, move_build(from, to));
        }
    }
    return out;
}

// En-passant captures onto the target, the pawn nearer the a-file first. The Board is
// trusted: the pawn to be taken is not looked for.
static inline Move *gen_en_passant(const Board *board, Move *out) {
    int target = board->ep_target;
    if (target == SquareNone) return out;
    int pawn = pawn_of(board->side);
    int left = board->side == White ? -17 : 15;
    int right = board->side == White ? -15 : 17;
    if (board->cells[target + left] == pawn) out = put(out, move_build_flagged(target + left, target, MoveEnPassant));
    if (board->cells[target + right] == pawn) out = put(out, move_build_flagged(target + right, target, MoveEnPassant));
    return out;
}

// A castle by the general rules, for flag bit b of the side to move (not in check): every
// square between the king and its destination and between the rook and its destination is
// empty but for that king and rook, and no square the king passes over or lands on is
// attacked with the rook lifted. Lifting the rook matters only along the back rank: a rook
// or queen of the other side just beyond the rook (away from the king) would see through the
// rook's square onto the king's destination. Unlike the standard test, the destination is
// tested here, since the legality test looks at it with the rook still in place.
static inline int castle_general_allowed(const Board *board, int b, Colour them) {
    const int *cells = board->cells;
    const Square king = board_king(board, board->side), rook = board->castle_rook[b];
    const Square king_to = CASTLE_KING_TARGET[b], rook_to = CASTLE_ROOK_TARGET[b];
    Square low = king < rook ? king : rook, high = king < rook ? rook : king;
    if (king_to < low) low = king_to;
    if (rook_to < low) low = rook_to;
    if (king_to > high) high = king_to;
    if (rook_to > high) high = rook_to;
    for (Square sq = low; sq <= high; sq++)
        if (cells[sq] != Empty && sq != king && sq != rook) return 0;
    const int step = king_to > king ? 1 : -1;
    for (Square sq = king; sq != king_to;) {
        sq += step;
        if (attack_square_hit(board, sq, them)) return 0;
    }
    const int away = rook > king ? 1 : -1;
    Square beyond = rook + away;
    while (cells[beyond] == Empty) beyond += away;
    const Piece content = cells[beyond];
    return !(piece_has_colour(content, them) && (content & StraightBit));
}

// The castles of rights off the standard squares, short before long. Kept out of line (and
// out of the hot code) since only Chess960 games reach it: inlined, its registers would be
// saved and restored by every call of the standard generator.
[[gnu::cold, gnu::noinline]] static void castles_general(const Board *board, MoveList *list) {
    const int first = board->side == White ? 0 : 2;
    const Colour them = colour_other(board->side);
    const Square king = board_king(board, board->side);
    for (int b = first; b < first + 2; b++)
        if ((board->castle_rights & (1 << b)) && castle_general_allowed(board, b, them))
            movelist_push(list, move_build_flagged(king, CASTLE_KING_TARGET[b], MoveCastle));
}

// Castling, short before long, flagged MoveCastle: the king's origin and its g- or c-file
// destination, whatever the start squares. In Chess960 the same two slots at the end of the
// list hold the king-side castle (rook on the h-side of the king) and then the queen-side one,
// also when the king does not move or lands on its rook's square; each right gives at most
// one move, so the order is fixed. Standard squares: whether the king is in check or lands
// on an attacked square is left to the callers (they are not in check) and to the legality
// tests; b1/b8 must be empty for the long castle although the king never crosses them.
void movegen_castles(const Board *board, MoveList *list) {
    int rights = board->castle_rights;
    if (rights == 0) return;
    const int *cells = board->cells;
    if (board->castle_general) {
        castles_general(board, list);
        return;
    }
    if (board->side == White) {
        if ((rights & CastleWhiteKing) && cells[SquareF1] == Empty && cells[SquareG1] == Empty &&
            !attack_square_hit(board, SquareF1, Black))
            movelist_push(list, move_build_flagged(SquareE1, SquareG1, MoveCastle));
        if ((rights & CastleWhiteQueen) && cells[SquareD1] == Empty && cells[SquareC1] == Empty &&
            cells[SquareA1 + 1] == Empty && !attack_square_hit(board, SquareD1, Black))
            movelist_push(list, move_build_flagged(SquareE1, SquareC1, MoveCastle));
    } else {
        if ((rights & CastleBlackKing) && cells[SquareF8] == Empty && cells[SquareG8] == Empty &&
            !attack_square_hit(board, SquareF8, White))
            movelist_push(list, move_build_flagged(SquareE8, SquareG8, MoveCastle));
        if ((rights & CastleBlackQueen) && cells[SquareD8] == Empty && cells[SquareC8] == Empty &&
            cells[SquareA8 + 1] == Empty && !attack_square_hit(board, SquareD8, White))
            movelist_push(list, move_build_flagged(SquareE8, SquareC8, MoveCastle));
    }
}

template <bool Quiets>
static inline void gen_pieces_and_pawns(const Board *board, MoveList *list) {
    movelist_clear(list);
    Move *out = gen_pieces<Quiets>(board, list->moves);
    if (board->side == White)
        out = gen_pawns<Quiets, White>(board, out);
    else
        out = gen_pawns<Quiets, Black>(board, out);
    out = gen_en_passant(board, out);
    close_list(list, out);
}

void movegen_all(const Board *board, MoveList *list) {
    gen_pieces_and_pawns<true>(board, list);
    movegen_castles(board, list);
}

// Out of line: the engine's build inlined it into the quiescence search, a recursive function
// of which many nodes stand pat before generating anything, and measured slower for it (the
// search's frame and saved registers then take in the generator's).
[[gnu::noinline]] void movegen_tactical(const Board *board, MoveList *list) {
    gen_pieces_and_pawns<false>(board, list);
}

void movegen_legal(Board *board, MoveList *list) {
    gen_pieces_and_pawns<true>(board, list);
    if (!board_in_check(board)) movegen_castles(board, list);
    int us = board->side;
    int kept = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        UndoRecord undo;
        move_play(board, move, &undo);
        int safe = !attack_colour_in_check(board, us);
        move_unplay(board, move, &undo);
        if (safe) list->moves[kept++] = move;
    }
    list->count = kept;
}
