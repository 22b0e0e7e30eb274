// tovel-tool key [FEN]: the three keys of a position (the start position without a FEN), as
// "key <16 hex> pawn <16 hex> material <16 hex>". The position key equals the opening-book
// key whenever the en-passant field follows the book's rule.
#include <cinttypes>
#include <cstdio>

#include "core/board.h"
#include "tool_commands.h"
#include "tool_common.h"

int tool_cmd_key(Engine *e, int argc, char **argv) {
    static Board board;  // about 35 KB: kept off the stack
    int status = tool_position_from_args(e, argc, argv, &board);
    if (status != 0) return status;
    printf("key %016" PRIx64 " pawn %016" PRIx64 " material %016" PRIx64 "\n", board.key, board.pawn_key,
           board.material_key);
    return 0;
}
