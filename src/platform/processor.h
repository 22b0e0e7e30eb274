#pragma once
// What the processor offers beyond the baseline the build targets. The build makes plain
// x86-64 code; a few hot functions have a second form for a processor with more, chosen at
// run time by the answers here.

// Marks a function compiled for processors with the population-count instruction: call it
// only where processor_counts_bits() says so. Inside it __builtin_popcountll is that one
// instruction (elsewhere a library call).
#define PROCESSOR_TARGET_POPCOUNT __attribute__((target("popcnt")))

// 1 when the processor has the population-count instruction.
int processor_counts_bits();
