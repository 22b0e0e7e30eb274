// Builds every table once for the in-process tests, in the engine's own start-up order.
#include <gtest/gtest.h>

#include "protocol/startup.h"

namespace {
class EngineEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        uci_startup();
        uci_lazy_init();
    }
};
const ::testing::Environment *const engine_environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace
