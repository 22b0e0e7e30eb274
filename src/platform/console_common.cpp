/*
 * Turns off buffering on both streams before the platform sets how input bytes arrive.
 */
#include "platform/console.h"

#include <cstdio>

void stdio_setup() {
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    stdin_keep_line_ends();
}
