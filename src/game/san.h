#pragma once
// Standard algebraic notation (SAN): the move text of PGN files and test suites ("Nf3",
// "exd5", "O-O", "e8=Q+", "Qh4#"), read in every legal spelling and written in the one
// canonical form.
#include "core/board.h"
#include "core/move.h"

// Why a text names no move.
enum class SanError {
    None,
    Unreadable,  // not SAN at all
    Illegal,     // SAN, but no legal move of the position fits it
    Ambiguous,   // several legal moves fit it
};

// A short description of the error ("no legal move fits it"), for messages.
const char *san_error_text(SanError error);

// The legal move of board that text names. Accepted besides the canonical form: "0-0" and
// "0-0-0", promotions with or without '=' (and in lower case), ':' for a capture, a capture
// mark left out or given for a quiet move, more disambiguation than needed, "e.p." or "ep"
// after an en-passant capture, check and mate marks ("+", "#", "++") right or wrong, and
// the annotation marks "!", "?", "!!", "??", "!?", "?!". A Chess960 castle is "O-O" or
// "O-O-O" as in standard chess. MoveNone with the reason in *error (when not null) when
// no move fits. The Board is returned unchanged.
Move san_read(Board *board, const char *text, SanError *error);

// The NAG of the annotation mark at the end of text ("!" 1, "?" 2, "!!" 3, "??" 4, "!?" 5,
// "?!" 6), 0 when there is none.
int san_annotation_nag(const char *text);

// The canonical SAN of a legal move of board, with its check or mate mark: piece letter,
// the origin's file or rank (or both) only when another piece of the kind reaches the same
// square, 'x' for a capture, the destination, "=Q" for a promotion. Writes at most size
// bytes, a terminating NUL included; returns 0 and writes nothing when size is below
// SAN_TEXT_CAPACITY. The Board is returned unchanged.
constexpr int SAN_TEXT_CAPACITY = 8;
int san_write(Board *board, Move move, char *out, int size);
