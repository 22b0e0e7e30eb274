#include "protocol/options.h"

#include <cstring>

#include "platform/text.h"
#include "protocol/log.h"
#include "tablebase/library.h"

// Listed rows, and the endgame tables' rows in a build with a prober: a build without one
// keeps them settable but never reads them.
static int options_listed(const OptionEntry *row) {
    return row->announced == OPTION_LISTED || (row->announced == OPTION_WITH_PROBER && tblib_built());
}

// The build sets TOVEL_TUNE to 1 for a tuning build, 0 otherwise.
constexpr int TUNING_BUILD = TOVEL_TUNE;

int options_tuning_build() { return TUNING_BUILD; }

// A row with its current value; a text that a client set is echoed with its unprintable
// bytes escaped.
static void announce_row(Engine *e, const OptionEntry *row) {
    char value[1024];
    text_escape_unprintable(options_value(&e->options, row->id), value, (int)sizeof value);
    uci_send(e, "option name %s type %s default %s", row->name, row->uci_type, value);
}

void options_announce(Engine *e) {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        if (!options_listed(row))
            continue;
        else if (strcmp(row->uci_type, "button") == 0)
            uci_send(e, "option name %s type button", row->name);  // a button has no value
        else
            announce_row(e, row);
    if (!TUNING_BUILD) return;
    // A listed row whose name is its alias ("Pawn") is listed once, above.
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionId id = (OptionId)i;
        const OptionEntry *row = &OPTION_TABLE[i];
        int min, max;
        if (!options_tunable(id) || !options_spin_bounds(id, &min, &max)) continue;
        if (options_listed(row) && strcmp(options_alias(id), row->name) == 0) continue;
        uci_send(e, "option name %s type spin default %s min %d max %d", options_alias(id),
                 options_value(&e->options, id), min, max);
    }
}
