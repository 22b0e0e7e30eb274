// Builds every table once for the in-process tests, in the engine's own start-up order.
#include <gtest/gtest.h>

#include "protocol/startup.h"
#include "support/test_engine.h"

Engine *test_engine() {
    static Engine engine;
    return &engine;
}

const EvalParams *test_eval_params(const OptionSetting *settings, int count) {
    static OptionValues values;  // static: its texts stay reachable
    static EvalParams params;
    options_load_defaults(&values);
    for (int i = 0; i < count; i++) options_assign(&values, settings[i].id, settings[i].value);
    eval_params_build(&params, &values);
    return &params;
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
