// Values of the console C-runtime stand-in, chosen once here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crt_data {

// rand: the linear congruential generator the C standard gives as its
// example, so a seed yields the same sequence on every host and anyone can
// recompute it: state = state * 1103515245 + 12345 (mod 2^32), and each call
// answers bits 16..30 of the new state.
inline constexpr uint32_t kRandMultiplier = 1103515245u;
inline constexpr uint32_t kRandIncrement = 12345u;
inline constexpr unsigned kRandOutputShift = 16;
// Largest value rand answers (the console C runtime's RAND_MAX).
inline constexpr int kRandMax = 32767;
// State before the first srand: the C rule that rand without srand runs as
// after srand(1).
inline constexpr uint32_t kRandStartSeed = 1u;

// qsort sorts runs of this many elements by insertion before merging them;
// small enough that insertion stays cheap, large enough to save merge passes.
inline constexpr size_t kSortRunLength = 8;

}  // namespace crt_data
