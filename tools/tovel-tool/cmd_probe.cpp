// tovel-tool probe FOLDERS [FEN]: the endgame tables of FOLDERS (a SyzygyPath value) probed for
// a position, or for every FEN line of standard input when no FEN is given. One line per
// position: "wdl W dtz D", W from -2 (loss) over -1 (blessed loss), 0, 1 (cursed win) to 2 (win)
// for the side to move, D the signed distance to zeroing in plies; "none" for a value the
// tables do not give. A line of input that is no FEN the engine reads gives "bad fen" in its
// place and a message on standard error, and the status is then 2 once every line is done.
// Exit status 1 when no table was found.
//
// tovel-tool probe --verify FOLDERS: every table file of FOLDERS loaded and probed on its own,
// each in a child process, so that a file that crashes the prober or hangs it is named (one
// line per bad file, then a count). Exit status 1 when a file is bad.
#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tablebase/file_checks.h"
#include "tablebase/library.h"
#include "tablebase/probes.h"
#include "tablebase/sample_positions.h"
#include "tool_commands.h"
#include "tool_common.h"

// What a child checking one file exits with, besides 0 (loaded and probed).
constexpr int VERIFY_DAMAGED = 3;     // fails the load checks: the engine skips it
constexpr int VERIFY_NO_WDL = 4;      // a distance file without a good .rtbw beside it to open it
constexpr int VERIFY_NOT_LOADED = 5;  // the prober answered no probe from it
constexpr int VERIFY_TIMEOUT_MS = 120000;
constexpr int VERIFY_POSITIONS = 400;  // random placements of the file's men tried

static void probe_print(const Board *board) {
    TablebasePosition pos;
    tablebase_position(board, &pos);
    pos.rule50 = 0;  // a probe of the position itself, whatever its clock
    const int wdl = tblib_probe_wdl(&pos);
    int dtz = 0;
    const int have_dtz = tblib_probe_dtz(&pos, &dtz);
    if (wdl == TABLEBASE_NONE)
        printf("wdl none");
    else
        printf("wdl %d", wdl - TABLEBASE_DRAW);
    if (have_dtz)
        printf(" dtz %d\n", dtz);
    else
        printf(" dtz none\n");
}

static int pick_random_square(void *context) {
    uint64_t *seed = (uint64_t *)context;
    *seed ^= *seed << 13;
    *seed ^= *seed >> 7;
    *seed ^= *seed << 17;
    return (int)(*seed % 64);
}

// A random position of the men of a table name (white the first side), white or black to
// move; 0 when the placement is not a legal position.
static int random_position(const char *name, uint64_t *seed, Board *board) {
    char fen[100];
    const int used = tablebase_men_placement(name, pick_random_square, seed, fen, (int)sizeof fen);
    if (used == 0) return 0;
    snprintf(fen + used, sizeof fen - (size_t)used, " %c - - 0 1", (*seed & 1) ? 'w' : 'b');
    int error_pos = 0;
    return board_from_fen_checked(board, fen, &error_pos);
}

// The child's side of --verify: loads file alone (a distance file with its .rtbw beside it),
// then probes it.
static int verify_one(const char *file) {
    const char *name = file;
    for (const char *c = file; *c != '\0'; c++)
        if (*c == '/' || *c == PATH_SEPARATOR) name = c + 1;
    if (tbfiles_check(file, name) != TABLEBASE_FILE_GOOD) return VERIFY_DAMAGED;
    const size_t length = strlen(name);
    const int dtz = length > 5 && strcmp(name + length - 5, ".rtbz") == 0;
    char wdl_file[TABLEBASE_PATH_SIZE], wdl_name[TABLEBASE_NAME_SIZE];
    snprintf(wdl_file, sizeof wdl_file, "%.*sw", (int)strlen(file) - 1, file);
    snprintf(wdl_name, sizeof wdl_name, "%.*sw", (int)length - 1, name);
    if (dtz && tbfiles_check(wdl_file, wdl_name) != TABLEBASE_FILE_GOOD) return VERIFY_NO_WDL;
    const char *const files[] = {file, wdl_file};
    if (tblib_load_files(files, dtz ? 2 : 1) == 0) return VERIFY_NOT_LOADED;
    static Board board;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    int answered = 0;
    for (int i = 0; i < VERIFY_POSITIONS; i++) {
        if (!random_position(name, &seed, &board)) continue;
        TablebasePosition pos;
        tablebase_position(&board, &pos);
        pos.rule50 = 0;
        int distance = 0;
        answered += dtz ? tblib_probe_dtz(&pos, &distance) : tblib_probe_wdl(&pos) != TABLEBASE_NONE;
    }
    return answered > 0 ? 0 : VERIFY_NOT_LOADED;
}

