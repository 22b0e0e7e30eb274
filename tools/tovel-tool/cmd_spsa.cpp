// tovel-tool spsa [NAME...]: OpenBench's SPSA input, one line per option,
//   ALIAS, int, VALUE, MIN, MAX, C_END, R_END
// for the named spin options (names or aliases, any case), or, when none is named, for every
// tunable spin (options_tunable) that the search reads under the current settings: a spin
// that waits for a switch ("Trade Pawn" for "Trade Bonus") is left out while the switch is
// off (a --set before the command turns it on), and one that nothing reads is never offered.
// A named spin that has no effect under the settings is printed all the same, with a warning
// on standard error naming what it waits for. VALUE is the option's current value, MIN and
// MAX the bounds in this build (a tuning build widens a few, see options_bounds); a value at
// an end of them gets a warning that the tune can move it one way only.
//
// The end perturbation C_END comes from the value it perturbs: a twentieth of it, rounded, at
// least 1 and at most half the range, a whole number. A piece value of 312 moves by 16, a
// weight of 5 by 1: steps of a few per cent of the value, which a few thousand games can see,
// where a twentieth of the range (60 for every piece value) moved a knight by a fifth. An
// integer option moved by less than half a unit is rounded back and gives no gradient: hence
// the floor. The end learning rate R_END is 0.002 for every option.
//
// tovel-tool spsa --apply FILE: OpenBench's result lines "ALIAS, VALUE" (a name in place of
// the alias will do; values may have decimals and are rounded to the nearest integer) as
// "setoption name ALIAS value N" lines, in the file's order. Blank lines and lines starting
// with '#' are skipped. A line naming no spin option, without a number, or with a value outside
// the option's range, is reported on standard error with its line number; the others are still
// printed, and the status is 1.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/option_rows.h"
#include "platform/files.h"
#include "protocol/options.h"
#include "tool_commands.h"
#include "tool_common.h"

constexpr double SPSA_R_END = 0.002;
constexpr int SPSA_C_END_PARTS = 20;  // C_END is this fraction of the value

// C_END for a value within min..max.
static int spsa_c_end(int value, int min, int max) {
    const long long magnitude = value < 0 ? -(long long)value : value;
    long long c_end = (magnitude + SPSA_C_END_PARTS / 2) / SPSA_C_END_PARTS;
    const long long half_range = ((long long)max - min) / 2;
    if (c_end > half_range) c_end = half_range;
    return c_end < 1 ? 1 : (int)c_end;
}

// 1 when the spin is read under values: its switch, if it has one, holds the value it waits
// for. Otherwise 0, with what it waits for written to why.
static int spsa_live(const OptionValues *values, OptionId id, char *why, int size) {
    const OptionEntry *row = options_row(id);
    if (row->use == OptionUse::Unread) {
        snprintf(why, (size_t)size, "nothing reads it");
        return 0;
    }
    OptionId switch_id;
    int wanted;
    if (!options_switch(id, &switch_id, &wanted) || values->number[(int)switch_id] == wanted) return 1;
    const OptionEntry *switch_row = options_row(switch_id);
    const char *text = switch_row->kind == OptionKind::Combo ? switch_row->choices[wanted] : wanted ? "true" : "false";
    snprintf(why, (size_t)size, "it is read only with %s %s (--set %s=%s)", switch_row->name, text,
             options_alias(switch_id), text);
    return 0;
}

static void spsa_print_input(const OptionValues *values, OptionId id) {
    int min = 0, max = 0;
    options_bounds(id, &min, &max);
    const int value = options_number(values, id);
    printf("%s, int, %d, %d, %d, %d, %g\n", options_alias(id), value, min, max, spsa_c_end(value, min, max),
           SPSA_R_END);
    if (value <= min || value >= max)
        fprintf(stderr, "tovel-tool spsa: warning: %s is %d, at the %s end of %d..%d: a tune can only move it %s\n",
                options_alias(id), value, value <= min ? "low" : "high", min, max, value <= min ? "up" : "down");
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
    char why[128];
    FILE *file = files_open_read_text(path, why, (int)sizeof why);  // a FIFO without a writer reads as empty
    if (file == nullptr) {
        fprintf(stderr, "tovel-tool spsa: cannot open %s: %s\n", path, why);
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
        // A value outside the option's range would be clamped by "setoption": the tune asks
        // for a value the engine never plays, so the line is refused.
        int min = 0, max = 0;
        options_bounds(row->id, &min, &max);
        if (lround(value) < min || lround(value) > max) {
            fprintf(stderr, "tovel-tool spsa: %s%s is outside %d..%d\n", where, number, min, max);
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
    char why[160];
    if (argc == 0) {
        for (int i = 0; i < OPTION_COUNT; i++)
            if (options_tunable((OptionId)i) && spsa_live(&e->options, (OptionId)i, why, (int)sizeof why))
                spsa_print_input(&e->options, (OptionId)i);
        return 0;
    }
    // Every name is checked before anything is printed.
    for (int i = 0; i < argc; i++)
        if (spsa_spin_row(argv[i], "") == nullptr) return 2;
    for (int i = 0; i < argc; i++) {
        const OptionId id = spsa_spin_row(argv[i], "")->id;
        if (!spsa_live(&e->options, id, why, (int)sizeof why))
            fprintf(stderr, "tovel-tool spsa: warning: %s changes nothing now: %s\n", options_alias(id), why);
        spsa_print_input(&e->options, id);
    }
    return 0;
}
