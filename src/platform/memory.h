#pragma once
// Checked allocation: a failed allocation ends the process with a message, so callers never
// see a null block.
#include <cstddef>

void *my_malloc(size_t size);
// The same without the exit, for blocks whose size the caller can lower: null when the
// memory cannot be had.
void *my_try_malloc(size_t size);
// my_try_malloc for a large table read at random (the transposition table): where the system
// offers it, the block is aligned to and backed by large pages, so that random reads miss the
// address translation caches less often.
void *my_try_malloc_large(size_t size);
void my_dealloc(void *block);  // block from any of the three, or null
