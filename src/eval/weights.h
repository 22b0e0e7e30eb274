#pragma once
// The evaluation weights as their options give them, and the 16-bit storage of the material,
// pawn and piece-square entries.

#include <stdint.h>

#include "core/option_rows.h"

// A weight is used as it was set, outside the range its option declares too ("setoption"
// stores any text). Only beyond +-EVAL_WEIGHT_LIMIT, far past every declared range (at most
// 1200), is it held at the limit: within it, the evaluation's products and sums, formed in 64
// bits where a weight multiplies a count or another weight, cannot overflow.
constexpr int EVAL_WEIGHT_LIMIT = 1 << 20;

// The integer value of an evaluation option, held within +-EVAL_WEIGHT_LIMIT.
int weight_read(const OptionValues *values, OptionId id);

// A sum stored in a 16-bit entry saturates instead of wrapping round to the other side's
// advantage; the bound is symmetric so that a colour-mirrored position stores the negation.
static inline int16_t weight_saturate16(int64_t v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < -INT16_MAX) return -INT16_MAX;
    return (int16_t)v;
}
