// tovel-tool: developer commands (perft, move lists, keys, evaluation, benchmarks...) run over
// the engine's own code, with the engine's start-up and one-time initialisation.
//
//   tovel-tool [--set NAME=VALUE]... COMMAND [ARGS]
//   tovel-tool --help
//
// --set assigns an option before the tables are built, as "setoption" before "isready" does.
#include <cstdio>
#include <cstring>

#include "core/option_rows.h"
#include "platform/console.h"
#include "protocol/bench.h"
#include "protocol/options.h"
#include "protocol/startup.h"
#include "tool_commands.h"
#include "tool_common.h"

struct ToolCommand {
    const char *name;
    const char *synopsis;  // the arguments, for the usage text
    int (*run)(Engine *e, int argc, char **argv);
};

// One row per command; a row of nulls ends the table.
static const ToolCommand TOOL_COMMANDS[] = {
    {"eval", "[--trace] [FEN]", tool_cmd_eval},
    {"perft", PERFT_SYNOPSIS, tool_cmd_perft},
    {"moves", MOVES_SYNOPSIS, tool_cmd_moves},
    {"see", SEE_SYNOPSIS, tool_cmd_see},
    {"bench", BENCH_DEPTH_SYNOPSIS, tool_cmd_bench},
    {"epd", EPD_SYNOPSIS, tool_cmd_epd},
    {"key", "[FEN]", tool_cmd_key},
    {"fen", "[FEN]", tool_cmd_fen},
    {"probe", PROBE_SYNOPSIS, tool_cmd_probe},
    {"spsa", SPSA_SYNOPSIS, tool_cmd_spsa},
    {"analyse", "GAMES.pgn [--pgn OUT] [--html OUT] [--movetime MS|--depth N|--nodes N] [--jobs N] ...",
     tool_cmd_analyse},
    {nullptr, nullptr, nullptr},
};

static void print_usage(FILE *stream) {
    fputs("usage: tovel-tool [--set NAME=VALUE]... COMMAND [ARGS]\n       tovel-tool --help\ncommands:\n", stream);
    for (const ToolCommand *command = TOOL_COMMANDS; command->name != nullptr; command++)
        fprintf(stream, "  %s %s\n", command->name, command->synopsis);
    fprintf(stream, "%s\n", TOOL_FEN_RANGES);
    fputs(
        "--set assigns a UCI option (name in any case) before the tables are built; a value the\n"
        "option refuses is an error, a whole number outside a spin's range is used as given.\n",
        stream);
}

// An argument error: the usage on standard error, status 2.
static int usage() {
    print_usage(stderr);
    return 2;
}

// "NAME=VALUE": the name ends at the first '='; the value may be empty. It is checked as
// "setoption" checks it: a value the option refuses ends the tool (status 2) with the same
// message. A whole number outside a spin's range, which "setoption" clamps, is used as given:
// the tool is where weights past their range are tried (the search bounds what it must).
// Returns 0 (the usage wanted), 1 (stored) or 2 (refused, said).
static int apply_setting(Engine *e, char *setting) {
    char *equals = strchr(setting, '=');
    if (equals == nullptr || equals == setting) return 0;
    *equals = '\0';
    const OptionEntry *row = options_lookup(setting);
    if (row == nullptr) {
        fprintf(stderr, "tovel-tool: unknown option \"%s\"\n", setting);
        *equals = '=';
        return 0;
    }
    char message[512];
    const OptionVerdict verdict = options_set_checked(&e->options, row->id, equals + 1, message, (int)sizeof message);
    *equals = '=';
    if (verdict == OptionVerdict::Clamped) options_assign(&e->options, row->id, equals + 1);
    if (verdict != OptionVerdict::Refused) {
        tool_option_stored(e, row->id);
        return 1;
    }
    fprintf(stderr, "tovel-tool: %s\n", message);
    return 2;
}

int main(int argc, char **argv) {
    static Engine engine;  // the tool's engine: the options, tables and search its commands use
    stdio_setup();
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        print_usage(stdout);
        return 0;
    }
    startup_engine(&engine);
    int next = 1;
    while (next < argc && strcmp(argv[next], "--set") == 0) {
        const int applied = next + 1 < argc ? apply_setting(&engine, argv[next + 1]) : 0;
        if (applied == 0) return usage();
        if (applied == 2) return 2;
        next += 2;
    }
    if (next >= argc) return usage();
    const ToolCommand *command = TOOL_COMMANDS;
    while (command->name != nullptr && strcmp(command->name, argv[next]) != 0) command++;
    if (command->name == nullptr) {
        fprintf(stderr, "tovel-tool: unknown command '%s'\n", argv[next]);
        return usage();
    }
    startup_lazy_init(&engine);
    return command->run(&engine, argc - next - 1, argv + next + 1);
}
