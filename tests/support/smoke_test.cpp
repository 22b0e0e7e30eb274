#include <gtest/gtest.h>

#include "protocol/startup.h"

TEST(Startup, LazyInitRunsOnce) {
    EXPECT_EQ(uci_initialised(), 1);
    uci_lazy_init();
    EXPECT_EQ(uci_initialised(), 1);
}
