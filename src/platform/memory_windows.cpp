#include "platform/memory.h"

// Large pages need a privilege that a chess engine is seldom granted: an ordinary block.
void *memory_try_alloc_large(size_t size) { return memory_try_alloc(size); }
