// analyse GAMES.pgn [OPTIONS]: every game of a PGN file searched position by position; each
// side's accuracy and its inaccuracies, mistakes and blunders, as a plain summary on standard
// output, or as an annotated PGN (--pgn) and a self-contained HTML report (--html).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "analyse/analysis.h"
#include "analyse/annotated_pgn.h"
#include "analyse/html_report.h"
#include "core/option_rows.h"
#include "game/pgn.h"
#include "game/san.h"
#include "movegen/make_move.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "protocol/startup.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char ANALYSE_SYNOPSIS[] =
    "GAMES.pgn [--pgn OUT.pgn] [--html OUT.html] [--movetime MS | --depth N | --nodes N] [--threads N] "
    "[--hash MB] [--jobs N] [--game K] [--set NAME=VALUE]...";
// Both the size of the engine array and the upper limit of --jobs. The message for a bad --jobs
// value spells the number out, so it has to change with this one.
constexpr int ANALYSE_JOBS_MAX = 256;

// The command line once read. The strings point into argv and are null when not given. After
// read_args succeeds, one of the limits is set, either by the user or by the default node count.
struct AnalyseArgs {
    const char *games;
    const char *pgn_out;
    const char *html_out;
    AnalyseLimits limits;
    int threads;  // 0: the option as set
    int hash;     // 0: the option as set
    int jobs;
    int game;  // 0: every game
};

// A whole number in 1..max, else 0.
static long long number_arg(const char *text, long long max) {
    // Every accepted value is at least 1, which leaves 0 free to mean a bad one. An empty text
    // stops with end at its start, "12x" stops at the x, and a number too big for long long comes
    // back as the largest one, which is above the limits used here.
    char *end = nullptr;
    const long long value = strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > max) return 0;
    return value;
}

static int analyse_usage() { return tool_usage("analyse", ANALYSE_SYNOPSIS); }

// Returns the usage status, so a caller can report the value and leave read_args in one statement.
static int bad_value(const char *flag, const char *value, const char *range) {
    fprintf(stderr, "tovel-tool analyse: %s wants %s, not \"%s\"\n", flag, range, value);
    return analyse_usage();
}

// Reads the arguments; the --set ones are applied to e at once. 0 on success, else the
// exit status.
static int read_args(Engine *e, int argc, char **argv, AnalyseArgs *args) {
    *args = AnalyseArgs{};
    // The other fields start at zero or null, meaning not given; jobs counts engines and needs at
    // least one.
    args->jobs = 1;
    int limits_given = 0;
    for (int i = 0; i < argc; i++) {
        const char *flag = argv[i];
        // Whatever does not start with two dashes is the games file, a single dash included. A
        // second one is refused rather than replacing the first.
        if (flag[0] != '-' || flag[1] != '-') {
            if (args->games != nullptr) return analyse_usage();
            args->games = flag;
            continue;
        }
        // Every flag takes a value, so this one check covers them all, and the next argument is
        // consumed even if it starts with dashes itself.
        if (i + 1 >= argc) {
            fprintf(stderr, "tovel-tool analyse: %s wants a value\n", flag);
            return analyse_usage();
        }
        const char *value = argv[++i];
        if (strcmp(flag, "--pgn") == 0) {
            args->pgn_out = value;
        } else if (strcmp(flag, "--html") == 0) {
            args->html_out = value;
        } else if (strcmp(flag, "--movetime") == 0) {
            // The maximum is below the range of int, so the cast loses nothing; the same holds for
            // the other casts here, while the node count stays 64 bits wide.
            if ((args->limits.movetime_ms = (int)number_arg(value, 86400000)) == 0)
                return bad_value(flag, value, "milliseconds 1..86400000");
            limits_given++;
        } else if (strcmp(flag, "--depth") == 0) {
            if ((args->limits.depth = (int)number_arg(value, 47)) == 0) return bad_value(flag, value, "a depth 1..47");
            limits_given++;
        } else if (strcmp(flag, "--nodes") == 0) {
            if ((args->limits.nodes = number_arg(value, 1000000000000LL)) == 0)
                return bad_value(flag, value, "a node count 1..1000000000000");
            limits_given++;
        } else if (strcmp(flag, "--threads") == 0) {
            if ((args->threads = (int)number_arg(value, 64)) == 0)
                return bad_value(flag, value, "a thread count 1..64");
        } else if (strcmp(flag, "--hash") == 0) {
            if ((args->hash = (int)number_arg(value, 1024)) == 0) return bad_value(flag, value, "megabytes 1..1024");
        } else if (strcmp(flag, "--jobs") == 0) {
            if ((args->jobs = (int)number_arg(value, ANALYSE_JOBS_MAX)) == 0)
                return bad_value(flag, value, "a job count 1..256");
        } else if (strcmp(flag, "--game") == 0) {
            if ((args->game = (int)number_arg(value, 1000000000)) == 0)
                return bad_value(flag, value, "a game number from 1");
        } else if (strcmp(flag, "--set") == 0) {
            // A copy, because the split below writes a terminator over the equals sign, and value
            // points into argv.
            char setting[1024];
            snprintf(setting, sizeof setting, "%s", value);
            char *equals = strchr(setting, '=');
            // The first equals sign splits, so "A=b=c" sets A to "b=c". A text without one, or
            // with an empty name, is refused.
            if (equals == nullptr || equals == setting) return bad_value(flag, value, "NAME=VALUE");
            *equals = '\0';
            if (!options_assign(&e->options, setting, equals + 1)) {
                fprintf(stderr, "tovel-tool analyse: unknown option \"%s\"\n", setting);
                return analyse_usage();
            }
            tool_option_stored(e, options_lookup(setting)->id);
        } else {
            fprintf(stderr, "tovel-tool analyse: unknown argument \"%s\"\n", flag);
            return analyse_usage();
        }
    }
    if (args->games == nullptr) return analyse_usage();
    // Counts flags, not kinds, so the same limit given twice is refused as well.
    if (limits_given > 1) {
        fputs("tovel-tool analyse: give one of --movetime, --depth and --nodes\n", stderr);
        return analyse_usage();
    }
    if (limits_given == 0) args->limits.nodes = ANALYSE_DEFAULT_NODES;
    return 0;
}

