// The set-up shared by the in-process tests: the fixed tables, and evaluation parameters
// built apart from any Engine.
#include <gtest/gtest.h>

#include "protocol/startup.h"
#include "support/test_engine.h"

const EvalParams *test_eval_params(const OptionSetting *settings, int count) {
    static OptionValues values;  // static: its texts stay reachable
    static EvalParams params;
    options_load_defaults(&values);
    for (int i = 0; i < count; i++) options_assign(&values, settings[i].id, settings[i].value);
    eval_params_build(&params, &values);
    return &params;
}

namespace {
// The process-wide fixed tables (the keys' randoms, the sliders' reach tables), which tests
// without an Engine read too: the first Engine started builds them, so one is started and
// released before the first test runs.
class EngineEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        Engine *e = new Engine;
        startup_engine(e);
        startup_release_engine(e);
        delete e;
    }
};
const ::testing::Environment *const engine_environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace
