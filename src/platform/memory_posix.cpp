#include <sys/mman.h>

#include <cstdlib>

#include "platform/memory.h"

// Linux backs a 2 MB-aligned block with transparent huge pages when asked to (madvise); other
// systems ignore the advice or refuse it, which is harmless. free() releases the block.
void *memory_try_alloc_large(size_t size) {
    constexpr size_t huge_page = size_t{2} << 20;
    if (size < huge_page) return memory_try_alloc(size);
    const size_t rounded = (size + huge_page - 1) & ~(huge_page - 1);
    void *block = aligned_alloc(huge_page, rounded);
    if (block == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}
