// tovel-tool spsa [NAME...]: OpenBench's SPSA input, one line per option,
//   ALIAS, int, VALUE, MIN, MAX, C_END, R_END
// for the named spin options (names or aliases, any case), or for every tunable spin
// (options_tunable) when none is named. VALUE is the option's current value (a --set before
// the command moves the starting point). The end perturbation C_END is a twentieth of the
// option's range, at least 1: large enough that a few thousand games see the change, small
// enough that the gradient it estimates is local, and never under one unit, since an integer
// option moved by less than half a unit is rounded back to its value and gives no gradient.
// The end learning rate R_END is 0.002 for every option: the step at the end, R_END x C_END^2
// divided by C_END, then scales with the range too.
//
// tovel-tool spsa --apply FILE: OpenBench's result lines "ALIAS, VALUE" (a name in place of
// the alias will do; values may have decimals and are rounded to the nearest integer) as
// "setoption name ALIAS value N" lines, in the file's order. Blank lines and lines starting
// with '#' are skipped. A line naming no spin option, or without a number, is reported on
// standard error with its line number; the others are still printed, and the status is 1.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/option_table.h"
#include "protocol/options.h"
#include "tool_commands.h"
#include "tool_common.h"

static const char *const SPSA_SYNOPSIS = "[NAME...] | --apply FILE";
constexpr double SPSA_R_END = 0.002;
constexpr int SPSA_C_END_PARTS = 20;  // C_END is this fraction of the option's range

static void spsa_print_input(const OptionValues *values, OptionId id) {
    int min = 0, max = 0;
    options_bounds(id, &min, &max);
    const double range = (double)max - (double)min;
    const double c_end = range / SPSA_C_END_PARTS < 1 ? 1 : range / SPSA_C_END_PARTS;
    printf("%s, int, %d, %d, %d, %g, %g\n", options_alias(id), options_number(values, id), min, max, c_end, SPSA_R_END);
}

// The spin row a name or alias picks; null (after a message) for any other.
static const OptionEntry *spsa_spin_row(const char *name, const char *where) {
    const OptionEntry *row = options_lookup(name);
    if (row == nullptr || row->kind != OptionKind::Spin) {
        fprintf(stderr, "tovel-tool spsa: %s\"%s\" is no spin option\n", where, name);
        return nullptr;
    }
    return row;
}

// Cuts blanks (and a carriage return) off both ends of text, in place.
static char *spsa_trim(char *text) {
    while (*text == ' ' || *text == '\t') text++;
    size_t length = strlen(text);
    while (length > 0 && strchr(" \t\r\n", text[length - 1]) != nullptr) text[--length] = '\0';
    return text;
}

static int spsa_apply(const char *path) {
    FILE *file = fopen(path, "r");
    if (file == nullptr) {
        fprintf(stderr, "tovel-tool spsa: cannot open %s\n", path);
        return 2;
    }
    char line[1024];
    char where[64];
    int line_number = 0, status = 0;
    while (fgets(line, sizeof line, file) != nullptr) {
        line_number++;
        char *text = spsa_trim(line);
        if (*text == '\0' || *text == '#') continue;
        snprintf(where, sizeof where, "line %d: ", line_number);
        char *comma = strchr(text, ',');
        if (comma == nullptr) {
            fprintf(stderr, "tovel-tool spsa: %sno \"NAME, VALUE\"\n", where);
            status = 1;
            continue;
        }
        *comma = '\0';
        const OptionEntry *row = spsa_spin_row(spsa_trim(text), where);
        char *number = spsa_trim(comma + 1), *end = nullptr;
        const double value = strtod(number, &end);
        if (row == nullptr || end == number || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 2e9) {
            if (row != nullptr) fprintf(stderr, "tovel-tool spsa: %s\"%s\" is no value\n", where, number);
            status = 1;
            continue;
        }
        printf("setoption name %s value %ld\n", options_alias(row->id), lround(value));
    }
    fclose(file);
    return status;
}

int tool_cmd_spsa(Engine *e, int argc, char **argv) {
    if (argc >= 1 && strcmp(argv[0], "--apply") == 0) {
        if (argc != 2) return tool_usage("spsa", SPSA_SYNOPSIS);
        return spsa_apply(argv[1]);
    }
    if (argc == 0) {
        for (int i = 0; i < OPTION_COUNT; i++)
            if (options_tunable((OptionId)i)) spsa_print_input(&e->options, (OptionId)i);
        return 0;
    }
    // Every name is checked before anything is printed.
    for (int i = 0; i < argc; i++)
        if (spsa_spin_row(argv[i], "") == nullptr) return 2;
    for (int i = 0; i < argc; i++) spsa_print_input(&e->options, spsa_spin_row(argv[i], "")->id);
    return 0;
}
