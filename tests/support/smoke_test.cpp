#include <gtest/gtest.h>

#include "core/option_table.h"
#include "protocol/startup.h"
#include "search/tt.h"

TEST(Startup, LazyInitRunsOnce) {
    EXPECT_EQ(uci_initialised(), 1);
    // A later "Hash" has no effect: the table keeps the memory of the first initialisation.
    const HashEntry *entries = hash_table.entries;
    uint32_t size = hash_table.size;
    options_assign(OptionId::Hash, "1");
    uci_lazy_init();
    options_assign(OptionId::Hash, "16");
    EXPECT_EQ(uci_initialised(), 1);
    EXPECT_EQ(hash_table.entries, entries);
    EXPECT_EQ(hash_table.size, size);
    EXPECT_EQ(size, uci_hash_entry_count(16) + 3);  // built from the default "Hash"
}
