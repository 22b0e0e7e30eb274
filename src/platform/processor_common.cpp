/*
 * Asks the processor through compiler builtins, whose feature data must be initialised first.
 */
#include "platform/processor.h"

int processor_counts_bits() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") ? 1 : 0;
}
