#pragma once
// Helpers shared by the tool's commands.
#include "core/board.h"
#include "protocol/dev_commands.h"
#include "protocol/engine.h"

// The FEN of the usage lines: what a position argument may hold.
constexpr char TOOL_FEN_RANGES[] =
    "FEN: one argument or several, at most six fields; half-move clock 0..4095, full-move number 1..999999999";

// Loads the position named by the arguments: all of them joined by single blanks form a FEN
// text; with no arguments, the start position. Returns 0 on success; on a FEN the engine
// refuses, one of more than six fields (an extra argument) or one whose counters are no
// numbers in their ranges it writes a message naming the fault to standard error and returns
// 2 (the tool's status for a bad argument).
int tool_position_from_args(const Engine *e, int argc, char **argv, Board *board);

// Loads one FEN text as tool_position_from_args does; 0 and the fault in why (size bytes)
// when it is refused.
int tool_read_fen(const Engine *e, const char *fen, Board *board, char *why, int size);

// 1 when every folder of a folder list (SyzygyPath form, empty entries skipped) exists;
// otherwise 0, after "tovel-tool COMMAND: no folder \"F\"" on standard error.
int tool_folders_exist(const char *command, const char *folders);

// Prints one line of a command's output and a line feed on standard output.
void tool_print_line(const char *line);
// The same, as the sink of the shared developer commands.
LineSink tool_sink();

// What "setoption" does beyond storing a value, for a --set that stored one in row id:
// SyzygyPath loads the tables of its folders, the loader's report on standard error.
void tool_option_stored(Engine *e, OptionId id);

// Writes "usage: tovel-tool <command> <synopsis>" to standard error and returns 2.
int tool_usage(const char *command, const char *synopsis);
