#pragma once
// One option and the value a test gives it; tables of these set several rows at once.
#include "core/option_table.h"

struct OptionSetting {
    OptionId id;
    const char *value;
};
