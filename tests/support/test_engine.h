#pragma once
// The engine of the in-process tests: set up once (start-up and the one-time initialisation,
// in the engine's own order) before the first test runs.
#include "protocol/engine.h"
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
