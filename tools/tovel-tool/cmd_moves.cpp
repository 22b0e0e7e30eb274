// moves KIND [FEN]: one generator's moves on one line, in generation order.
#include <cstdio>
#include <cstring>

#include "core/attack.h"
#include "core/move.h"
#include "movegen/checks.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "tool_commands.h"
#include "tool_common.h"

// Matches KIND against five exact words, reads the position from the remaining arguments, then
// lets the check state decide whether that generator may run before its list is printed. A bad
// KIND is refused before any position is read.
int tool_cmd_moves(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("moves", MOVES_SYNOPSIS);
    const char *kind = argv[0];
    int all = strcmp(kind, "all") == 0, tactical = strcmp(kind, "tactical") == 0;
    int legal = strcmp(kind, "legal") == 0, evasions = strcmp(kind, "evasions") == 0;
    int checks = strcmp(kind, "checks") == 0;
    if (!(all || tactical || legal || evasions || checks)) return tool_usage("moves", MOVES_SYNOPSIS);
    static Board board;
    int status = tool_position_from_args(e, argc - 1, argv + 1, &board);
    if (status != 0) return status;

    // Gathered for every kind: the checker count gates the choices below, and movegen_evasions
    // also takes the whole record.
    CheckInfo info;
    attack_gather(&board, &info);
    int in_check = info.checker_count != 0;
    if (evasions && !in_check) {
        fputs("tovel-tool: moves evasions needs the side to move in check\n", stderr);
        return 2;
    }
    // The tactical and legal kinds pass both tests, so they run in check or out of it.
    if ((all || checks) && in_check) {
        fprintf(stderr, "tovel-tool: moves %s needs the side to move not in check\n", kind);
        return 2;
    }
    MoveList list;
    // Exactly one flag is set here, so one generator fills the list.
    if (all) movegen_all(&board, &list);
    if (tactical) movegen_tactical(&board, &list);
    if (legal) movegen_legal(&board, &list);
    if (evasions) movegen_evasions(&board, &list, &info);
    if (checks) movegen_checks(&board, &list);
    for (int i = 0; i < list.count; i++) {
        char text[8];
        move_write_text(&board, list.moves[i], text, sizeof text);
        // The space goes before every move but the first, so none trails; an empty list prints a
        // blank line.
        printf(i == 0 ? "%s" : " %s", text);
    }
    putchar('\n');
    return 0;
}
