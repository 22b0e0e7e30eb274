#include "protocol/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"
#include "protocol/log.h"
#include "protocol/startup.h"
#include "tablebase/library.h"
#include "tablebase/loader.h"

// The build sets TOVEL_TUNE to 1 for a tuning build, 0 otherwise.
constexpr int TUNING_BUILD = TOVEL_TUNE;

int options_tuning_build() { return TUNING_BUILD; }

// The spins a tuning build lets past an end of their declared range, where the default sits:
// a reduction of 4 plies is searched as any other (only a negative one would not end), and a
// negative back-rank or centre weight is a bonus where the default gives none.
struct WidenedBounds {
    OptionId id;
    int min, max;
};

static constexpr WidenedBounds TUNING_BOUNDS[] = {
    {OptionId::NullMoveReduction, 1, 4},
    {OptionId::KnightBackRank, -10, 50},
    {OptionId::QueenCentre, -10, 10},
};

int options_bounds(OptionId id, int *min, int *max) {
    const OptionEntry *row = options_row(id);
    if (row->kind != OptionKind::Spin) return 0;
    *min = row->min;
    *max = row->max;
    if (TUNING_BUILD)
        for (const WidenedBounds &w : TUNING_BOUNDS)
            if (w.id == id) {
                *min = w.min;
                *max = w.max;
            }
    return 1;
}

// A whole decimal integer (optional sign), saturated to the long range; 0 when text is none.
static int read_whole_number(const char *text, long *value) {
    char *end = nullptr;
    *value = strtol(text, &end, 10);
    return end != text && *end == '\0';
}

// A combo's choices parted by ", ".
static void list_choices(const OptionEntry *row, char *out, int size) {
    out[0] = '\0';
    for (int i = 0; i < OPTION_CHOICE_CAP && row->choices[i] != nullptr; i++) {
        const size_t used = strlen(out);
        snprintf(out + used, (size_t)size - used, "%s%s", i > 0 ? ", " : "", row->choices[i]);
    }
}

static int combo_index(const OptionEntry *row, const char *text) {
    for (int i = 0; i < OPTION_CHOICE_CAP && row->choices[i] != nullptr; i++)
        if (text_equal_nocase(text, row->choices[i])) return i;
    return -1;
}

OptionVerdict options_set_checked(OptionValues *values, OptionId id, const char *text, char *message, int size) {
    const OptionEntry *row = options_row(id);
    message[0] = '\0';
    // The value as echoed: the client's bytes, unprintable ones escaped.
    char shown[256], current[256], kept[256];
    text_escape_unprintable(text, shown, (int)sizeof shown);
    text_escape_unprintable(options_write_value(values, id, current, (int)sizeof current), kept, (int)sizeof kept);
    switch (row->kind) {
    case OptionKind::Spin: {
        long number = 0;
        int min = 0, max = 0;
        options_bounds(id, &min, &max);
        if (!read_whole_number(text, &number)) {
            snprintf(message, (size_t)size, "option %s: %s is not a number, kept %s", row->name, shown, kept);
            return OptionVerdict::Refused;
        }
        if (number < min || number > max) {
            const int clamped = number < min ? min : max;
            snprintf(message, (size_t)size, "option %s: %s is outside %d..%d, set to %d", row->name, shown, min, max,
                     clamped);
            options_set_number(values, id, clamped);
            return OptionVerdict::Clamped;
        }
        options_set_number(values, id, (int)number);
        return OptionVerdict::Stored;
    }
    case OptionKind::Check:
        if (!text_equal_nocase(text, "true") && !text_equal_nocase(text, "false")) {
            snprintf(message, (size_t)size, "option %s: %s is not true or false, kept %s", row->name, shown, kept);
            return OptionVerdict::Refused;
        }
        options_set_number(values, id, text_equal_nocase(text, "true"));
        return OptionVerdict::Stored;
    case OptionKind::Combo: {
        const int choice = combo_index(row, text);
        if (choice < 0) {
            char listing[256];
            list_choices(row, listing, (int)sizeof listing);
            snprintf(message, (size_t)size, "option %s: %s is not one of %s, kept %s", row->name, shown, listing, kept);
            return OptionVerdict::Refused;
        }
        options_set_number(values, id, choice);
        return OptionVerdict::Stored;
    }
    case OptionKind::String: options_assign(values, id, text); return OptionVerdict::Stored;
    case OptionKind::Button: break;
    }
    snprintf(message, (size_t)size, "option %s: a button is pressed, not set", row->name);
    return OptionVerdict::Refused;
}

// Removes the blanks around text (in place); returns its new start.
static char *trim_blanks(char *text) {
    while (*text == ' ') text++;
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
    return text;
}

// The endgame tables' loading report, one "info string" line each.
static void send_tablebase_line(const char *line, void *owner) {
    uci_send(static_cast<Engine *>(owner), "info string %s", line);
}

