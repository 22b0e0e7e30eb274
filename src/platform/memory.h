#pragma once
// Checked allocation: a failed allocation ends the process with a message, so callers never
// see a null block.
#include <cstddef>

void *memory_alloc(size_t size);
// The same without the exit, for blocks whose size the caller can lower: null when the
// memory cannot be had.
void *memory_try_alloc(size_t size);
// memory_try_alloc for a large table read at random (the transposition table): where the system
// offers it, the block is aligned to and backed by large pages, so that random reads miss the
// address translation caches less often.
void *memory_try_alloc_large(size_t size);
void memory_free(void *block);  // block from any of the three, or null
