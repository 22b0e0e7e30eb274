#include "movegen/leaf_count.h"

#include <assert.h>
#include <string.h>

#include "core/slider_reach.h"
#include "core/square.h"
#include "core/square_sets.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "platform/processor.h"

// The counting below works on 64-bit square sets (bit i for square index i); a slider's
// moves are its reach (core/slider_reach.h) less its own side's men. The eight rays from
// each square index to the edges, built at compile time.
struct LineTargetTables {
    SquareSet lines[64];  // the eight rays from the square to the edges
};

static consteval LineTargetTables line_target_tables_build() {
    LineTargetTables t{};
    for (int from = 0; from < 64; from++)
        for (int d = 0; d < 8; d++) t.lines[from] |= SQUARE_SETS.ray[from][d];
    return t;
}

static constexpr LineTargetTables LINE_TARGETS = line_target_tables_build();

// Counting the squares of many sets: by bit arithmetic, per-rank counts added up and summed
// once at the end (core/square_sets.h); with Instruction, in code compiled for the processor's
// population-count instruction, each set's count at once. Parts add up either way.
template <bool Instruction>
[[gnu::always_inline]] static inline SquareSet count_part(SquareSet set) {
    return Instruction ? (SquareSet)__builtin_popcountll(set) : set_rank_counts(set);
}
template <bool Instruction>
[[gnu::always_inline]] static inline int count_total(SquareSet parts) {
    return Instruction ? (int)parts : rank_counts_total(parts);
}

// Per-rank counts of the pawn moves of Us onto targets: pushes, double pushes and the two
// captures, a promotion counted once (the caller adds the other three kinds).
template <int Us, bool Instruction>
[[gnu::always_inline]] static inline SquareSet pawn_move_rank_counts(SquareSet pawns, SquareSet occupied,
                                                                     SquareSet them, SquareSet targets,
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
                      ? count_part<Instruction>(push & last_rank) + count_part<Instruction>(towards_a & last_rank) +
                            count_part<Instruction>(towards_h & last_rank)
                      : 0;
    return count_part<Instruction>(push) + count_part<Instruction>(twice) + count_part<Instruction>(towards_a) +
           count_part<Instruction>(towards_h);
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
static constexpr SquareSet STANDARD_CASTLE_PATHS[4] = {SQUARE_SETS.between[4][7], SQUARE_SETS.between[4][0],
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

// The legal moves of a side not in check, counted on square sets. A pinned piece keeps the
// moves that stay on its line: the squares between the king and the pinner and the pinner's
// own square, which a slider along that line reaches all of, a pawn those of its pushes or
// captures that land there, a knight none. info may be null; only the fallback for a second
// king needs it and then gathers it.
template <int Us, bool Instruction>
[[gnu::always_inline]] static inline int count_legal_on_sets(const Board *board, const CheckInfo *info,
                                                             const PawnSets *sets, const PinList *pin_list) {
    constexpr Colour them = colour_other(Us);
    const int pin_count = pin_list->count;
    const Square *pins = pin_list->shield, *pinners = pin_list->pinner;
    const Square king = board_king(board, Us);
    const SquareSet occupied = board->occupied;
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
            counts += pawn_move_rank_counts<Us, Instruction>(sq_bit(from), occupied, them_set, line, &pawn_promotions);
            promotions += pawn_promotions;
        } else if (piece & attack_slider_bits(pinner - king)) {
            n += SQUARE_SETS.between_count[sq_index(king)][sq_index(pinner)];
        }
    }
    counts += pawn_move_rank_counts<Us, Instruction>(own_pawns & ~pinned, occupied, them_set, ~SquareSet{0},
                                                     &pawn_promotions);
    promotions += pawn_promotions;
    n += 3 * count_total<Instruction>(promotions);
    for (const Square *p = board->piece_list[Us] + 1; *p != SquareNone; p++) {
        const int piece = board->cells[*p], from = sq_index(*p);
        if (pinned & sq_bit(*p))
            continue;
        else if (piece_is_knight(piece))
            counts += count_part<Instruction>(SQUARE_SETS.knight[from] & ~own);
        else if (piece_is_queen(piece))
            counts += count_part<Instruction>((reach_bishop(occupied, from) | reach_rook(occupied, from)) & ~own);
        else if (piece_is_rook(piece))
            counts += count_part<Instruction>(reach_rook(occupied, from) & ~own);
        else if (piece_is_bishop(piece))
            counts += count_part<Instruction>(reach_bishop(occupied, from) & ~own);
        else  // a second king: the FEN reader refuses one, so only a Board set up otherwise
            return count_by_listing(board, info);
    }
    n += count_total<Instruction>(counts);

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
        const Square from = sq_from_index(set_lowest(aligned));
        if ((cells[from] & attack_slider_bits(king - from)) && movegen_pin_on_line(board, king, from, pins)) return 1;
    }
    return 0;
}

template <bool Instruction>
[[gnu::always_inline]] static inline int count_legal_unless_checked(const Board *board, const PawnSets *sets) {
    assert(pawn_sets_match(board, sets));
    PinList pins;
    if (board->side == White)
        return checked_or_pins<White>(board, sets, &pins)
                   ? -1
                   : count_legal_on_sets<White, Instruction>(board, nullptr, sets, &pins);
    return checked_or_pins<Black>(board, sets, &pins)
               ? -1
               : count_legal_on_sets<Black, Instruction>(board, nullptr, sets, &pins);
}

int movegen_count_legal_unless_checked(const Board *board, const PawnSets *sets) {
    return count_legal_unless_checked<false>(board, sets);
}

PROCESSOR_TARGET_POPCOUNT int movegen_count_legal_unless_checked_counting(const Board *board, const PawnSets *sets) {
    return count_legal_unless_checked<true>(board, sets);
}

int movegen_count_legal(const Board *board, const CheckInfo *info) {
    PawnSets sets;
    pawn_sets_build(board, &sets);
    PinList pins;
    movegen_pins(board, info, &pins);
    return board->side == White ? count_legal_on_sets<White, false>(board, info, &sets, &pins)
                                : count_legal_on_sets<Black, false>(board, info, &sets, &pins);
}
