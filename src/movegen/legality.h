#pragma once
// Legality of pseudo-legal moves of a side that is NOT in check (a side in check gets legal
// moves from the evasion generator), decided without playing the move.

#include "core/attack.h"
#include "core/board.h"
#include "core/move.h"
#include "core/square_sets.h"

// The full test, for the moves the quick one below cannot settle: king moves (the target not
// attacked), en passant (judged with both pawns lifted), and moves of a piece on a recorded
// line from the king to an enemy slider (simulated on that line).
int move_is_legal_slow(const Board *board, Move move, const CheckInfo *info);

// 1 when the move leaves the mover's king unattacked. info is the position's CheckInfo.
// Inline because the searches and perft ask it for nearly every move: a piece that stands on
// no recorded line from the king shields it from nothing and may move freely.
static inline int move_is_legal_pinned(const Board *board, Move move, const CheckInfo *info) {
    // King moves are recognised by the origin bits of the move, which needs no read of the
    // Board; en passant by its flag.
    int king_bits = sq_index(info->king_square) << MOVE_ORIGIN_SHIFT;
    if ((move & MOVE_ORIGIN_BITS) == king_bits || (move & MOVE_FLAG_MASK) == MoveEnPassant)
        return move_is_legal_slow(board, move, info);
    if (info->line_count == 0) return 1;
    if (attack_slider_step(move_origin(move) - info->king_square) == 0) return 1;
    return move_is_legal_slow(board, move, info);
}

// Keeps, in place and in their order, the moves (with their values) for which
// move_is_legal_pinned holds, and sets the count to their number. The pins are found once
// for the whole list.
void movelist_keep_legal(const Board *board, MoveList *list, const CheckInfo *info);
// The number of moves of the list for which move_is_legal_pinned holds.
int movelist_count_legal(const Board *board, const MoveList *list, const CheckInfo *info);

// The men of the side to move that alone shield its king from an enemy slider, and the
// slider behind each (at most one man per line).
struct PinList {
    int count;
    Square shield[CHECK_MAX_LINES];
    Square pinner[CHECK_MAX_LINES];
};

// The line from the king of the side to move to the enemy slider on slider, which attacks
// along it: 1 when no man stands between (a check); else 0, and when the one man between is of
// the side to move, it is appended to pins with the slider.
static inline int movegen_pin_on_line(const Board *board, Square king, Square slider, PinList *pins) {
    const SquareSet between = sq_between(king, slider) & board->occupied;
    if (between == 0) return 1;
    if ((between & (between - 1)) == 0 && (between & board->men[board->side])) {
        pins->shield[pins->count] = sq_from_index(set_lowest(between));
        pins->pinner[pins->count] = slider;
        pins->count++;
    }
    return 0;
}
// The pins of the sliders on info's lines, in line order.
void movegen_pins(const Board *board, const CheckInfo *info, PinList *pins);

// 1 when the en-passant capture from-to (the taken pawn on to XOR 16) leaves the king on
// king_sq open to an enemy slider. Only the lines through the two lifted pawns are looked at,
// so the answer is complete when no other piece attacks the king.
int move_en_passant_exposes(const Board *board, Square king_sq, Square from, Square to);
