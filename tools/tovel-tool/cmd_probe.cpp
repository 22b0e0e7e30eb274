// tovel-tool probe FOLDERS [FEN]: the endgame tables of FOLDERS (a SyzygyPath value) probed for
// a position, or for every FEN line of standard input when no FEN is given. One line per
// position: "wdl W dtz D", W from -2 (loss) over -1 (blessed loss), 0, 1 (cursed win) to 2 (win)
// for the side to move, D the signed distance to zeroing in plies; "none" for a value the
// tables do not give. A line of input that is no FEN the engine reads gives "bad fen" in its
// place and a message on standard error, and the status is then 2 once every line is done.
// Exit status 1 when no table was found.
#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "search/tablebase.h"
#include "search/tablebase_library.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char PROBE_SYNOPSIS[] = "FOLDERS [FEN]";

static void probe_print(const Board *board) {
    TablebasePosition pos;
    tablebase_position(board, &pos);
    pos.rule50 = 0;  // a probe of the position itself, whatever its clock
    const int wdl = tblib_probe_wdl(&pos);
    int dtz = 0;
    const int have_dtz = tblib_probe_dtz(&pos, &dtz);
    if (wdl == TABLE_NONE)
        printf("wdl none");
    else
        printf("wdl %d", wdl - TABLE_DRAW);
    if (have_dtz)
        printf(" dtz %d\n", dtz);
    else
        printf(" dtz none\n");
}

int tool_cmd_probe(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("probe", PROBE_SYNOPSIS);
    if (tblib_load(argv[0]) == 0) {
        fprintf(stderr, "tovel-tool probe: no endgame tables in \"%s\"\n", argv[0]);
        return 1;
    }
    static Board board;  // about 35 KB: kept off the stack
    if (argc > 1) {
        const int status = tool_position_from_args(e, argc - 1, argv + 1, &board);
        if (status != 0) return status;
        probe_print(&board);
        return 0;
    }
    char line[512];
    int status = 0;
    for (int number = 1; fgets(line, sizeof line, stdin) != nullptr; number++) {
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') continue;
        int error_pos = 0;
        if (!board_from_fen_checked(&board, line, &error_pos)) {
            printf("bad fen\n");
            fprintf(stderr, "tovel-tool probe: bad FEN (pos=%d) on line %d: %s\n", error_pos, number, line);
            status = 2;
            continue;
        }
        probe_print(&board);
    }
    return status;
}
