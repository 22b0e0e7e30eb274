// tovel-tool: developer commands (perft, move lists, keys, evaluation, benchmarks...) run over
// the engine's own code, with the engine's start-up and one-time initialisation.
//
//   tovel-tool [--set NAME=VALUE]... COMMAND [ARGS]
//   tovel-tool --help
//
// --set assigns an option before the tables are built, as "setoption" before "isready" does.
#include <cstdio>
#include <cstring>

#include "core/option_table.h"
#include "platform/console.h"
#include "protocol/bench.h"
#include "protocol/startup.h"
#include "tool_commands.h"

struct ToolCommand {
    const char *name;
    const char *synopsis;  // the arguments, for the usage text
    int (*run)(Engine *e, int argc, char **argv);
};

// One row per command; a row of nulls ends the table.
static const ToolCommand TOOL_COMMANDS[] = {
    {"eval", "[--trace] [FEN]", tool_cmd_eval},
    {"perft", "DEPTH [FEN]", tool_cmd_perft},
    {"moves", "all|tactical|legal|evasions|checks [FEN]", tool_cmd_moves},
    {"see", "MOVE [FEN]", tool_cmd_see},
    {"bench", BENCH_DEPTH_SYNOPSIS, tool_cmd_bench},
    {"epd", "FILE [MILLISECONDS]", tool_cmd_epd},
    {"key", "[FEN]", tool_cmd_key},
    {"fen", "[FEN]", tool_cmd_fen},
    {"probe", "FOLDERS [FEN] | --verify FOLDERS", tool_cmd_probe},
    {"spsa", "[NAME...] | --apply FILE", tool_cmd_spsa},
    {"analyse", "GAMES.pgn [--pgn OUT] [--html OUT] [--movetime MS|--depth N|--nodes N] [--jobs N] ...",
     tool_cmd_analyse},
    {nullptr, nullptr, nullptr},
};

static void print_usage(FILE *stream) {
    fputs("usage: tovel-tool [--set NAME=VALUE]... COMMAND [ARGS]\n       tovel-tool --help\ncommands:\n", stream);
    for (const ToolCommand *command = TOOL_COMMANDS; command->name != nullptr; command++)
        fprintf(stream, "  %s %s\n", command->name, command->synopsis);
    fputs("--set assigns a UCI option (name in any case) before the tables are built.\n", stream);
}

// An argument error: the usage on standard error, status 2.
static int usage() {
    print_usage(stderr);
    return 2;
}

// "NAME=VALUE": the name ends at the first '='; the value may be empty.
static int apply_setting(Engine *e, char *setting) {
    char *equals = strchr(setting, '=');
    if (equals == nullptr || equals == setting) return 0;
    *equals = '\0';
    int known = options_assign(&e->options, setting, equals + 1);
    if (!known) fprintf(stderr, "tovel-tool: unknown option \"%s\"\n", setting);
    *equals = '=';
    return known;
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
        if (next + 1 >= argc || !apply_setting(&engine, argv[next + 1])) return usage();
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
