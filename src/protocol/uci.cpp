#include "protocol/uci.h"

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "protocol/log.h"
#include "protocol/options.h"
#include "protocol/startup.h"

UciFlags uci_flags = {0, 0, 0, 0};

static int is_idle() { return !uci_flags.searching && !uci_flags.held_back; }

// A prefix test includes the word's trailing blank: "go" alone is not "go ".
static int has_prefix(const char *line, const char *word) {
    return strncmp(line, word, strlen(word)) == 0;
}

// "stop" and "ponderhit" after the search has ended by itself release the held-back move.
static void release_held_back() {
    if (!uci_flags.searching && uci_flags.held_back) {
        uci_send_best_move();
        uci_flags.held_back = 0;
    }
}

void uci_dispatch(char *line) {
    if (has_prefix(line, "debug ")) {
        return;
    } else if (has_prefix(line, "go ")) {
        if (!is_idle()) return;
        uci_lazy_init();
        // The search arrives with the search module; until then "go" is accepted and idle.
    } else if (strcmp(line, "isready") == 0) {
        if (is_idle()) uci_lazy_init();
        uci_send("readyok");
    } else if (strcmp(line, "ponderhit") == 0) {
        if (uci_flags.searching) {
            uci_flags.wait_mode = 0;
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
            uci_flags.wait_mode = 0;
        } else {
            release_held_back();
        }
    } else if (strcmp(line, "uci") == 0) {
        uci_send("id name Tovel 1.5");
        uci_send("id author Corvenna");
        options_announce();
        uci_send("uciok");
    } else if (strcmp(line, "ucinewgame") == 0) {
        if (!is_idle() || !uci_flags.initialised) return;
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
    while (input_available()) uci_handle_line();
}

void uci_main_loop() {
    uci_flags.searching = 0;
    uci_flags.wait_mode = 0;
    uci_flags.held_back = 0;
    for (;;) uci_handle_line();
}

void uci_parse_position(char *line) {
    (void)line;
}

void uci_parse_setoption(char *line) {
    char *name = strstr(line, "name ");
    char *value = strstr(line, "value ");
    if (name == nullptr || value == nullptr || value < name) return;
    // "value " starts after "name "; the blank before it ends the name.
    if (value == line) return;
    value[-1] = '\0';
    options_assign(name + 5, value + 6);
}

void uci_send_best_move() {}
