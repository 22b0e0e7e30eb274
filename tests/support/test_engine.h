#pragma once
// The engine of the in-process tests: set up once (start-up and the one-time initialisation,
// in the engine's own order) before the first test runs.
#include "protocol/engine.h"

Engine *test_engine();

// The test engine's option values, which the in-process tests read and set.
inline OptionValues *test_options() { return &test_engine()->options; }