// ---- progress on a terminal

struct AnalyseProgressLine {
    int shown;       // standard error is a terminal
    int game_index;  // the game being analysed, 1-based among those analysed
    int game_total;
    int64_t before;  // positions of the earlier games
    int64_t total;   // positions of every game to analyse
    double start;    // wall clock at the first search
};

static void show_progress(void *owner, int done, int positions) {
    // Called back during analyse_game with the positions done in the current game. The time left
    // is the mean time a position so far times the positions remaining: 30 s for 60 of 180 gives
    // 30 / 60 * 120 = 60 s, shown as 1:00. Before the first position is done there is no mean, so
    // it shows 0.
    AnalyseProgressLine *p = (AnalyseProgressLine *)owner;
    if (!p->shown) return;
    const double elapsed = now_real() - p->start;
    const int64_t all_done = p->before + done;
    const double left = all_done > 0 ? elapsed / (double)all_done * (double)(p->total - all_done) : 0;
    const int seconds = (int)(left + 0.5);
    // The carriage return rewrites the line in place, and the trailing spaces cover the end of a
    // slightly longer earlier text. Minutes are not split into hours: 3725 s shows as 62:05.
    fprintf(stderr, "\ranalyse: game %d of %d, position %d of %d, %d:%02d left   ", p->game_index, p->game_total, done,
            positions, seconds / 60, seconds % 60);
    fflush(stderr);
}

// ---- the plain summary

static void print_move_line(Board *board, const PgnGame *game, const GameAnalysis *a, int i) {
    // The board must stand before ply i, as both the played and the better move are written from
    // it.
    const Colour mover = analyse_mover(game, i);
    const int number = analyse_move_number(game, i);
    char played[SAN_TEXT_CAPACITY], better[SAN_TEXT_CAPACITY], before[16], after[16];
    san_write(board, game->plies[i].move, played, sizeof played);
    if (a->positions[i].best != MoveNone)
        san_write(board, a->positions[i].best, better, sizeof better);
    else
        snprintf(better, sizeof better, "-");
    // Each value is passed with the side to move in its own position: the mover before the move,
    // the opponent after it.
    analyse_eval_text(a->positions[i].value, mover, before, sizeof before);
    // Terminal with a non-zero value is a mate; a drawn end has the value 0 and is written as an
    // evaluation.
    if (a->positions[i + 1].terminal && a->positions[i + 1].value != 0)
        snprintf(after, sizeof after, "mate");
    else
        analyse_eval_text(a->positions[i + 1].value, colour_other(mover), after, sizeof after);
    printf("  %d%s %s: %s, better %s (%s -> %s)%s\n", number, mover == White ? "." : "...", played,
           analyse_class_name(a->moves[i].kind), better, before, after,
           a->moves[i].missed_mate ? ", a forced mate missed" : "");
}

static void print_summary(const PgnGame *game, const GameAnalysis *a, const AnalyseLimits *limits) {
    const char *white = pgn_tag(game, "White"), *black = pgn_tag(game, "Black");
    printf("game %d: %s - %s, %s\n", game->number, white ? white : "?", black ? black : "?", game->result);
    for (int side = White; side >= Black; side--) {
        char accuracy[16];
        // A negative accuracy means the side has none.
        if (a->accuracy[side] < 0)
            snprintf(accuracy, sizeof accuracy, "-");
        else
            snprintf(accuracy, sizeof accuracy, "%.1f", a->accuracy[side]);
        printf("  %s: accuracy %s, %d inaccuracies, %d mistakes, %d blunders\n", side == White ? "White" : "Black",
               accuracy, a->counts[side][0], a->counts[side][1], a->counts[side][2]);
    }
    static Board board;
    board_copy(&board, &game->start);
    for (int i = 0; i < game->ply_count; i++) {
        // Printed before move_play, while the board is still at the position the move was played
        // from. The other moves are replayed too, to keep the board in step.
        if (a->moves[i].kind >= MoveClass::Inaccuracy) print_move_line(&board, game, a, i);
        UndoRecord undo;
        move_play(&board, game->plies[i].move, &undo);
    }
    int depth_sum = 0, searched = 0;
    // Terminal positions were not searched, so they are left out of both the count and the mean
    // depth. A game of 40 plies that ends in mate has 41 positions, of which 40 can count.
    for (int k = 0; k <= game->ply_count; k++)
        if (!a->positions[k].terminal) depth_sum += a->positions[k].depth, searched++;
    char limit[64];
    // Only one limit is set, so the first non-zero one is the one used, and the movetime is what
    // remains.
    if (limits->depth > 0)
        snprintf(limit, sizeof limit, "depth %d", limits->depth);
    else if (limits->nodes > 0)
        snprintf(limit, sizeof limit, "%lld nodes", (long long)limits->nodes);
    else
        snprintf(limit, sizeof limit, "%d ms", limits->movetime_ms);
    printf("  %d positions at %s (mean depth %.1f), %lld nodes, %.1f s\n", searched, limit,
           searched ? (double)depth_sum / searched : 0.0, (long long)a->nodes, a->seconds);
}

// ---- the command

static void copy_options(Engine *to, const Engine *from) {
    // Each option travels as text: written out from one engine, then assigned to the other by its
    // id. The buffer is reused for each row.
    char value[1024];
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionId id = OPTION_ROWS[i].id;
        options_assign(&to->options, id, options_write_value(&from->options, id, value, sizeof value));
    }
}

// The games to analyse and their positions, from a first reading of the file.
static int count_games(const char *path, int only, int *games, int64_t *positions, const char **reason) {
    // Progress needs the totals before the first search, hence a pass of its own. Games that
    // cannot be read do not count, nor do those other than the one asked for; each game adds its
    // plies plus the start position, so games of 80 and 61 plies give 81 + 62 = 143.
    static PgnGame game;
    PgnReader reader;
    // On this failure the two totals are left untouched, so the caller must test the return value
    // first.
    if (!pgn_open(&reader, path, reason)) return 0;
    PgnError error;
    *games = 0;
    *positions = 0;
    for (PgnRead read; (read = pgn_read_game(&reader, &game, &error)) != PgnRead::End;) {
        if (read != PgnRead::Game || (only != 0 && game.number != only)) continue;
        (*games)++;
        *positions += game.ply_count + 1;
    }
    pgn_close(&reader);
    return 1;
}

// Null comes back both for an output not asked for and for one that failed to open; the caller
// tells them apart by the path.
static FILE *open_output(const char *path) {
    if (path == nullptr) return nullptr;
    // Binary mode keeps line ends as written on every platform. An existing file is emptied at
    // once.
    FILE *file = fopen(path, "wb");
    if (file == nullptr) fprintf(stderr, "tovel-tool analyse: cannot write %s\n", path);
    return file;
}

