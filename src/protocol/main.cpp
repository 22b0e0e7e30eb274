// The engine process: set up, then serve the UCI protocol until "quit" or end of input.
// Command-line arguments are ignored: everything is configured through UCI options.
#include <cstdio>

#include "platform/console.h"
#include "protocol/startup.h"
#include "protocol/uci.h"

int main() {
    stdio_setup();
    // The banner is the only line not sent through uci_send: it is never logged.
    fputs("Tovel 1.5 UCI by Corvenna\n", stdout);
    uci_startup();
    uci_main_loop();
}
