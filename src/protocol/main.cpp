// The engine process: set up, then serve the UCI protocol until "quit" or end of input.
// Everything is configured through UCI options. The one command-line argument looked at is
// "bench [DEPTH]", which runs the bench (as tovel-tool bench does) and exits; any other
// argument is ignored.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "protocol/bench.h"
#include "protocol/startup.h"
#include "protocol/uci.h"

static void print_line(const char *line) { puts(line); }

// "tovel bench [DEPTH]": a depth outside 1..47 (or none) is the bench's default depth.
static int run_bench(int argc, char **argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2) {
        const long value = strtol(argv[2], nullptr, 10);
        if (value >= 1 && value <= 47) depth = (int)value;
    }
    uci_startup();
    uci_lazy_init();
    bench_run(depth, print_line);
    return 0;
}

int main(int argc, char **argv) {
    stdio_setup();
    // The banner is the only line not sent through uci_send: it is never logged.
    fputs("Tovel 1.5 UCI by Corvenna\n", stdout);
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return run_bench(argc, argv);
    uci_startup();
    uci_main_loop();
}
