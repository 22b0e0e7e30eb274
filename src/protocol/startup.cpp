#include "protocol/startup.h"

static int initialised = 0;

void uci_startup() {
    // Order matters: options first (later steps read them), then the fixed tables.
}

void uci_lazy_init() {
    if (initialised) return;
    initialised = 1;
}

int uci_initialised() { return initialised; }
