#pragma once
// Helpers shared by the tool's commands.
#include "core/board.h"
#include "protocol/dev_commands.h"
#include "protocol/engine.h"

// Loads the position named by the arguments: all of them joined by single blanks form a FEN
// text; with no arguments, the start position. Returns 0 on success; on a malformed FEN it
// writes a message to standard error and returns 2 (the tool's status for a bad argument).
int tool_position_from_args(const Engine *e, int argc, char **argv, Board *board);

// Prints one line of a command's output and a line feed on standard output.
void tool_print_line(const char *line);
// The same, as the sink of the shared developer commands.
LineSink tool_sink();

// Writes "usage: tovel-tool <command> <synopsis>" to standard error and returns 2.
int tool_usage(const char *command, const char *synopsis);
