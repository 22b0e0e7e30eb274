#include "platform/text.h"

#include <cinttypes>

// The C library's own 64-bit conversion: "lld" with the runtime's C99 stdio, "I64d" with the
// bare system one; SCNd64 names whichever this build links.
int64_t text_to_int64(const char *text) {
    int64_t value = 0;
    if (sscanf(text, "%" SCNd64, &value) != 1) return 0;
    return value;
}
