/*
 * Both allocators return plain malloc blocks, so one free serves them; only memory_alloc turns
 * null into an exit.
 */
#include "platform/memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"

void *memory_alloc(size_t size) {
    void *block = malloc(size);
    if (block == nullptr) fatal_exit("my_malloc(): malloc(): %s\n", strerror(errno));
    return block;
}

void *memory_try_alloc(size_t size) { return malloc(size); }

void memory_free(void *block) { free(block); }
