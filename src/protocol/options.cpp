#include "protocol/options.h"

#include <cstring>

#include "protocol/log.h"
#include "search/tablebase_library.h"

// Listed rows, and the endgame tables' rows in a build with a prober: a build without one
// keeps them settable but never reads them.
static int options_listed(const OptionEntry *row) {
    return row->announced == OPTION_LISTED || (row->announced == OPTION_WITH_PROBER && tblib_built());
}

void options_announce(Engine *e) {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        if (!options_listed(row))
            continue;
        else if (strcmp(row->uci_type, "button") == 0)
            uci_send(e, "option name %s type button", row->name);  // a button has no value
        else
            uci_send(e, "option name %s type %s default %s", row->name, row->uci_type,
                     options_value(&e->options, row->id));
}
