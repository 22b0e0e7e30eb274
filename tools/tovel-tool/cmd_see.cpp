// see MOVE [FEN]: the static exchange value of a move, in centipawns for the mover.
#include <cstdio>

#include "core/move.h"
#include "search/ordering.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char SEE_SYNOPSIS[] = "MOVE [FEN]";

int tool_cmd_see(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("see", SEE_SYNOPSIS);
    static Board board;
    const int status = tool_position_from_args(e, argc - 1, argv + 1, &board);
    if (status != 0) return status;
    const Move move = move_from_text(&board, argv[0]);
    // The exchange is only defined for a move of the side to move's own piece.
    const int mover = move == MoveNone ? Empty : move_mover(&board, move);
    if (move == MoveNone || mover == Empty || !piece_has_colour(mover, board.side)) {
        fprintf(stderr, "tovel-tool see: \"%s\" is no move of the side to move\n", argv[0]);
        return tool_usage("see", SEE_SYNOPSIS);
    }
    printf("see %d\n", exchange_eval(&board, move));
    return 0;
}
