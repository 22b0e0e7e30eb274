/*
 * Turns command-line text into a Board, checks folder lists and carries the commands' output.
 * Position text passes through the engine's FEN reader, then a check of its counters, and only an
 * accepted board is given the engine's piece-square tables. Two return conventions meet here: the
 * checking helpers return 1 for good and 0 for refused, while position loading returns an exit
 * status, 0 for good and 2 for bad.
 */
#include "tool_common.h"

#include <cstdio>
#include <cstring>

#include "core/option_rows.h"
#include "platform/files.h"
#include "tablebase/loader.h"

constexpr int FEN_TEXT_SIZE = 1024;

// The counters after the four FEN fields, when given: a half-move clock and a full-move
// number, each a whole number in its range; at most six fields in all.
static int fen_counters_fit(const char *fen, char *why, int size) {
    static const struct {
        const char *name;
        long min, max;
    } COUNTERS[] = {{"half-move clock", 0, 4095}, {"full-move number", 1, 999999999}};
    int field = 0;
    for (const char *c = fen; *c != '\0';) {
        while (*c == ' ') c++;
        if (*c == '\0') break;
        const char *end = c;
        while (*end != '\0' && *end != ' ') end++;
        const int length = (int)(end - c);
        // Tested before the table lookup, so the index field - 4 below can only be 0 or 1.
        if (field >= 6) {
            snprintf(why, (size_t)size, "extra argument \"%.*s\" after the FEN", length, c);
            return 0;
        }
        if (field >= 4) {
            const auto &counter = COUNTERS[field - 4];
            long value = 0;
            int digits = 0;
            // Stops at the first non-digit or after ten digits. The count must then equal the
            // field's length, so "12x" (2 digits of 3), "-1" (0 of 2) and an eleven-digit number
            // are all refused.
            for (const char *d = c; d < end && *d >= '0' && *d <= '9' && digits < 10; d++, digits++)
                value = value * 10 + (*d - '0');
            if (digits != length || value < counter.min || value > counter.max) {
                snprintf(why, (size_t)size, "%s \"%.*s\" is no number from %ld to %ld", counter.name, length, c,
                         counter.min, counter.max);
                return 0;
            }
        }
        field++;
        c = end;
    }
    return 1;
}

int tool_read_fen(const Engine *e, const char *fen, Board *board, char *why, int size) {
    int error_pos = 0;
    if (!board_from_fen_checked(board, fen, &error_pos, options_flag(&e->options, OptionId::UCIChess960))) {
        snprintf(why, (size_t)size, "bad FEN (pos=%d): %s", error_pos, fen);
        return 0;
    }
    // The counters are checked after the board has been read, so on a 0 the caller must not use
    // what board holds.
    return fen_counters_fit(fen, why, size);
}

int tool_position_from_args(const Engine *e, int argc, char **argv, Board *board) {
    if (argc == 0) {
        board_from_fen(board, START_FEN, options_flag(&e->options, OptionId::UCIChess960));
        board_use_piece_squares(board, &e->eval_params.piece_squares);
        return 0;
    }
    char fen[FEN_TEXT_SIZE];
    size_t length = 0;
    for (int i = 0; i < argc; i++) {
        size_t part = strlen(argv[i]);
        // The 2 reserves room for a joining blank and the final null. It is counted for the first
        // argument too, so a single argument may have at most 1022 bytes.
        if (length + part + 2 > sizeof fen) {
            fputs("tovel-tool: position text too long\n", stderr);
            return 2;
        }
        if (i > 0) fen[length++] = ' ';
        memcpy(fen + length, argv[i], part);
        length += part;
    }
    fen[length] = '\0';
    // Larger than the FEN buffer, because the refusal message quotes the whole text after its own
    // words.
    char why[FEN_TEXT_SIZE + 64];
    if (!tool_read_fen(e, fen, board, why, (int)sizeof why)) {
        fprintf(stderr, "tovel-tool: %s\n", why);
        return 2;
    }
    board_use_piece_squares(board, &e->eval_params.piece_squares);
    return 0;
}

int tool_folders_exist(const char *command, const char *folders) {
    for (const char *c = folders; *c != '\0';) {
        const char *end = strchr(c, PATH_LIST_SEPARATOR);
        const size_t length = end != nullptr ? (size_t)(end - c) : strlen(c);
        char folder[4096];
        // Two separators in a row give length 0, which is skipped.
        if (length > 0 && length < sizeof folder) {
            memcpy(folder, c, length);
            folder[length] = '\0';
            if (!files_folder_exists(folder)) {
                fprintf(stderr, "tovel-tool %s: no folder \"%s\"\n", command, folder);
                return 0;
            }
        }
        c += length;
        if (*c == PATH_LIST_SEPARATOR) c++;
    }
    return 1;
}

void tool_print_line(const char *line) { puts(line); }

static void print_line_to(void *, const char *line) { puts(line); }

LineSink tool_sink() { return LineSink{print_line_to, nullptr}; }

int tool_usage(const char *command, const char *synopsis) {
    fprintf(stderr, "usage: tovel-tool %s %s\n", command, synopsis);
    return 2;
}

// Standard error keeps the loader's report out of the command's own output.
static void print_tablebase_line(const char *line, void *) { fprintf(stderr, "tovel-tool: %s\n", line); }

// Reads the value back from the options, so it must run after the new one is stored. Other options
// need nothing more here.
void tool_option_stored(Engine *e, OptionId id) {
    if (id == OptionId::SyzygyPath)
        tablebase_load(options_value(&e->options, OptionId::SyzygyPath), print_tablebase_line, nullptr);
}
