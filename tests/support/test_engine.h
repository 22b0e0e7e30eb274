#pragma once
// The Engines of the in-process tests: each test that reads or changes one makes its own
// (EngineTest), started and initialised in the engine's own order.
#include <gtest/gtest.h>

#include "protocol/engine.h"
#include "protocol/startup.h"
#include "support/option_setting.h"

// The evaluation's parameters of the default options with the settings given, built apart
// from any Engine. One record, rebuilt by each call.
const EvalParams *test_eval_params(const OptionSetting *settings, int count);
template <int N>
const EvalParams *test_eval_params(const OptionSetting (&settings)[N]) {
    return test_eval_params(settings, N);
}

// The fixture of the in-process tests that change an Engine: each test gets an Engine of its
// own, started and initialised with the default options, and released after it, so that what
// a test sets dies with it.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : e(new Engine) {
        startup_engine(e);
        startup_lazy_init(e);
    }
    ~EngineTest() override {
        startup_release_engine(e);
        delete e;
    }
    OptionValues *options() { return &e->options; }

    Engine *const e;
};
