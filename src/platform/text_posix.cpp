/*
 * Converts leading decimal text to 64 bits, giving 0 on failure.
 */
#include "platform/text.h"

int64_t text_to_int64(const char *text) {
    long long value = 0;
    if (sscanf(text, "%lld", &value) != 1) return 0;
    return (int64_t)value;
}
