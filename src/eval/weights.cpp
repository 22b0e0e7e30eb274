/*
 * Reads one option and clamps it symmetrically, so 2000000 is held at 1048576.
 */
#include "eval/weights.h"

#include "core/option_rows.h"

int weight_read(const OptionValues *values, OptionId id) {
    int value = options_number(values, id);
    if (value > EVAL_WEIGHT_LIMIT) return EVAL_WEIGHT_LIMIT;
    if (value < -EVAL_WEIGHT_LIMIT) return -EVAL_WEIGHT_LIMIT;
    return value;
}
