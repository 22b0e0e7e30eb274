#include "protocol/uci.h"

#include <cstdlib>
#include <cstring>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "platform/console.h"
#include "platform/text.h"
#include "protocol/dev_commands.h"
#include "protocol/endgame_tables.h"
#include "protocol/log.h"
#include "protocol/options.h"
#include "protocol/startup.h"
#include "search/driver.h"
#include "search/pv.h"
#include "search/time_control.h"
#include "search/tt.h"

UciFlags uci_flags = {0, 0, 0, 0};

static int is_idle() { return !uci_flags.searching && !uci_flags.held_back; }

// A prefix test includes the word's trailing blank: "go" alone is not "go ".
static int has_prefix(const char *line, const char *word) { return strncmp(line, word, strlen(word)) == 0; }

// "stop" and "ponderhit" after the search has ended by itself release the held-back move.
static void release_held_back() {
    if (!uci_flags.searching && uci_flags.held_back) {
        uci_send_best_move();
        uci_flags.held_back = 0;
    }
}

// The outlet for lines made elsewhere: the search's "info" lines, the convenience commands.
static void send_search_line(const char *line) { uci_send("%s", line); }

// "go": the limits from the line, then the search; the best move follows at once unless
// "infinite" or "ponder" holds it back until "stop" or "ponderhit" (and hold_back allows it).
static void uci_go(char *line, int hold_back) {
    const GoFlags flags = parse_go_limits(line);
    search_request.outlets = SearchOutlets{send_search_line, uci_poll_input};
    uci_flags.searching = 1;
    uci_flags.wait_mode = hold_back && (flags.infinite || flags.ponder);
    uci_flags.held_back = 0;
    search_run();
    search_refresh_progress();
    uci_flags.searching = 0;
    uci_flags.held_back = uci_flags.wait_mode;
    if (!uci_flags.held_back) uci_send_best_move();
}

// Interfaces and terminals differ in how they end a line: a carriage return before the line
// feed, or blanks and tabs after the last word, belong to no command.
static void trim_line_end(char *line) {
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t'))
        line[--length] = '\0';
}

// "go perft N": the divide lines and the total of the current position. Depths outside 1..20,
// and a missing one, are ignored (never a search). Like every command, it runs to its end
// before the next line is read.
static void uci_go_perft(const char *depth_text) {
    const long depth = strtol(depth_text, nullptr, 10);
    if (depth < 1 || depth > 20) return;
    static Board board;  // a copy: the current position stays as it is
    board_copy(&board, &search_request.board);
    dev_perft_divide(&board, (int)depth, send_search_line);
}

void uci_dispatch(char *line) {
    trim_line_end(line);
    if (has_prefix(line, "debug ")) {
        return;
    } else if (has_prefix(line, "go perft ") || strcmp(line, "go perft") == 0) {
        if (!is_idle()) return;
        uci_lazy_init();
        uci_go_perft(line + 8);
    } else if (has_prefix(line, "go ")) {
        if (!is_idle()) return;
        uci_lazy_init();
        uci_go(line, 1);
    } else if (strcmp(line, "go") == 0) {
        // Untimed as "go infinite", but the best move is sent as soon as the search ends by
        // itself (at its last iteration), without waiting for "stop".
        if (!is_idle()) return;
        uci_lazy_init();
        char infinite[] = "go infinite";
        uci_go(infinite, 0);
    } else if (strcmp(line, "isready") == 0) {
        if (is_idle()) {
            uci_lazy_init();
            uci_apply_option_changes();
        }
        uci_send("readyok");
    } else if (strcmp(line, "ponderhit") == 0) {
        if (uci_flags.searching) {
            // The search goes on, now ended by its limits (the clock budgets set at "go").
            uci_flags.wait_mode = 0;
            search_request.limits.open_ended = 0;
        } else {
            release_held_back();
        }
    } else if (has_prefix(line, "position ")) {
        if (!is_idle()) return;
        uci_lazy_init();
        uci_parse_position(line);
    } else if (strcmp(line, "quit") == 0) {
        exit(0);
    } else if (has_prefix(line, "setoption ")) {
        if (is_idle()) uci_parse_setoption(line);
    } else if (strcmp(line, "stop") == 0) {
        if (uci_flags.searching) {
            // Only a flag: this runs on top of the search's stack, which leaves by its own
            // abort point at the next checkpoint after the first iteration.
            search_state.stop_requested = 1;
            uci_flags.wait_mode = 0;
        } else {
            release_held_back();
        }
    } else if (strcmp(line, "uci") == 0) {
        uci_send("id name Tovel 1.5");
        uci_send("id author Corvenna");
        options_announce();
        uci_send("uciok");
    } else if (strcmp(line, "d") == 0) {
        if (!is_idle()) return;
        uci_lazy_init();
        dev_board_diagram(&search_request.board, send_search_line);
    } else if (strcmp(line, "eval") == 0) {
        if (!is_idle()) return;
        uci_lazy_init();
        dev_eval_report(&search_request.board, 1, send_search_line);
    } else if (strcmp(line, "ucinewgame") == 0) {
        if (!is_idle() || !uci_flags.initialised) return;
        uci_apply_option_changes();
        search_new_game();
    }
}

