/*
 * Wipes all marks with plain writes, so no search may be running.
 */
#include "search/parallel/busy.h"

#include <cstring>

void busy_clear(BusyTable *table) { std::memset(table->slots, 0, sizeof table->slots); }
