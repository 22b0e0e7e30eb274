// see MOVE [FEN]: the static exchange value of a move, in centipawns for the mover.
#include <cstdio>

#include "core/move.h"
#include "movegen/generate.h"
#include "search/ordering.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_see(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("see", SEE_SYNOPSIS);
    static Board board;
    const int status = tool_position_from_args(e, argc - 1, argv + 1, &board);
    if (status != 0) return status;
    // The exchange is only defined for a legal move: one through a man, or onto a king, gives
    // a figure that means nothing.
    const Move move = move_from_text(&board, argv[0]);
    MoveList legal;
    movegen_legal(&board, &legal);
    int found = 0;
    for (int i = 0; i < legal.count; i++) found |= move != MoveNone && legal.moves[i] == move;
    if (!found) {
        fprintf(stderr, "tovel-tool see: %s is not a legal move in this position\n", argv[0]);
        return tool_usage("see", SEE_SYNOPSIS);
    }
    printf("see %d\n", exchange_eval(&board, move));
    return 0;
}
