// perft DEPTH [FEN]: the leaf count under each legal root move, in generation order, then
// the total with the time taken.
#include <cstdio>
#include <cstdlib>

#include "protocol/dev_commands.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_perft(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("perft", PERFT_SYNOPSIS);
    char *end = nullptr;
    long depth = strtol(argv[0], &end, 10);
    if (end == argv[0] || *end != '\0' || depth < 1 || depth > 20) return tool_usage("perft", PERFT_SYNOPSIS);
    static Board board;
    int status = tool_position_from_args(e, argc - 1, argv + 1, &board);
    if (status != 0) return status;

    dev_perft_divide(&board, (int)depth, tool_sink());
    return 0;
}
