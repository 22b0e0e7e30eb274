#include "protocol/options.h"

#include "protocol/log.h"

void options_announce() {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        if (row->announced)
            uci_send("option name %s type %s default %s", row->name, row->uci_type,
                     row->current != nullptr ? row->current : row->default_text);
}
