#pragma once
// A core header that reaches up into the search: scripts/check-layering must name it.
#include "core/board.h"
#include "platform/clock.h"
#include "search/driver.h"
