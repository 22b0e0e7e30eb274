// bench [DEPTH]: the engine's bench (protocol/bench.h), its lines on standard output.
#include "protocol/bench.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_bench(Engine *e, int argc, char **argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 1) return tool_usage("bench", BENCH_DEPTH_SYNOPSIS);
    if (argc == 1 && (depth = bench_parse_depth(argv[0])) == 0) return tool_usage("bench", BENCH_DEPTH_SYNOPSIS);
    bench_run(e, depth, tool_sink());
    return 0;
}
