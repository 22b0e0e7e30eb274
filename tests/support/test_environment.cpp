// Builds every table once for the in-process tests, in the engine's own start-up order.
#include <gtest/gtest.h>

#include "protocol/startup.h"
#include "support/test_engine.h"

Engine *test_engine() {
    static Engine engine;
    return &engine;
}

namespace {
class EngineEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        startup_engine(test_engine());
        startup_lazy_init(test_engine());
    }
};
const ::testing::Environment *const engine_environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace
