#include "movegen/legality.h"

#include <assert.h>
#include <string.h>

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
// between the king and an enemy slider (at most one per line, eight lines), and when pinners
// is given the slider behind each. Only moves from those squares, king moves and en-passant
// captures need the full test; when there are no such squares every other move is legal
// without a look at its squares.
static int pinned_squares(const Board *board, const CheckInfo *info, Square *pins, Square *pinners = nullptr) {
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
        if (sq != info->line_from[k]) continue;
        if (pinners != nullptr) pinners[count] = sq;
        pins[count++] = shield;
    }
    return count;
}

static inline int needs_full_test(Move move, int king_bits, const Square *pins, int pin_count) {
    if ((move & MOVE_ORIGIN_BITS) == king_bits || (move & MOVE_FLAG_MASK) == MoveEnPassant) return 1;
    if (pin_count == 0) return 0;
    int from = move_origin(move);
    for (int k = 0; k < pin_count; k++)
        if (pins[k] == from) return 1;
    return 0;
}

void movelist_keep_legal(const Board *board, MoveList *list, const CheckInfo *info) {
    int pins[14];
    int pin_count = pinned_squares(board, info, pins);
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
    int pins[14];
    int pin_count = pinned_squares(board, info, pins);
    int king_bits = sq_index(info->king_square) << MOVE_ORIGIN_SHIFT;
    int count = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        count += needs_full_test(move, king_bits, pins, pin_count) ? move_is_legal_slow(board, move, info) : 1;
    }
    return count;
}

// The counting below works on 64-bit square sets (bit i for square index i). A king's steps
// along diagonals and along files and ranks, and the eight rays from each square index to the
// edges, built at compile time.
struct LineTargetTables {
    SquareSet diagonal[64];  // the king's steps along diagonals
    SquareSet straight[64];  // ... along files and ranks
    SquareSet lines[64];     // the eight rays from the square to the edges
};

consteval LineTargetTables line_target_tables_build() {
    LineTargetTables t{};
    for (int from = 0; from < 64; from++) {
        for (int k = 0; k < 8; k++) {
            const int step = KING_STEPS[k];  // diagonal: +-15 and +-17, the odd steps but +-1
            const SquareSet to = SQUARE_SETS.bit[sq_from_index(from) + step];
            if ((step & 1) != 0 && step != 1 && step != -1)
                t.diagonal[from] |= to;
            else
                t.straight[from] |= to;
        }
        for (int d = 0; d < 8; d++) t.lines[from] |= SQUARE_SETS.ray[from][d];
    }
    return t;
}

inline constexpr LineTargetTables LINE_TARGETS = line_target_tables_build();

// A slider's pseudo-legal moves along Directions: on each ray the squares passed and the
// square met, unless own holds it. The square met is the origin itself for an empty ray
// (then no move: the origin is in own and nothing is passed), the ray's empty last square when
// no piece stands on the ray, or the first piece.
template <const auto &Directions>
static inline int count_slider_moves(SquareSet occupied, SquareSet turned, SquareSet own, int from,
                                     SquareSet first_steps) {
    if ((first_steps & ~own) == 0) return 0;  // walled in by its own side
    int n = 0;
    for (const int d : Directions) {
        const int met = set_ray_first(from, d, occupied, turned);
        n += SQUARE_SETS.between_count[from][met] + 1 - (int)((own >> met) & 1);
    }
    return n;
}

// Per-rank counts of the pawn moves of Us onto targets: pushes, double pushes and the two
// captures, a promotion counted once (the caller adds the other three kinds).
template <int Us>
static inline SquareSet pawn_move_rank_counts(SquareSet pawns, SquareSet occupied, SquareSet them, SquareSet targets,
                                              SquareSet *promotions) {
    const SquareSet empty = ~occupied;
    SquareSet push, twice, towards_a, towards_h;
    if constexpr (Us == White) {
        push = (pawns << 8) & empty;
        twice = ((push & RANK_SQUARES[2]) << 8) & empty;
        towards_a = ((pawns & ~FILE_A_SQUARES) << 7) & them;
        towards_h = ((pawns & ~FILE_H_SQUARES) << 9) & them;
    } else {
        push = (pawns >> 8) & empty;
        twice = ((push & RANK_SQUARES[5]) >> 8) & empty;
        towards_a = ((pawns & ~FILE_A_SQUARES) >> 9) & them;
        towards_h = ((pawns & ~FILE_H_SQUARES) >> 7) & them;
    }
    push &= targets;
    twice &= targets;
    towards_a &= targets;
    towards_h &= targets;
    constexpr SquareSet last_rank = RANK_SQUARES[Us == White ? 7 : 0];
    *promotions = (push | towards_a | towards_h) & last_rank
                      ? set_rank_counts(push & last_rank) + set_rank_counts(towards_a & last_rank) +
                            set_rank_counts(towards_h & last_rank)
                      : 0;
    return set_rank_counts(push) + set_rank_counts(twice) + set_rank_counts(towards_a) + set_rank_counts(towards_h);
}

static int count_by_listing(const Board *board, const CheckInfo *info) {
    CheckInfo gathered;
    if (info == nullptr) {
        attack_gather(board, &gathered);
        info = &gathered;
    }
    MoveList list;
    movegen_all(board, &list);
    return movelist_count_legal(board, &list, info);
}

// The squares between the king and the rook of each standard castle, by flag bit (square
// indexes: e1 4, h1 7, a1 0, e8 60, h8 63, a8 56).
inline constexpr SquareSet STANDARD_CASTLE_PATHS[4] = {SQUARE_SETS.between[4][7], SQUARE_SETS.between[4][0],
                                                       SQUARE_SETS.between[60][63], SQUARE_SETS.between[60][56]};

// The side's standard castles (kings on e1/e8, rooks in the corners), for a side not in check.
// safe holds the king's steps found unattacked; the square the king passes is one of them.
static inline int count_standard_castles(const Board *board, SquareSet safe, Colour them) {
    const int first = board->side == White ? 0 : 2;  // the flag bits of the short and the long castle
    int n = 0;
    for (int b = first; b < first + 2; b++) {
        if (!(board->castle_rights & (1 << b)) || (board->occupied & STANDARD_CASTLE_PATHS[b])) continue;
        // The king passes over the square its rook lands on.
        n += (safe & sq_bit(CASTLE_ROOK_TARGET[b])) && !attack_square_hit(board, CASTLE_KING_TARGET[b], them);
    }
    return n;
}

// The men of the side to move that alone shield its king from an enemy slider, and the
// slider behind each.
struct PinList {
    int count;
    Square shield[14];
    Square pinner[14];
};

// The legal moves of a side not in check, counted on square sets. A pinned piece keeps the
// moves that stay on its line: the squares between the king and the pinner and the pinner's
// own square, which a slider along that line reaches all of, a pawn those of its pushes or
// captures that land there, a knight none. info may be null; the rare positions that need it
// (a second king, Chess960 castling) then gather it.
template <int Us>
static inline int count_legal_on_sets(const Board *board, const CheckInfo *info, const PawnSets *sets,
                                      const PinList *pin_list) {
    constexpr Colour them = colour_other(Us);
    const int pin_count = pin_list->count;
    const Square *pins = pin_list->shield, *pinners = pin_list->pinner;
    const Square king = board_king(board, Us);
    const SquareSet occupied = board->occupied, turned = set_turned(occupied);
    const SquareSet own = board->men[Us], own_pawns = sets->pawns[Us], them_set = occupied & ~own;
    SquareSet pinned = 0;
    SquareSet counts = 0, promotions = 0, pawn_promotions;
    int n = 0;
    for (int k = 0; k < pin_count; k++) {
        const Square from = pins[k], pinner = pinners[k];
        const int piece = board->cells[from];
        pinned |= sq_bit(from);
        if (piece_is_pawn(piece)) {
            const SquareSet line = sq_between(king, pinner) | sq_bit(pinner);
            counts += pawn_move_rank_counts<Us>(sq_bit(from), occupied, them_set, line, &pawn_promotions);
            promotions += pawn_promotions;
        } else if (piece & attack_slider_bits(pinner - king)) {
            n += SQUARE_SETS.between_count[sq_index(king)][sq_index(pinner)];
        }
    }
    counts += pawn_move_rank_counts<Us>(own_pawns & ~pinned, occupied, them_set, ~SquareSet{0}, &pawn_promotions);
    promotions += pawn_promotions;
    n += 3 * rank_counts_total(promotions);
    for (const Square *p = board->piece_list[Us] + 1; *p != SquareNone; p++) {
        const int piece = board->cells[*p], from = sq_index(*p);
        if (pinned & sq_bit(*p))
            continue;
        else if (piece_is_knight(piece))
            counts += set_rank_counts(SQUARE_SETS.knight[from] & ~own);
        else if (piece_is_queen(piece))
            n += count_slider_moves<QUEEN_DIRECTIONS>(occupied, turned, own, from, SQUARE_SETS.king[from]);
        else if (piece_is_rook(piece))
            n += count_slider_moves<ROOK_DIRECTIONS>(occupied, turned, own, from, LINE_TARGETS.straight[from]);
        else if (piece_is_bishop(piece))
            n += count_slider_moves<BISHOP_DIRECTIONS>(occupied, turned, own, from, LINE_TARGETS.diagonal[from]);
        else  // a second king (a position the FEN reader takes but chess does not have)
            return count_by_listing(board, info);
    }
    n += rank_counts_total(counts);

    const Square ep = board->ep_target;
    if (ep != SquareNone) {
        constexpr int back_a = Us == White ? -17 : 15, back_h = Us == White ? -15 : 17;  // to the capturers
        n += board->cells[ep + back_a] == pawn_of(Us) && !move_en_passant_exposes(board, king, ep + back_a, ep);
        n += board->cells[ep + back_h] == pawn_of(Us) && !move_en_passant_exposes(board, king, ep + back_h, ep);
    }

    SquareSet safe = 0;
    for (SquareSet steps = SQUARE_SETS.king[sq_index(king)] & ~own; steps != 0; steps &= steps - 1) {
        const int to = set_lowest(steps);
        if (attack_square_hit(board, sq_from_index(to), them)) continue;
        safe |= SquareSet{1} << to;
        n++;
    }
    if (board->castle_rights == 0) return n;
    if (!board->castle_general) return n + count_standard_castles(board, safe, them);
    MoveList castles;
    movelist_clear(&castles);
    movegen_castles(board, &castles);
    for (int i = 0; i < castles.count; i++) n += !attack_square_hit(board, move_target(castles.moves[i]), them);
    return n;
}

void pawn_sets_build(const Board *board, PawnSets *sets) {
    for (int c = 0; c < 2; c++) {
        sets->pawns[c] = 0;
        for (const Square *p = board->pawn_list[c]; *p != SquareNone; p++) sets->pawns[c] |= sq_bit(*p);
    }
}

// The side that did not move loses at most the pawn taken: on the destination, or for en
// passant on a square the move emptied. The mover's pawns lose the origin and gain the
// destination when a pawn (not a promotion) stands there.
void pawn_sets_after_move(const Board *board, const PawnSets *before, Move move, PawnSets *after) {
    const Colour waiting = board->side, mover = colour_other(waiting);
    after->pawns[waiting] = before->pawns[waiting] & board->men[waiting];
    const Square to = move_target(move);
    after->pawns[mover] = (before->pawns[mover] & ~sq_bit(move_origin(move))) |
                          (board->cells[to] == pawn_of(mover) ? sq_bit(to) : 0);
}

// Only the debug builds' asserts call it.
[[maybe_unused]] static inline int pawn_sets_match(const Board *board, const PawnSets *sets) {
    PawnSets built;
    pawn_sets_build(board, &built);
    return memcmp(&built, sets, sizeof built) == 0;
}

// Whether an enemy man attacks the king of Us, and if not its pinned men, found from the
// enemy men on the king's lines and knight steps instead of the whole enemy list.
template <int Us>
static inline int checked_or_pins(const Board *board, const PawnSets *sets, PinList *pins) {
    constexpr Piece their_pawn = pawn_of(colour_other(Us));
    constexpr int pawn_a = Us == White ? 15 : -17, pawn_h = Us == White ? 17 : -15;  // to the enemy pawns
    const int *cells = board->cells;
    const Square king = board_king(board, Us);
    const int king_index = sq_index(king);
    // Enemy pawns check only from the two squares tested first; the rest are their pieces.
    const SquareSet occupied = board->occupied;
    const SquareSet their_pieces = occupied & ~board->men[Us] & ~sets->pawns[colour_other(Us)];
    if (cells[king + pawn_a] == their_pawn || cells[king + pawn_h] == their_pawn) return 1;
    for (SquareSet near = SQUARE_SETS.knight[king_index] & their_pieces; near != 0; near &= near - 1)
        if (piece_is_knight(cells[sq_from_index(set_lowest(near))])) return 1;
    pins->count = 0;
    for (SquareSet aligned = LINE_TARGETS.lines[king_index] & their_pieces; aligned != 0; aligned &= aligned - 1) {
        const int index = set_lowest(aligned);
        const Square from = sq_from_index(index);
        if (!(cells[from] & attack_slider_bits(king - from))) continue;
        const SquareSet between = SQUARE_SETS.between[king_index][index] & occupied;
        if (between == 0) return 1;
        if ((between & (between - 1)) != 0 || !(between & board->men[Us])) continue;
        pins->shield[pins->count] = sq_from_index(set_lowest(between));
        pins->pinner[pins->count] = from;
        pins->count++;
    }
    return 0;
}

int movegen_count_legal_unless_checked(const Board *board, const PawnSets *sets) {
    assert(pawn_sets_match(board, sets));
    PinList pins;
    if (board->side == White)
        return checked_or_pins<White>(board, sets, &pins) ? -1
                                                          : count_legal_on_sets<White>(board, nullptr, sets, &pins);
    return checked_or_pins<Black>(board, sets, &pins) ? -1 : count_legal_on_sets<Black>(board, nullptr, sets, &pins);
}

int movegen_count_legal(const Board *board, const CheckInfo *info) {
    PawnSets sets;
    pawn_sets_build(board, &sets);
    PinList pins;
    pins.count = pinned_squares(board, info, pins.shield, pins.pinner);
    return board->side == White ? count_legal_on_sets<White>(board, info, &sets, &pins)
                                : count_legal_on_sets<Black>(board, info, &sets, &pins);
}
