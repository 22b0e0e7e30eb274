#include "platform/processor.h"

int my_processor_counts_bits() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") ? 1 : 0;
}
