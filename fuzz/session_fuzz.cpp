// Fuzz target: whole protocol sessions. The input is a sequence of command lines, read with the
// engine's own line reader (a line feed, a carriage return or both end a line) and each handed
// to the command dispatcher as the command loop would hand it. The harness keeps every run
// finite, short and inside the process:
//  - "quit" lines are dropped (they end the process by design), and so are "position" lines
//    whose FEN part the reader refuses (a fatal error by design);
//  - "setoption" lines that mention the log are dropped, so no file is ever written, and so
//    are those that mention the hash but not "clear hash", so the table stays at 1 MB when an
//    "isready" applies the options;
//  - "go perft" lines deeper than 2 plies are dropped (a deep count takes hours);
//  - every line is first normalised as the dispatcher normalises it (white space, the line
//    end), so that the checks below read it as the commands do; then every "go" line, bare or
//    not, gets " 0 depth 2 nodes 20000" appended: the "0" feeds a keyword left without its
//    value (another fatal error by design), the depth caps the search, and the node cap makes
//    the search look at its input every 200 nodes;
//  - standard input is an empty pipe whose writing end the harness holds, so the search's
//    input polls find nothing unless the harness puts a line there: before each "go" it puts
//    "isready", for a line that may be open-ended ("infinite", "ponder") every other time
//    "ponderhit", and then "stop", which ends every search at its first look at the input,
//    the first iteration too: no search takes more than a few hundred nodes, whatever the
//    position.
// After each line the current Board must still be sound, and every best move sent must be a
// legal move of the position searched.
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/board.h"
#include "core/option_rows.h"
#include "fuzz_support.h"
#include "movegen/generate.h"
#include "platform/console.h"
#include "platform/text.h"
#include "protocol/uci.h"
#include "search/driver.h"
#include "search/tt.h"

static int input_writer = -1;
static Engine *engine = nullptr;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine = fuzz_engine_init();
    int fds[2];
    fuzz_require(pipe(fds) == 0, "input pipe created");
    fuzz_require(dup2(fds[0], 0) == 0, "pipe becomes standard input");
    close(fds[0]);
    input_writer = fds[1];
    stdio_setup();  // unbuffered: the stdin stream never holds bytes the pipe no longer shows
    fuzz_require(freopen("/dev/null", "w", stdout) != nullptr, "standard output discarded");
    return 0;
}

static void put_input(const char *text) {
    const size_t length = strlen(text);
    fuzz_require(write(input_writer, text, length) == (ssize_t)length, "harness input written");
}

// Lines the harness put on standard input that no search read.
static void drain_input() {
    while (input_available()) {
        char bytes[256];
        if (read(0, bytes, sizeof bytes) <= 0) break;
    }
}

static int has_prefix(const char *line, const char *word) { return strncmp(line, word, strlen(word)) == 0; }

static int mentions_nocase(const char *line, const char *word) {
    const size_t n = strlen(word);
    for (; *line != '\0'; line++) {
        size_t i = 0;
        while (i < n && line[i] != '\0' && tolower((unsigned char)line[i]) == word[i]) i++;
        if (i == n) return 1;
    }
    return 0;
}

// The state a fresh engine has after its first "isready".
static void session_reset() {
    drain_input();
    engine->flags.searching = 0;
    engine->flags.wait_mode = 0;
    engine->flags.held_back = 0;
    options_load_defaults(&engine->options);
    options_assign(&engine->options, OptionId::Hash, "1");
    search_new_game(&engine->search);
    board_from_fen(&engine->board, START_FEN);
}

static void check_best_move() {
    static Board position;  // the position searched: "go" never changes the current one
    board_copy(&position, &engine->board);
    MoveList legal;
    movegen_legal(&position, &legal);
    const Move best = engine->search.main_thread.best.move;
    if (legal.count == 0) {
        fuzz_require(best == MoveNone, "no best move without legal moves");
        return;
    }
    int found = 0;
    for (int i = 0; i < legal.count; i++) found |= legal.moves[i] == best;
    fuzz_require(found, "the best move is legal in the position searched");
}

static void run_line(char *whole_line) {
    char *line = uci_normalise_line(whole_line);
    if (strcmp(line, "quit") == 0) return;
    if (has_prefix(line, "position ") && !fuzz_fen_part_accepted(engine, line)) return;
    if (has_prefix(line, "setoption ") && mentions_nocase(line, "log")) return;
    if (has_prefix(line, "setoption ") && mentions_nocase(line, "hash") && !mentions_nocase(line, "clear hash")) return;
    const int perft = has_prefix(line, "go perft ") || strcmp(line, "go perft") == 0;
    if (perft && strtol(line + 8, nullptr, 10) > 2) return;
    const int go = (has_prefix(line, "go ") || strcmp(line, "go") == 0) && !perft;
    const int was_idle = !engine->flags.searching && !engine->flags.held_back;
    if (go) {
        strcat(line, " 0 depth 2 nodes 20000");
        put_input("isready\n");
        const int open_ended = strstr(line, "infinite") != nullptr || strstr(line, "ponder") != nullptr;
        if (open_ended && strlen(line) % 2 == 0) put_input("ponderhit\n");
        put_input("stop\n");
    }
    const int was_held = engine->flags.held_back;
    uci_dispatch(engine, line);
    fuzz_require(!engine->flags.searching, "no search runs once its command returned");
    if (go) drain_input();
    // A best move was sent by this "go", or released by this "stop" or "ponderhit".
    if ((go && was_idle && !engine->flags.held_back) || (was_held && !engine->flags.held_back)) check_best_move();
    fuzz_check_board(&engine->board);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    session_reset();
    // The lines come as the engine's reader cuts them (at most UCI_LINE_SIZE - 1 characters);
    // a NUL byte ends what the dispatcher sees of one. Room is left for what run_line appends.
    static char line[UCI_LINE_SIZE + 32];
    if (size == 0) return 0;
    FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "r");
    fuzz_require(stream != nullptr, "input stream opened");
    LineEnds ends{};
    for (int read; (read = text_read_line(stream, line, UCI_LINE_SIZE, &ends)) != 0;)
        if (read != LINE_END_ONLY) run_line(line);
    fclose(stream);
    return 0;
}
