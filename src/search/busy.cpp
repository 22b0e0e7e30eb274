/*
 * Defines one global table of 64-bit slots and zeroes it whole.
 */
#include "search/busy.h"

#include <cstring>

uint64_t busy_slots[BUSY_SLOTS];

void busy_clear() { std::memset(busy_slots, 0, sizeof busy_slots); }
