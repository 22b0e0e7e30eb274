#include "platform/text.h"

#include <cinttypes>

// The shared code prints 64-bit decimals with "%lld". MinGW's bare msvcrt.dll does not know
// that length; its C99 stdio, on by default in C++ against msvcrt, and the UCRT both do.
#if defined(__MINGW32__) && !__USE_MINGW_ANSI_STDIO && __MSVCRT_VERSION__ < 0x0E00
#error "64-bit decimal output needs MinGW's C99 stdio (__USE_MINGW_ANSI_STDIO) or the UCRT"
#endif

// The C library's own 64-bit conversion: "lld" with the C99 stdio or the UCRT, "I64d" with the
// bare msvcrt; SCNd64 names whichever this build links.
int64_t text_to_int64(const char *text) {
    int64_t value = 0;
    if (sscanf(text, "%" SCNd64, &value) != 1) return 0;
    return value;
}
