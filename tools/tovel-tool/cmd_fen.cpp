// tovel-tool fen [FEN]: the position as the engine keeps it, written back as FEN: castling
// rights and an en-passant target the position contradicts are dropped, a Chess960 game's
// rights named by their rooks' files where they stand off the corners, and the full-move
// number written as 1.
#include <cstdio>

#include "core/board.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_fen(Engine *e, int argc, char **argv) {
    static Board board;  // about 35 KB: kept off the stack
    const int status = tool_position_from_args(e, argc, argv, &board);
    if (status != 0) return status;
    char text[FEN_TEXT_CAPACITY];
    board_to_fen(&board, text, (int)sizeof text);
    tool_print_line(text);
    return 0;
}
