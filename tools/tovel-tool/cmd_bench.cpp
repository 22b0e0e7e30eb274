// bench [DEPTH]: the engine's bench (protocol/bench.h), its lines on standard output.
#include <cstdlib>

#include "protocol/bench.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char BENCH_SYNOPSIS[] = "[DEPTH]";

int tool_cmd_bench(Engine *e, int argc, char **argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 1) return tool_usage("bench", BENCH_SYNOPSIS);
    if (argc == 1) {
        char *end = nullptr;
        const long value = strtol(argv[0], &end, 10);
        if (end == argv[0] || *end != '\0' || value < 1 || value > 47) return tool_usage("bench", BENCH_SYNOPSIS);
        depth = (int)value;
    }
    bench_run(e, depth, tool_sink());
    return 0;
}
