/*
 * Puts malloc and free behind one interface; my_dealloc accepts null because free does.
 */
#include "platform/memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"

void *my_malloc(size_t size) {
    void *block = malloc(size);
    // Exiting here is what lets callers use the block unchecked.
    if (block == nullptr) my_error_exit("my_malloc(): malloc(): %s\n", strerror(errno));
    return block;
}

void *my_try_malloc(size_t size) { return malloc(size); }

void my_dealloc(void *block) { free(block); }
