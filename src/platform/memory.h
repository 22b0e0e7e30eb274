#pragma once
// Checked allocation: a failed allocation ends the process with a message, so callers never
// see a null block.
#include <cstddef>

void *my_malloc(size_t size);
void my_dealloc(void *block);  // block from my_malloc, or null
