#pragma once
// Attack tables indexed by the difference of two squares of the 16-wide grid, the attack
// and line tests built on them, and the per-node check information.
//
// For an attacker on a and a target t, delta = t - a lies in -119..119 for real squares;
// every table has 240 entries read at delta + 120. On this grid each (direction,
// distance) pair has its own delta, so no entry belongs to two directions.

#include <type_traits>

#include "core/board.h"
#include "core/square.h"
#include "core/square_sets.h"

constexpr int ATTACK_TABLE_SIZE = 240;
constexpr int ATTACK_TABLE_OFFSET = 120;

// Built by the compiler (attack.cpp).
extern const int (&SLIDER_STEP)[ATTACK_TABLE_SIZE];  // unit step d for delta = k d (k = 1..7), else 0
extern const int (&ATTACK_BITS)[ATTACK_TABLE_SIZE];  // kind bits of the pieces that attack along delta
extern const int (&SLIDER_BITS)[ATTACK_TABLE_SIZE];  // the DiagonalBit and StraightBit parts only

static inline int attack_slider_step(int delta) { return SLIDER_STEP[delta + ATTACK_TABLE_OFFSET]; }
static inline int attack_bits(int delta) { return ATTACK_BITS[delta + ATTACK_TABLE_OFFSET]; }
static inline int attack_slider_bits(int delta) { return SLIDER_BITS[delta + ATTACK_TABLE_OFFSET]; }

// The checkers a CheckInfo records: no move gives more than a double check (the FEN reader
// refuses positions with more), and from two on the evasions are king moves alone.
constexpr int CHECK_MAX_CHECKERS = 2;
// The enemy sliders it records: a legal position holds at most 13 (queen, two rooks, two
// bishops and eight promoted pawns).
constexpr int CHECK_MAX_LINES = 13;

// Checkers and the enemy sliders aligned with the side to move's king behind at least one
// occupied square (a pinner has one own blocker between, an x-ray several of either colour;
// users check the line themselves). Valid until the Board changes.
struct CheckInfo {
    Square king_square;
    int checker_count;                            // 0..CHECK_MAX_CHECKERS
    int line_count;                               // 0..CHECK_MAX_LINES
    Square checker_from[CHECK_MAX_CHECKERS + 1];  // then SquareNone
    Square line_from[CHECK_MAX_LINES + 1];        // then SquareNone
    int checker_step[CHECK_MAX_CHECKERS + 1];     // unit step from the king towards the checker; 0 for pawn or knight
    int line_step[CHECK_MAX_LINES + 1];           // unit step from the king towards the slider; then 0
};
static_assert(std::is_trivially_destructible_v<CheckInfo>);

// Some piece of colour attacks sq; what stands on sq itself is not examined.
static inline int attack_square_hit(const Board *board, Square sq, Colour colour) {
    const int *cells = board->cells;
    if (colour == White) {
        if (cells[sq - 17] == WhitePawn || cells[sq - 15] == WhitePawn) return 1;
    } else {
        if (cells[sq + 15] == BlackPawn || cells[sq + 17] == BlackPawn) return 1;
    }
    // A piece on a line or step towards sq reaches it when no square between is occupied
    // (none lies between for a knight's or a king's step).
    for (const int *list = board->piece_list[colour]; *list != SquareNone; list++) {
        const int from = *list;
        if ((cells[from] & attack_bits(sq - from)) && !(board->occupied & sq_between(from, sq))) return 1;
    }
    return 0;
}

// Piece p, standing on from (it need not be there), attacks to through empty squares.
static inline int attack_piece_reaches(const Board *board, Piece piece, Square from, Square to) {
    return (piece & attack_bits(to - from)) && !(board->occupied & sq_between(from, to));
}

// With from treated as empty, a slider of colour stands behind from, seen from to, and
// attacks to along the line through from. With to = own king and colour = enemy: the piece
// on from is pinned; with to = enemy king and colour = own: moving it discovers an attack.
static inline int attack_slider_behind(const Board *board, Square from, Square to, Colour colour) {
    const int *cells = board->cells;
    const int step = attack_slider_step(to - from);
    if (step == 0 || (board->occupied & sq_between(from, to))) return 0;
    int s = from - step;
    while (cells[s] == Empty) s -= step;  // ends on a piece or on OffBoard
    const int q = cells[s];
    return (q & colour_bit(colour)) != 0 && (q & attack_slider_bits(step)) != 0;
}

static inline int attack_colour_in_check(const Board *board, Colour colour) {
    return attack_square_hit(board, board_king(board, colour), colour_other(colour));
}

// Fills the record for the side to move. Checkers: pawns first, then pieces in enemy list
// order; lines in enemy list order.
void attack_gather(const Board *board, CheckInfo *info);
// The number of enemy men attacking the king of the side to move, found as attack_gather finds
// them but not bounded by CHECK_MAX_CHECKERS (the FEN reader refuses more than two).
int attack_checker_count(const Board *board);
