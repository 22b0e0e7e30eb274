// The engine process: set up, then serve the UCI protocol until "quit" or end of input.
// Everything is configured through UCI options. The command line takes "bench [DEPTH]", which
// runs the bench (as tovel-tool bench does) and exits, "--help" and "--version"; any other
// argument is an error: the usage, status 2.
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"
#include "protocol/bench.h"
#include "protocol/startup.h"
#include "protocol/uci.h"
#include "tablebase/library.h"
#include "tovel_version.h"

static void print_line(void *, const char *line) { puts(line); }

constexpr char USAGE[] =
    "usage: tovel                 the engine: speaks UCI on standard input and output\n"
    "       tovel bench [DEPTH]   runs the bench and exits (DEPTH 1..47, 8 when left out)\n"
    "       tovel --help | --version\n"
    "tovel is a UCI chess engine without a user interface of its own: a chess GUI starts it and\n"
    "talks to it, or type UCI commands (uci, position startpos, go depth 10, quit).\n"
    "Documentation: the manual pages tovel(6) and tovel-tool(6), and the README of its source.\n";

// "tovel bench [DEPTH]": without a depth the bench's default; a depth that is no number in
// 1..BENCH_MAX_DEPTH, or an argument after it, is an argument error: the usage, status 2.
static int run_bench(Engine *e, int argc, char **argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2) depth = bench_parse_depth(argv[2]);
    if (depth == 0 || argc > 3) {
        fprintf(stderr, "usage: tovel bench %s\n", BENCH_DEPTH_SYNOPSIS);
        return 2;
    }
    startup_lazy_init(e);
    bench_run(e, depth, LineSink{print_line, nullptr});
    return 0;
}

int main(int argc, char **argv) {
    // The process's one engine: static storage for its records (the transposition table and
    // evaluation caches are allocated apart), handed by pointer to everything that works on it.
    static Engine engine;
    stdio_setup();
    const char *first = argc > 1 ? argv[1] : nullptr;
    const int help = first != nullptr && (strcmp(first, "--help") == 0 || strcmp(first, "-h") == 0);
    const int version = first != nullptr && strcmp(first, "--version") == 0;
    if ((help || version) && argc > 2) {
        fprintf(stderr, "tovel: %s takes no argument ('%s')\n%s", first, argv[2], USAGE);
        return 2;
    }
    if (help) {
        fputs(USAGE, stdout);
        return 0;
    }
    if (version) {
        puts("tovel " TOVEL_VERSION);
        return 0;
    }
    if (first != nullptr && strcmp(first, "bench") != 0) {
        fprintf(stderr, "tovel: unknown argument '%s'\n%s", first, USAGE);
        return 2;
    }
    // The banner is the only line not sent through uci_send: it is never logged.
    fputs("Tovel " TOVEL_VERSION " UCI by Corvenna\n", stdout);
    startup_engine(&engine);
    // Folders of table links that earlier engines of this user left behind (killed before
    // their cleanup could run) go now; those of engines still running stay.
    files_owned_folders_sweep(TABLEBASE_LINKS_PREFIX);
    if (first != nullptr) return run_bench(&engine, argc, argv);
    uci_main_loop(&engine);
}
