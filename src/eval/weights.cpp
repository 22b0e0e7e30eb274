#include "eval/weights.h"

#include "core/option_table.h"

int eval_weight(const char *name) {
    int value = options_number(name);
    if (value > EVAL_WEIGHT_LIMIT) return EVAL_WEIGHT_LIMIT;
    if (value < -EVAL_WEIGHT_LIMIT) return -EVAL_WEIGHT_LIMIT;
    return value;
}
