#pragma once
// One option and the value a test gives it; tables of these set several rows at once.
#include <string>

#include "core/option_rows.h"

struct OptionSetting {
    OptionId id;
    const char *value;
};

// A row's current value in values as text, as a test saves it to assign it back.
inline std::string option_text(const OptionValues *values, OptionId id) {
    char text[256];
    return options_write_value(values, id, text, (int)sizeof text);
}
