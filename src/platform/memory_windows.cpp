#include "platform/memory.h"

// Large pages need a privilege that a chess engine is seldom granted: an ordinary block.
void *my_try_malloc_large(size_t size) { return my_try_malloc(size); }
