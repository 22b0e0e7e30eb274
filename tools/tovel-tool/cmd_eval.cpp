// tovel-tool eval [--trace] [FEN]: the static evaluation of a position (the start position
// without a FEN), from the side to move's view, as "eval <value>". --trace first lists every
// term's opening and endgame part from White's view, the phase that blends them and the
// material flags: the figures one looks at when tuning the weights.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "tool_commands.h"
#include "tool_common.h"

static void print_trace(const EvalTrace *trace) {
    printf("%-16s %8s %8s\n", "term (White)", "opening", "endgame");
    int64_t total_op = 0, total_eg = 0;
    for (int t = 0; t < EvalTermCount; t++) {
        printf("%-16s %8" PRId64 " %8" PRId64 "\n", EvalTermNames[t], trace->opening[t], trace->endgame[t]);
        total_op += trace->opening[t];
        total_eg += trace->endgame[t];
    }
    printf("%-16s %8" PRId64 " %8" PRId64 "\n", "total", total_op, total_eg);
    printf("phase %d (0 opening .. 256 endgame)\n", trace->phase);
    printf("flags %d%s%s%s%s\n", trace->flags, (trace->flags & MAT_FLAG_DRAW) ? " draw" : "",
           (trace->flags & MAT_FLAG_WHITE_CANNOT_WIN) ? " white-cannot-win" : "",
           (trace->flags & MAT_FLAG_BLACK_CANNOT_WIN) ? " black-cannot-win" : "",
           (trace->flags & MAT_FLAG_BISHOP_EACH) ? " bishop-each" : "");
    if (trace->draw)
        printf("drawn material: 0\n");
    else
        printf("blended (White) %" PRId64 "\n", trace->blended);
}

int tool_cmd_eval(int argc, char **argv) {
    int trace_wanted = 0;
    while (argc > 0 && strncmp(argv[0], "--", 2) == 0) {
        if (strcmp(argv[0], "--trace") != 0) return tool_usage("eval", "[--trace] [FEN]");
        trace_wanted = 1;
        argc--;
        argv++;
    }
    static Board board;  // about 35 KB: kept off the stack
    int status = tool_position_from_args(argc, argv, &board);
    if (status != 0) return status;
    EvalTrace trace;
    int value = eval_trace(&board, &trace);
    if (trace_wanted) print_trace(&trace);
    printf("eval %d\n", value);
    return 0;
}
