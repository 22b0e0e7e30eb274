// epd FILE [MILLISECONDS]: a test suite in EPD form. Each line holds the four FEN fields and
// operations such as bm (best moves), am (moves to avoid) and id; moves are in SAN (Nf3,
// exd5, O-O, e8=Q+) or UCI form (g1f3). Every position is searched for the given time
// (default 1000 ms) from a fresh state; a position is solved when the move found is one of
// the bm moves (if any are given) and none of the am moves. A line whose FEN or bm/am moves
// cannot be read is named on standard error and skipped; the status is then 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/move.h"
#include "core/option_rows.h"
#include "game/san.h"
#include "movegen/generate.h"
#include "platform/files.h"
#include "protocol/bench.h"
#include "search/driver.h"
#include "tool_commands.h"
#include "tool_common.h"

// The legal move that text names, in UCI or SAN form; MoveNone when none does (or several do).
static Move epd_parse_move(Board *board, const char *text) {
    MoveList legal;
    movegen_legal(board, &legal);
    const Move uci = move_from_text(board, text);
    for (int i = 0; i < legal.count; i++)
        if (uci != MoveNone && legal.moves[i] == uci) return uci;
    return san_read(board, text, nullptr);
}

// Moves of one operation ("bm Nf3 e4;"), parsed against the board. The first token that names
// no legal move is copied to unread (16 bytes), which stays empty when every token reads.
static int epd_read_moves(Board *board, const char *operations, const char *opcode, Move *moves, int capacity,
                          char *unread) {
    const size_t opcode_length = strlen(opcode);
    for (const char *p = operations; (p = strstr(p, opcode)) != nullptr; p += opcode_length) {
        const int starts = p == operations || p[-1] == ' ' || p[-1] == ';';
        if (!starts || p[opcode_length] != ' ') continue;
        const char *q = p + opcode_length;
        int count = 0;
        while (*q != '\0' && *q != ';') {
            while (*q == ' ') q++;
            char token[16];
            int length = 0;
            while (*q != '\0' && *q != ' ' && *q != ';') {
                if (length < 15) token[length++] = *q;
                q++;
            }
            token[length] = '\0';
            if (length > 0 && count < capacity) {
                const Move move = epd_parse_move(board, token);
                if (move != MoveNone)
                    moves[count++] = move;
                else if (unread[0] == '\0')
                    memcpy(unread, token, (size_t)length + 1);
            }
        }
        return count;
    }
    return 0;
}

// Copies the quoted text after id, cut to fit size; without an id the result is the empty string,
// which is printed as a dash.
static void epd_read_id(const char *operations, char *id, size_t size) {
    id[0] = '\0';
    const char *p = strstr(operations, "id \"");
    if (p == nullptr) return;
    p += 4;
    size_t length = 0;
    while (p[length] != '\0' && p[length] != '"' && length + 1 < size) length++;
    memcpy(id, p, length);
    id[length] = '\0';
}

static int contains(const Move *moves, int count, Move move) {
    for (int i = 0; i < count; i++)
        if (moves[i] == move) return 1;
    return 0;
}

int tool_cmd_epd(Engine *e, int argc, char **argv) {
    if (argc < 1 || argc > 2) return tool_usage("epd", EPD_SYNOPSIS);
    int milliseconds = 1000;
    if (argc == 2) {
        char *end = nullptr;
        const long value = strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || value < 0 || value > 3600000) return tool_usage("epd", EPD_SYNOPSIS);
        milliseconds = (int)value;
    }
    char why[128];
    FILE *file = files_open_read_text(argv[0], why, (int)sizeof why);  // a FIFO without a writer reads as empty
    if (file == nullptr) {
        fprintf(stderr, "tovel-tool epd: cannot open %s: %s\n", argv[0], why);
        return 2;
    }
    static Board board;
    char line[4096];
    int total = 0, solved = 0, bad = 0;
    for (int line_number = 1; fgets(line, sizeof line, file) != nullptr; line_number++) {
        line[strcspn(line, "\r\n")] = '\0';
        // The four FEN fields, then the operations.
        char *p = line;
        for (int field = 0; field < 4 && *p != '\0'; field++) {
            while (*p == ' ') p++;
            while (*p != '\0' && *p != ' ') p++;
        }
        if (p == line || *line == '#') continue;
        // A line that cannot be read is named and skipped; the status says that one was.
        char fen[256];
        const size_t fen_length = (size_t)(p - line);
        int error_pos = 0;
        if (fen_length + 5 >= sizeof fen) {
            fprintf(stderr, "tovel-tool epd: line %d: the FEN is too long\n", line_number);
            bad++;
            continue;
        }
        memcpy(fen, line, fen_length);
        strcpy(fen + fen_length, " 0 1");
        const char *operations = p;
        if (!board_from_fen_checked(&board, fen, &error_pos, options_flag(&e->options, OptionId::UCIChess960))) {
            fprintf(stderr, "tovel-tool epd: line %d: bad FEN (pos=%d)\n", line_number, error_pos);
            bad++;
            continue;
        }
        Move best[8], avoid[8];
        char unread_best[16] = "", unread_avoid[16] = "";
        const int best_count = epd_read_moves(&board, operations, "bm", best, 8, unread_best);
        const int avoid_count = epd_read_moves(&board, operations, "am", avoid, 8, unread_avoid);
        if (unread_best[0] != '\0' || unread_avoid[0] != '\0') {
            fprintf(stderr, "tovel-tool epd: line %d: %s %s is no legal move of the position\n", line_number,
                    unread_best[0] != '\0' ? "bm" : "am", unread_best[0] != '\0' ? unread_best : unread_avoid);
            bad++;
            continue;
        }
        char id[128];
        epd_read_id(operations, id, sizeof id);
        total++;

        search_new_game(&e->search);
        bench_search(e, &board, 0, milliseconds);
        const Move found = e->search.main_thread.best.move;
        const int ok = (best_count == 0 || contains(best, best_count, found)) && !contains(avoid, avoid_count, found) &&
                       (best_count > 0 || avoid_count > 0);
        solved += ok;
        char text[8];
        move_write_text(&board, found, text, sizeof text);
        printf("%s %s found %s depth %d\n", id[0] ? id : "-", ok ? "solved" : "failed", text,
               e->search.main_thread.best.depth);
        fflush(stdout);
    }
    fclose(file);
    if (bad > 0)
        printf("solved %d of %d, %d lines not read\n", solved, total, bad);
    else
        printf("solved %d of %d\n", solved, total);
    return bad > 0 ? 1 : 0;
}
