#pragma once
// The engine of the in-process tests: set up once (start-up and the one-time initialisation,
// in the engine's own order) before the first test runs.
#include <gtest/gtest.h>

#include "protocol/engine.h"
#include "protocol/startup.h"
#include "support/option_setting.h"

Engine *test_engine();

// The test engine's option values, which the in-process tests read and set.
inline OptionValues *test_options() { return &test_engine()->options; }

// The evaluation's parameters of the default options with the settings given, built apart
// from the test engine (whose own parameters stay as they are). One record, rebuilt by each
// call.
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
