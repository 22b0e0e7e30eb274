#pragma once
// One position of a table's men, for touching the table before any search: legal, White to
// move, without castling rights or an en-passant target, and with no capture for White, so
// that a win/draw/loss probe of it must read that table itself (and none of the smaller ones
// a capture would lead to).
#include "tablebase/library.h"

// Writes into pos a position of the men of the table named name ("KRPvKR.rtbw": White has the
// men before the "v"). 0 when the name holds no such men or no position was found.
int tablebase_sample_position(const char *name, TablebasePosition *pos);

// The placement field of a FEN text (the men only) for the men of the table named name: kings
// anywhere, pawns on the second to seventh rank, each man on the first free square that
// pick_square(context) gives (its value taken modulo 64). The length written into fen (which
// holds size characters), or 0 for a name of other letters, of more than seven men or without
// a black side.
int tablebase_men_placement(const char *name, int (*pick_square)(void *context), void *context, char *fen, int size);