void options_setoption(Engine *e, char *line) {
    char *name = strstr(line, "name ");
    char *value = strstr(line, " value ");
    if (name == nullptr || (value != nullptr && value < name)) return;
    name += 5;
    // The value starts after " value "; a line that ends in " value" (an interface's field
    // left empty) gives the empty text.
    const size_t length = strlen(line);
    char empty[] = "";
    if (value != nullptr) {
        *value = '\0';
        value += 7;
    } else if (length >= 6 && strcmp(line + length - 6, " value") == 0 && line + length - 6 >= name - 1) {
        line[length - 6] = '\0';
        value = empty;
    }
    name = trim_blanks(name);
    if (value != nullptr)
        while (*value == ' ') value++;
    const OptionEntry *row = options_lookup(name);
    if (row == nullptr) {
        char shown[256];
        text_escape_unprintable(name, shown, (int)sizeof shown);
        uci_send(e, "info string no such option: %s", shown);
        return;
    }
    if (row->kind == OptionKind::Button) {
        // A button is pressed by its name alone (a value, if any, is ignored).
        startup_clear_tables(e);  // "Clear Hash", the only button
        return;
    }
    if (value == nullptr) return;
    char message[640];
    if (options_set_checked(&e->options, row->id, value, message, (int)sizeof message) != OptionVerdict::Stored)
        uci_send(e, "info string %s", message);
    if (row->id == OptionId::SyzygyPath)
        tablebase_load(options_value(&e->options, OptionId::SyzygyPath), send_tablebase_line, e);
}

// Listed rows, and the endgame tables' rows in a build with a prober: a build without one
// keeps them settable but never reads them.
static int options_listed(const OptionEntry *row) {
    return row->announced == OPTION_LISTED || (row->announced == OPTION_WITH_PROBER && tblib_built());
}

// The text after "type": "spin min 1 max 1024", "combo var Always var Fail High var Never".
static void write_type(const OptionEntry *row, char *out, int size) {
    switch (row->kind) {
    case OptionKind::Check: snprintf(out, (size_t)size, "check"); return;
    case OptionKind::Spin: {
        int min = 0, max = 0;
        options_bounds(row->id, &min, &max);
        snprintf(out, (size_t)size, "spin min %d max %d", min, max);
        return;
    }
    case OptionKind::Combo:
        snprintf(out, (size_t)size, "combo");
        for (int i = 0; i < OPTION_CHOICE_CAP && row->choices[i] != nullptr; i++) {
            const size_t used = strlen(out);
            snprintf(out + used, (size_t)size - used, " var %s", row->choices[i]);
        }
        return;
    case OptionKind::String: snprintf(out, (size_t)size, "string"); return;
    case OptionKind::Button: snprintf(out, (size_t)size, "button"); return;
    }
}

// A row under name with its current value; a text that a client set is echoed with its
// unprintable bytes escaped.
static void announce_row(Engine *e, const OptionEntry *row, const char *name) {
    if (row->kind == OptionKind::Button) {
        uci_send(e, "option name %s type button", name);  // a button has no value
        return;
    }
    char type[256], raw[1024], value[1024];
    write_type(row, type, (int)sizeof type);
    text_escape_unprintable(options_write_value(&e->options, row->id, raw, (int)sizeof raw), value, (int)sizeof value);
    uci_send(e, "option name %s type %s default %s", name, type, value);
}

// A check or combo that a tunable spin waits for.
static int is_tuning_switch(OptionId id) {
    for (int i = 0; i < OPTION_COUNT; i++) {
        OptionId switch_row;
        int switch_value;
        if (options_tunable((OptionId)i) && options_switch((OptionId)i, &switch_row, &switch_value) && switch_row == id)
            return 1;
    }
    return 0;
}

// The tuning build's lines for one row, by alias.
static void announce_for_tuning(Engine *e, const OptionEntry *row) {
    const char *alias = options_alias(row->id);
    const int tunable = options_tunable(row->id);
    // A listed row whose name has a blank ("Move Overhead"), for frameworks whose option
    // lists are parted by blanks.
    const int blank_name = options_listed(row) && alias != nullptr && strchr(row->name, ' ') != nullptr;
    if (!tunable && !is_tuning_switch(row->id) && !blank_name) return;
    // A listed row whose name is its alias ("Pawn") is listed once, above; so is a listed
    // switch whose name has no blank.
    if (options_listed(row) && strcmp(alias, row->name) == 0) return;
    if (!tunable) {
        announce_row(e, row, alias);
        return;
    }
    int min = 0, max = 0;
    options_bounds(row->id, &min, &max);
    uci_send(e, "option name %s type spin default %d min %d max %d", alias, options_number(&e->options, row->id), min,
             max);
}

void options_announce(Engine *e) {
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++)
        if (options_listed(row)) announce_row(e, row, row->name);
    if (!TUNING_BUILD) return;
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) announce_for_tuning(e, row);
}
