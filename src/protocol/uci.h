#pragma once
// The UCI command loop: reads one line at a time, decides by the protocol flags whether the
// command is honoured in the engine's current state, and acts. While a search runs, the
// search re-enters the dispatcher from its checkpoints through uci_poll_input, so "stop",
// "ponderhit", "isready", "uci" and "quit" act without a second thread; a command that needs
// the idle engine is held for the search's end or refused aloud.
#include "protocol/engine.h"
#include "tovel_version.h"  // TOVEL_VERSION, for "id name" (written by the build)

// Clears the search flags, resets the search records, then handles lines until "quit" or the
// end of input ends the process. Never returns.
[[noreturn]] void uci_main_loop(Engine *e);

// The line as the commands read it, in place: the end trimmed of carriage returns, blanks and
// tabs, tabs made blanks, each run of blanks one blank (except in the value of a "setoption"
// line, kept as sent), leading white space skipped. Returns where the command starts.
// Normalising a normalised line changes nothing.
char *uci_normalise_line(char *line);

// Acts on one line already read (the dispatcher behind uci_handle_line; line may be modified),
// normalised first. Besides the UCI commands, while idle: "d", "eval" and "go perft N" for
// people at the keyboard.
void uci_dispatch(Engine *e, char *line);

// "position", given the whole line (which it may modify).
void uci_parse_position(Engine *e, char *line);

// The closing lines of a search: time and nodes, hash fill, "bestmove" (with "ponder" when
// the principal variation holds a real second move). A search without legal moves sends
// "bestmove 0000".
void uci_send_best_move(Engine *e);
