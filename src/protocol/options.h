#pragma once
// The protocol's side of the option table (core/option_table.h): the list of announced rows in
// reply to "uci". "setoption" lines are parsed by the command loop and stored with
// options_assign.
#include "core/option_table.h"
#include "protocol/engine.h"

// Sends "option name %s type %s default %s" for every announced row, with the current value
// ("option name %s type button" for a button, which has none).
void options_announce(Engine *e);