// Status 0 means all went well, 1 that a game was skipped or an output not fully written, 2 that a
// file could not be opened or the wanted game is not there. A bad command line returns the status
// of read_args.
int tool_cmd_analyse(Engine *e, int argc, char **argv) {
    AnalyseArgs args;
    const int status = read_args(e, argc, argv, &args);
    if (status != 0) return status;
    char number[24];
    // Applied after all arguments are read, so --threads and --hash win over a --set of the same
    // option, wherever it stood on the line.
    if (args.threads > 0) {
        snprintf(number, sizeof number, "%d", args.threads);
        options_assign(&e->options, OptionId::Threads, number);
    }
    if (args.hash > 0) {
        snprintf(number, sizeof number, "%d", args.hash);
        options_assign(&e->options, OptionId::Hash, number);
    }
    startup_apply_option_changes(e);

    int game_total = 0;
    int64_t position_total = 0;
    PgnReader reader;
    const char *reason = "";
    // The first call reads the file to its end and closes it; the second opens it again for the
    // analysis. If the first fails, the reader was never opened and needs no closing.
    if (!count_games(args.games, args.game, &game_total, &position_total, &reason) ||
        !pgn_open(&reader, args.games, &reason)) {
        fprintf(stderr, "tovel-tool analyse: %s %s\n", args.games, reason[0] ? reason : "cannot be read");
        return 2;
    }
    // Opened before any search, so an output path that cannot be written ends the command at once
    // and not after a long analysis.
    FILE *pgn_out = open_output(args.pgn_out);
    FILE *html_out = open_output(args.html_out);
    if ((args.pgn_out != nullptr && pgn_out == nullptr) || (args.html_out != nullptr && html_out == nullptr)) {
        pgn_close(&reader);
        return 2;
    }

    // One engine a job, each with its own table; every engine's tables are built before any
    // search starts. They last until the process ends, as the tool's first engine does.
    static Engine *engines[ANALYSE_JOBS_MAX];
    // The first job uses the caller's engine, which already has the options from the command line;
    // the loop adds the others, so one job creates none.
    engines[0] = e;
    for (int j = 1; j < args.jobs; j++) {
        // Constructed, not only allocated: its pool of helper threads starts from its defaults.
        engines[j] = new (memory_alloc(sizeof(Engine))) Engine();
        startup_engine(engines[j]);
        // Between the two startup calls, so that startup_lazy_init already sees the options this
        // engine will search with.
        copy_options(engines[j], e);
        startup_lazy_init(engines[j]);
    }

    AnalyseProgressLine progress{};
    progress.shown = console_stderr_is_terminal();
    progress.game_total = game_total;
    progress.total = position_total;
    progress.start = now_real();
    if (html_out != nullptr) html_report_begin(html_out, args.games);

    static PgnGame game;
    static GameAnalysis analysis;
    PgnError error;
    int skipped = 0, analysed = 0;
    for (PgnRead read; (read = pgn_read_game(&reader, &game, &error)) != PgnRead::End;) {
        if (read == PgnRead::Skipped) {
            // With --game, an unreadable game counts only if it is the one asked for; others are
            // passed over without a message or an effect on the status.
            if (args.game != 0 && error.game != args.game) continue;
            char description[256];
            pgn_error_describe(&error, description, sizeof description);
            // Returns to the start of the line and erases it, so the message does not run into the
            // progress text.
            if (progress.shown) fputs("\r\033[K", stderr);
            fprintf(stderr, "tovel-tool analyse: %s: %s (game skipped)\n", args.games, description);
            skipped++;
            continue;
        }
        if (args.game != 0 && game.number != args.game) continue;
        progress.game_index = ++analysed;
        analyse_game(engines, args.jobs, &game, &args.limits, AnalyseProgress{show_progress, &progress}, &analysis);
        // Added after the game is analysed, since show_progress itself adds the positions done in
        // the current one. The sum matches how count_games counted.
        progress.before += game.ply_count + 1;
        if (progress.shown) fputs("\r\033[K", stderr);
        if (pgn_out != nullptr) annotated_pgn_write(pgn_out, &game, &analysis);
        if (html_out != nullptr) html_report_game(html_out, &game, &analysis);
        // The summary appears only when neither output file was asked for.
        if (pgn_out == nullptr && html_out == nullptr) print_summary(&game, &analysis, &args.limits);
        // Hands the finished game's summary over before the next search, which may take long, even
        // when standard output is a pipe or a file.
        fflush(stdout);
    }
    pgn_close(&reader);
    if (html_out != nullptr) html_report_end(html_out);
    int write_failed = 0;
    // fclose writes what is still buffered, so a full disk may show only here. Both files are
    // closed even if the first one fails.
    if (pgn_out != nullptr) write_failed |= fclose(pgn_out) != 0;
    if (html_out != nullptr) write_failed |= fclose(html_out) != 0;
    if (write_failed) fputs("tovel-tool analyse: an output file could not be written in full\n", stderr);
    // A wanted game that was found but unreadable has raised skipped and was reported already;
    // only a number that never came up gets this message.
    if (args.game != 0 && analysed == 0 && skipped == 0) {
        fprintf(stderr, "tovel-tool analyse: %s has no game %d\n", args.games, args.game);
        return 2;
    }
    return write_failed || skipped > 0 ? 1 : 0;
}
