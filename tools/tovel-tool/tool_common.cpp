/*
 * Joins a command's remaining arguments into a board position and supplies its output and usage
 * text. Bad input is reported on standard error and returned as 2, which a command can pass on as
 * its exit status.
 */
#include "tool_common.h"

#include <cstdio>
#include <cstring>

#include "core/option_table.h"

constexpr int FEN_TEXT_SIZE = 1024;

int tool_position_from_args(const Engine *e, int argc, char **argv, Board *board) {
    if (argc == 0) {
        board_from_fen(board, START_FEN, options_flag(&e->options, OptionId::UCIChess960));
        return 0;
    }
    char fen[FEN_TEXT_SIZE];
    size_t length = 0;
    for (int i = 0; i < argc; i++) {
        size_t part = strlen(argv[i]);
        // The 2 leaves room for a blank and the terminating null, so a single argument may hold at
        // most 1022 characters.
        if (length + part + 2 > sizeof fen) {
            fputs("tovel-tool: position text too long\n", stderr);
            return 2;
        }
        if (i > 0) fen[length++] = ' ';
        memcpy(fen + length, argv[i], part);
        length += part;
    }
    fen[length] = '\0';
    int error_pos = 0;
    if (!board_from_fen_checked(board, fen, &error_pos, options_flag(&e->options, OptionId::UCIChess960))) {
        fprintf(stderr, "tovel-tool: bad FEN (pos=%d): %s\n", error_pos, fen);
        return 2;
    }
    return 0;
}

void tool_print_line(const char *line) { puts(line); }

static void print_line_to(void *, const char *line) { puts(line); }

// The sink function ignores its context, hence the nullptr.
LineSink tool_sink() { return LineSink{print_line_to, nullptr}; }

int tool_usage(const char *command, const char *synopsis) {
    fprintf(stderr, "usage: tovel-tool %s %s\n", command, synopsis);
    return 2;
}
