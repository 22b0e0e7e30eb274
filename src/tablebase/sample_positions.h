#pragma once
// One position of a table's men, for touching the table before any search: legal, White to
// move, without castling rights or an en-passant target, and with no capture for White, so
// that a win/draw/loss probe of it must read that table itself (and none of the smaller ones
// a capture would lead to).
#include "tablebase/library.h"

// Writes into pos a position of the men of the table named name ("KRPvKR.rtbw": White has the
// men before the "v"). 0 when the name holds no such men or no position was found.
int tablebase_sample_position(const char *name, TablebasePosition *pos);
