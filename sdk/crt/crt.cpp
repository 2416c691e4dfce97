/*
 * Supplies random numbers, a stable sort and a binary search whose results do not depend on the
 * host's C library. rand and srand work on the calling thread's own state once SeedThreadRandom
 * has set one up, otherwise on one shared atomic. qsort sorts short runs in place by insertion,
 * then merges them in passes of doubling width; bsearch needs an array already ordered
 * consistently with its compare.
 */
#include "sdk/crt/crt.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/crt/crt_data.h"

namespace {

std::atomic<uint32_t> gRandState{crt_data::kRandStartSeed};

// A thread's own state, when it has one.
struct ThreadRandState {
  // A separate flag, since every 32-bit state, 0 included, is a valid seed.
  bool own = false;
  uint32_t state = 0;
};
thread_local ThreadRandState tRandState;

// Unsigned 32-bit arithmetic wraps modulo 2^32, as the generator wants.
uint32_t NextRandState(uint32_t state) {
  return state * crt_data::kRandMultiplier + crt_data::kRandIncrement;
}

void SwapElements(unsigned char* a, unsigned char* b, size_t size) {
  for (size_t i = 0; i < size; ++i) std::swap(a[i], b[i]);
}

// Stable insertion sort of one run: an element moves left only past elements
// that compare strictly greater.
void InsertionSortRun(unsigned char* run, size_t count, size_t size, crt::CompareFunction compare) {
  for (size_t i = 1; i < count; ++i)
    for (size_t j = i; j > 0 && compare(run + (j - 1) * size, run + j * size) > 0; --j)
      SwapElements(run + (j - 1) * size, run + j * size, size);
}

// Merges the sorted ranges [left, middle) and [middle, right) of from into
// the same places of to; on equal elements the left range's comes first.
void MergeRuns(const unsigned char* from, unsigned char* to, size_t left, size_t middle, size_t right,
               size_t size, crt::CompareFunction compare) {
  size_t i = left, j = middle, out = left;
  while (i < middle && j < right) {
    if (compare(from + i * size, from + j * size) <= 0)
      std::memcpy(to + out++ * size, from + i++ * size, size);
    else
      std::memcpy(to + out++ * size, from + j++ * size, size);
  }
  // At most one range has elements left. A run without a partner (middle equal to right) is copied
  // whole here, which the next pass needs because it reads from this buffer.
  if (i < middle) std::memcpy(to + out * size, from + i * size, (middle - i) * size);
  if (j < right) std::memcpy(to + out * size, from + j * size, (right - j) * size);
}

}  // namespace

namespace crt {

int rand() {
  if (tRandState.own) {
    tRandState.state = NextRandState(tRandState.state);
    return static_cast<int>((tRandState.state >> crt_data::kRandOutputShift) &
                            static_cast<uint32_t>(crt_data::kRandMax));
  }
  uint32_t state = gRandState.load(std::memory_order_relaxed);
  uint32_t next = NextRandState(state);
  // A failed exchange reloads state with the current value, so next must be recomputed from it or
  // a stale step would be stored. From state 1, next is 1103527590, which answers 16838.
  while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed))
    next = NextRandState(state);
  return static_cast<int>((next >> crt_data::kRandOutputShift) & static_cast<uint32_t>(crt_data::kRandMax));
}

void srand(unsigned int seed) {
  if (tRandState.own)
    tRandState.state = seed;
  else
    gRandState.store(seed, std::memory_order_relaxed);
}

void SeedThreadRandom(unsigned int seed) {
  tRandState.own = true;
  tRandState.state = seed;
}

void ClearThreadRandom() { tRandState = ThreadRandState{}; }

void* bsearch(const void* key, const void* base, size_t count, size_t size, CompareFunction compare) {
  if (base == nullptr || compare == nullptr || count == 0 || size == 0) return nullptr;
  size_t low = 0, high = count;
  while (low < high) {
    // The candidates are [low, high), so high = mid drops mid too. Among duplicates the first one
    // probed wins: four equal elements answer index 2, not 0.
    const size_t mid = low + (high - low) / 2;
    const void* element = static_cast<const uint8_t*>(base) + mid * size;
    const int order = compare(key, element);
    if (order == 0) return const_cast<void*>(element);
    if (order < 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return nullptr;
}

void qsort(void* base, size_t count, size_t size, CompareFunction compare) {
  if (base == nullptr || compare == nullptr || count < 2 || size == 0) return;
  auto* elements = static_cast<unsigned char*>(base);
  const size_t run = crt_data::kSortRunLength;
  for (size_t start = 0; start < count; start += run)
    InsertionSortRun(elements + start * size, std::min(run, count - start), size, compare);
  if (count <= run) return;
  // Bottom-up merge passes, alternating between the array and a scratch copy.
  std::vector<unsigned char> scratch(count * size);
  unsigned char* from = elements;
  unsigned char* to = scratch.data();
  // With 20 elements the runs are 8, 8 and 4; width 8 leaves 16 and 4 in scratch, and width 16
  // merges those back into the array.
  for (size_t width = run; width < count; width *= 2) {
    for (size_t left = 0; left < count; left += 2 * width) {
      const size_t middle = std::min(left + width, count);
      const size_t right = std::min(left + 2 * width, count);
      MergeRuns(from, to, left, middle, right, size, compare);
    }
    std::swap(from, to);
  }
  // After an odd number of passes the result lies in scratch, as with 12 elements and their single
  // pass.
  if (from != elements) std::memcpy(elements, from, count * size);
}

}  // namespace crt
