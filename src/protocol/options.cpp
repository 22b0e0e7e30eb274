#include "protocol/options.h"

#include <cstring>

#include "protocol/log.h"

void options_announce(Engine *e) {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        if (row->announced && strcmp(row->uci_type, "button") == 0)
            uci_send(e, "option name %s type button", row->name);  // a button has no value
        else if (row->announced)
            uci_send(e, "option name %s type %s default %s", row->name, row->uci_type,
                     row->current != nullptr ? row->current : row->default_text);
}
