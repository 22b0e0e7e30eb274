// tovel-tool eval [--trace] [FEN]: the static evaluation of a position (the start position
// without a FEN), from the side to move's view, as "eval <value>". --trace first lists every
// term's opening and endgame part from White's view, the phase that blends them and the
// material flags: the figures one looks at when tuning the weights.
#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "protocol/dev_commands.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_eval(Engine *e, int argc, char **argv) {
    int trace_wanted = 0;
    while (argc > 0 && strncmp(argv[0], "--", 2) == 0) {
        if (strcmp(argv[0], "--trace") != 0) return tool_usage("eval", "[--trace] [FEN]");
        trace_wanted = 1;
        argc--;
        argv++;
    }
    static Board board;  // about 35 KB: kept off the stack
    int status = tool_position_from_args(e, argc, argv, &board);
    if (status != 0) return status;
    dev_eval_report(&e->eval_params, &board, &e->search.main_thread.eval, trace_wanted, tool_sink());
    return 0;
}
