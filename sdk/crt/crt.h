// The console C runtime's calls that game logic makes and whose results must
// not depend on the host: the pseudo-random generator and the sort.
//
// The calls keep the C names inside namespace crt, so game code reads like
// the original call (crt::rand(), crt::qsort(...)) while the names can never
// bind to the host's libc: the symbols are C++-mangled, and a qualified call
// is never ambiguous with ::rand or std::qsort from <cstdlib>.
#pragma once

#include <cstddef>

namespace crt {

// Answers the next value of the generator, 0 .. crt_data::kRandMax. One
// state for the whole program, as in a single-threaded C runtime: calls from
// several threads are safe, each takes the next value in the order the calls
// reach the state.
int rand();
// Restarts the generator at seed (all 32 bits count); before the first call
// the generator runs as after srand(1).
void srand(unsigned int seed);

using CompareFunction = int (*)(const void* a, const void* b);

// Sorts count elements of size bytes at base into ascending order by compare
// (negative: a before b, zero: equal, positive: b before a). The algorithm is
// ours and fixed, so the result is the same on every host: a merge sort that
// keeps elements which compare equal in the order they had before the call.
// Nothing happens for a null base or compare, fewer than two elements or an
// element size of 0.
void qsort(void* base, size_t count, size_t size, CompareFunction compare);

}  // namespace crt
