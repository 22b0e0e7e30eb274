#pragma once
// The engine of the in-process tests: set up once (start-up and the one-time initialisation,
// in the engine's own order) before the first test runs.
#include "protocol/engine.h"

Engine *test_engine();