struct VerifyRun {
    char program[TABLEBASE_PATH_SIZE];
    int files, bad;
};

static void verify_file(const char *folder, const char *name, void *context) {
    VerifyRun *run = (VerifyRun *)context;
    char file[TABLEBASE_PATH_SIZE + TABLEBASE_NAME_SIZE + 1];
    snprintf(file, sizeof file, "%s%c%s", folder, PATH_SEPARATOR, name);
    run->files++;
    // The engine's own checks first, in the engine's words: what they refuse is never opened.
    const int verdict = tbfiles_check(file, name);
    if (verdict != TABLEBASE_FILE_GOOD) {
        char why[64];
        tbfiles_verdict_text(verdict, file, why, (int)sizeof why);
        run->bad++;
        printf("%s: %s (the engine skips it)\n", file, why);
        fflush(stdout);
        return;
    }
    const char *const args[] = {run->program, "probe", "--verify-file", file, nullptr};
    const int status = process_run_program(args, VERIFY_TIMEOUT_MS);
    if (status == 0) return;
    if (status == VERIFY_NO_WDL) {
        printf("%s: not tried: no good .rtbw beside it (the prober cannot use it)\n", file);
        return;
    }
    run->bad++;
    if (status == VERIFY_DAMAGED)
        printf("%s: damaged (the engine skips it)\n", file);
    else if (status == VERIFY_NOT_LOADED)
        printf("%s: the prober did not load it\n", file);
    else if (status == PROCESS_TIMED_OUT)
        printf("%s: no answer within %d s\n", file, VERIFY_TIMEOUT_MS / 1000);
    else if (status >= PROCESS_SIGNALLED)
        printf("%s: crashed the prober (signal %d)\n", file, status - PROCESS_SIGNALLED);
    else if (status == PROCESS_NOT_STARTED || status == PROCESS_NOT_SUPPORTED)
        printf("%s: could not start a process to try it\n", file);
    else
        printf("%s: the prober failed on it (exit status %d)\n", file, status);
    fflush(stdout);
}

static int verify_all(const char *path) {
    static VerifyRun run;
    run.files = run.bad = 0;
    if (!process_executable_path(run.program, (int)sizeof run.program)) {
        fputs("tovel-tool probe: cannot find this program to run it as a child\n", stderr);
        return 1;
    }
    tbfiles_each(path, verify_file, &run);
    printf("%d table files, %d bad\n", run.files, run.bad);
    return run.bad > 0 || run.files == 0 ? 1 : 0;
}

int tool_cmd_probe(Engine *e, int argc, char **argv) {
    if (argc < 1) return tool_usage("probe", PROBE_SYNOPSIS);
    if (strcmp(argv[0], "--verify") == 0 || strcmp(argv[0], "--verify-file") == 0) {
        if (argc != 2) return tool_usage("probe", PROBE_SYNOPSIS);
        const int one_file = argv[0][8] != '\0';
        if (!one_file && !tool_folders_exist("probe", argv[1])) return 2;
        if (!tblib_built()) {
            fputs("tovel-tool probe: built without a table prober\n", stderr);
            return 1;
        }
        return one_file ? verify_one(argv[1]) : verify_all(argv[1]);
    }
    if (!tool_folders_exist("probe", argv[0])) return 2;
    int unlinked = 0;
    if (tblib_load(argv[0], nullptr, nullptr, &unlinked) == 0) {
        if (unlinked)
            fprintf(stderr,
                    "tovel-tool probe: \"%s\" holds a table that fails its checks, and no folder for links to the "
                    "good ones could be made under the folder for temporary files (TMPDIR): none loaded\n",
                    argv[0]);
        else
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
        char why[600];
        if (!tool_read_fen(e, line, &board, why, (int)sizeof why)) {
            printf("bad fen\n");
            fprintf(stderr, "tovel-tool probe: line %d: %s\n", number, why);
            status = 2;
            continue;
        }
        probe_print(&board);
    }
    return status;
}
