#include <gtest/gtest.h>

#include "core/option_rows.h"
#include "protocol/startup.h"
#include "search/tt.h"
#include "support/test_engine.h"

// The Engine of the test's own, started and initialised as the engine does at start-up.
class StartupTest : public EngineTest {};

TEST_F(StartupTest, LazyInitRunsOnce) {
    EXPECT_EQ(e->flags.initialised, 1);
    // A later "Hash" has no effect: the table keeps the memory of the first initialisation.
    const HashEntry *entries = e->tt.entries;
    uint32_t size = e->tt.size;
    options_assign(options(), OptionId::Hash, "1");
    startup_lazy_init(e);
    EXPECT_EQ(e->flags.initialised, 1);
    EXPECT_EQ(e->tt.entries, entries);
    EXPECT_EQ(e->tt.size, size);
    EXPECT_EQ(size, startup_hash_entry_count(16) + 3);  // built from the default "Hash"
}
