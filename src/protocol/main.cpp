// The engine process: set up, then serve the UCI protocol until "quit" or end of input.
// Everything is configured through UCI options. The one command-line argument looked at is
// "bench [DEPTH]", which runs the bench (as tovel-tool bench does) and exits; any other
// first argument is ignored.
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

// "tovel bench [DEPTH]": without a depth the bench's default; a depth that is no number in
// 1..BENCH_MAX_DEPTH is an argument error: the usage, status 2. Later arguments are ignored.
static int run_bench(Engine *e, int argc, char **argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2) depth = bench_parse_depth(argv[2]);
    if (depth == 0) {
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
    // The banner is the only line not sent through uci_send: it is never logged.
    fputs("Tovel " TOVEL_VERSION " UCI by Corvenna\n", stdout);
    startup_engine(&engine);
    // Folders of table links that earlier engines of this user left behind (killed before
    // their cleanup could run) go now; those of engines still running stay.
    files_owned_folders_sweep(TABLE_LINKS_PREFIX);
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return run_bench(&engine, argc, argv);
    uci_main_loop(&engine);
}
