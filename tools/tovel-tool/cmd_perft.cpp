// perft DEPTH [FEN]: the leaf count under each legal root move, in generation order, then
// the total with the time taken.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "core/move.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "movegen/perft.h"
#include "platform/clock.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char PERFT_SYNOPSIS[] = "DEPTH [FEN]";

int tool_cmd_perft(int argc, char **argv) {
    if (argc < 1) return tool_usage("perft", PERFT_SYNOPSIS);
    char *end = nullptr;
    long depth = strtol(argv[0], &end, 10);
    if (end == argv[0] || *end != '\0' || depth < 1 || depth > 20) return tool_usage("perft", PERFT_SYNOPSIS);
    static Board board;
    int status = tool_position_from_args(argc - 1, argv + 1, &board);
    if (status != 0) return status;

    double start = now_real();
    MoveList root;
    movegen_legal(&board, &root);
    uint64_t total = 0;
    for (int i = 0; i < root.count; i++) {
        Move move = root.moves[i];
        UndoRecord undo;
        move_play(&board, move, &undo);
        uint64_t leaves = movegen_perft(&board, (int)depth - 1);
        move_unplay(&board, move, &undo);
        total += leaves;
        char text[8];
        move_write_text(&board, move, text, sizeof text);
        printf("%s %" PRIu64 "\n", text, leaves);
    }
    double seconds = now_real() - start;
    long long ms = (long long)(seconds * 1000.0);
    unsigned long long nps = seconds > 0 ? (unsigned long long)((double)total / seconds) : 0ull;
    printf("nodes %" PRIu64 " time_ms %lld nps %llu\n", total, ms, nps);
    return 0;
}
