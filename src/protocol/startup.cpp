#include "protocol/startup.h"

#include "protocol/options.h"
#include "protocol/uci.h"

void uci_startup() {
    // Order matters: options first (later steps read them), then the fixed tables.
    options_load_defaults();
}

void uci_lazy_init() {
    if (uci_flags.initialised) return;
    uci_flags.initialised = 1;
}

int uci_initialised() { return uci_flags.initialised; }
