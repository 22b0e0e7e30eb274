#pragma once
// The protocol's side of the option table (core/option_rows.h): the checks of a value a
// client sends and their "info string" messages, the "setoption" command, and the listing of
// rows in reply to "uci".
#include "core/option_rows.h"
#include "protocol/engine.h"

// 1 in a tuning build (TOVEL_TUNE), 0 otherwise.
int options_tuning_build();

// A spin row's bounds in this build: the declared ones, widened in a tuning build for the few
// spins whose default sits at an end of the declared range and whose search is sound past it
// ("NullMove Reduction" up to 4, "Knight Back Rank" and "Queen Centre" down to -10). 0 (and
// nothing stored) for a row that is no spin.
int options_bounds(OptionId id, int *min, int *max);

enum class OptionVerdict { Stored, Clamped, Refused };

// Checks text against row id's kind and stores it: a spin takes a whole decimal number within
// its bounds (one outside them is clamped to the nearer bound: Clamped), a check "true" or
// "false" in any case, a combo one of its choices in any case, a string any text; anything
// else is Refused and the old value kept. For Clamped and Refused, message (size bytes) gets
// the line to show, "option NAME: VALUE is not a number, kept 16" and the like (the value as
// sent, unprintable bytes escaped); it is empty for Stored. A button is Refused: it is
// pressed, never set.
OptionVerdict options_set_checked(OptionValues *values, OptionId id, const char *text, char *message, int size);

// "setoption", given the whole line (which it may modify): a value goes through
// options_set_checked, each message as an "info string" line (interfaces ignore those, the
// person at the keyboard reads them); a name that no row has or aliases is said the same way;
// a button ("Clear Hash") is pressed by its name, with or without a value; a new SyzygyPath
// loads its tables.
void options_setoption(Engine *e, char *line);

// Sends "option name %s type %s default %s" for every announced row, with the current value
// ("option name %s type button" for a button, which has none). A tuning build (TOVEL_TUNE)
// then lists, in table order under their aliases, hidden rows too, every tunable spin
// (options_tunable) as "option name ALIAS type spin default VALUE min MIN max MAX" and every
// unlisted check or combo a tunable spin waits for (options_switch) as a check or combo line,
// and every other listed row whose name has a blank ("Move Overhead", for frameworks whose
// option lists are parted by blanks); a listed row whose alias is its name ("Pawn") is not
// listed twice.
void options_announce(Engine *e);
