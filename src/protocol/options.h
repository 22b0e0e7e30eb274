#pragma once
// The protocol's side of the option table (core/option_table.h): the list of announced rows in
// reply to "uci". "setoption" lines are parsed by the command loop and stored with
// options_assign.
#include "core/option_table.h"
#include "protocol/engine.h"

// Sends "option name %s type %s default %s" for every announced row, with the current value
// ("option name %s type button" for a button, which has none). A tuning build (TOVEL_TUNE)
// then lists every tunable spin (options_tunable) under its alias, hidden rows too, as "option
// name ALIAS type spin default VALUE min MIN max MAX"; a listed row whose alias is its name
// ("Pawn") is not listed twice.
void options_announce(Engine *e);

// 1 in a tuning build, 0 otherwise.
int options_tuning_build();