void uci_handle_line() {
    // One buffer per call: a line read during a search must not overwrite the "go" line
    // that started it, which is still being parsed further down the stack.
    char line[UCI_LINE_SIZE];
    uci_read_line(line, (int)sizeof line);
    uci_dispatch(line);
}

void uci_poll_input() {
    while (!search_state.stop_requested && input_available()) uci_handle_line();
}

void uci_main_loop() {
    // initialised is left alone: it is still 0 here, and clearing it after the tables were
    // built would build them a second time.
    uci_flags.searching = 0;
    uci_flags.wait_mode = 0;
    uci_flags.held_back = 0;
    search_new_game();
    board_from_fen(&search_request.board, START_FEN);
    for (;;) uci_handle_line();
}

// A token is playable when it converts and is one of the legal moves of the position.
static int is_legal_move(Board *board, Move move) {
    if (move == MoveNone) return 0;
    MoveList legal;
    movegen_legal(board, &legal);
    for (int i = 0; i < legal.count; i++)
        if (legal.moves[i] == move) return 1;
    return 0;
}

void uci_parse_position(char *line) {
    char *fen = strstr(line, "fen ");
    char *moves = strstr(line, "moves ");
    const char *fen_text = START_FEN;  // any line without "fen " starts from the start position
    if (fen != nullptr) {
        if (moves != nullptr) moves[-1] = '\0';  // the FEN ends before the blank of "moves "
        fen_text = fen + 4;
    }
    Board *board = &search_request.board;
    // A malformed FEN ends the process with its message.
    board_from_fen(board, fen_text, options_flag("UCI_Chess960"));
    if (moves == nullptr) return;

    // Tokens are separated by any number of blanks: four characters (from and to square)
    // and an optional promotion letter. The first token that is not a legal move of the
    // position reached ends the list unplayed, with everything after it: the position stays
    // where the last good move left it.
    char *text = moves + 6;
    for (;;) {
        while (*text == ' ') text++;
        if (*text == '\0') return;
        char *end = text;
        while (*end != '\0' && *end != ' ') end++;
        size_t length = (size_t)(end - text);
        if (length < 4 || length > 5) return;
        char token[6];
        memcpy(token, text, length);
        token[length] = '\0';
        Move move = move_from_text(board, token);
        if (!is_legal_move(board, move)) return;
        UndoRecord undo;
        move_play(board, move, &undo);
        text = end;
    }
}

void uci_parse_setoption(char *line) {
    char *name = strstr(line, "name ");
    char *value = strstr(line, "value ");
    if (name == nullptr || (value != nullptr && value < name)) return;
    // "value " starts after "name ", so value[-1] (its blank) lies inside the line and ends
    // the name.
    if (value != nullptr) value[-1] = '\0';
    const OptionEntry *row = options_lookup(name + 5);
    if (row == nullptr) return;
    if (strcmp(row->uci_type, "button") == 0) {
        // A button is pressed by its name alone (a value, if any, is ignored).
        uci_clear_tables();  // "Clear Hash", the only button
    } else if (value != nullptr) {
        options_assign(row->name, value + 6);
        if (text_equal_nocase(row->name, "SyzygyPath")) uci_tables_load(options_value("SyzygyPath"));
    }
}

void uci_send_best_move() {
    const SearchProgress *progress = &search_progress;
    uci_send("info time %.0f nodes %lld nps %.0f cpuload %.0f", progress->elapsed * 1000.0, (long long)progress->nodes,
             progress->nps, progress->cpu_load * 1000.0);
    uci_send("info hashfull %.0f", tt_fill_permille(&hash_table));

    const BestResult *result = &search_main_thread()->best;
    Move best = result->move;
    if (best == MoveNone) {
        // No legal move to play: the UCI null move, not the text of MoveNone.
        uci_send("bestmove 0000");
        return;
    }
    char best_text[8];
    move_write_text(&search_request.board, best, best_text, (int)sizeof best_text);
    const Move *pv = result->pv.moves;
    if (pv[0] == best && pv[1] != MoveNone && pv[1] != MoveNull) {
        char ponder_text[8];
        move_write_text(&search_request.board, pv[1], ponder_text, (int)sizeof ponder_text);
        uci_send("bestmove %s ponder %s", best_text, ponder_text);
    } else {
        uci_send("bestmove %s", best_text);
    }
}
