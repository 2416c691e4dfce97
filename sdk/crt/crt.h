// The console C runtime's calls that game logic makes and whose results must
// not depend on the host: the pseudo-random generator, the sort and the
// double-precision maths functions.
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
// the generator runs as after srand(1). On a thread with a state of its own
// (below) it restarts that state.
void srand(unsigned int seed);

// Gives the calling thread a generator state of its own, started at seed:
// from then on rand and srand on this thread use it and leave the
// program-wide state alone, so the thread's draws do not depend on what
// other threads draw (the effect pass of the graphics resource loader
// thread has one). ClearThreadRandom returns the thread to the shared state.
void SeedThreadRandom(unsigned int seed);
void ClearThreadRandom();

using CompareFunction = int (*)(const void* a, const void* b);

// Sorts count elements of size bytes at base into ascending order by compare
// (negative: a before b, zero: equal, positive: b before a). The algorithm is
// ours and fixed, so the result is the same on every host: a merge sort that
// keeps elements which compare equal in the order they had before the call.
// Nothing happens for a null base or compare, fewer than two elements or an
// element size of 0.
void qsort(void* base, size_t count, size_t size, CompareFunction compare);
// Binary search of count sorted elements of size bytes at base for key:
// the address of an element that compares equal, or null (also for a null
// base or compare, no elements or an element size of 0).
void* bsearch(const void* key, const void* base, size_t count, size_t size, CompareFunction compare);

// Double-precision maths (crt_math.cpp). Our own routines, built only from
// the basic IEEE operations (add, subtract, multiply, divide, exact scaling
// and fmod), so the same argument gives the same bits on every host and
// compiler. exp, log, sin, cos and atan are within one unit in the last
// place of the exact result; sin and cos reduce arguments beyond 2^19 pi/2
// by an fmod with the double nearest 2 pi first, which keeps them
// deterministic but not exact that far out. pow takes whole powers up to
// 64 by repeated squaring (exact when the result is representable) and the
// rest as exp(y log x), within 1e-13 relative while |y log x| stays below
// a few hundred: far finer than the single-precision callers keep.
// Special values follow the C standard:
// NaN in, NaN out; exp overflows to +inf and underflows to 0; pow follows
// C's table for zeros, infinities and negative bases.
double exp(double x);
double pow(double x, double y);
double sin(double x);
double cos(double x);
double atan(double x);
// The natural logarithm pow is built on: -inf for 0, NaN below 0.
double log(double x);

}  // namespace crt
