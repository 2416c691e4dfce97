#include "sdk/crt/crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "sdk/crt/crt_data.h"

namespace {

// The generator modelled in 64-bit arithmetic with division and remainder,
// a different route from the stand-in's wrapping multiply, shift and mask.
struct RandModel {
  uint64_t state;
  int Next() {
    state = (state * crt_data::kRandMultiplier + crt_data::kRandIncrement) % (uint64_t{1} << 32);
    return static_cast<int>(state / (uint64_t{1} << crt_data::kRandOutputShift) % (crt_data::kRandMax + 1));
  }
};

TEST(CrtRand, FirstValuesOfKnownSeeds) {
  // Worked out by hand from the generator of crt_data.h; seed 1 gives the
  // sequence printed with the C standard's example generator.
  struct Case {
    unsigned int seed;
    int values[5];
  } cases[] = {
      {1, {16838, 5758, 10113, 17515, 31051}},
      {0, {0, 21468, 9988, 22117, 3498}},  // 0 steps to 12345, the next seed below
      {12345, {21468, 9988, 22117, 3498, 16927}},
      {789, {14383, 13057, 10890, 28778, 17854}},
      {0xFFFFFFFFu, {15929, 4409, 9862, 26718, 8713}},
  };
  for (const auto& c : cases) {
    crt::srand(c.seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(crt::rand(), c.values[i]) << "seed " << c.seed << " value " << i;
  }
}

TEST(CrtRand, FollowsTheModelAndRestartsOnSrand) {
  for (unsigned int seed : {1u, 2u, 0x1234u, 0x00100000u, 0x7FFFFFFFu, 0xDEADBEEFu}) {
    crt::srand(seed);
    RandModel model{seed};
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
      const int value = crt::rand();
      ASSERT_EQ(value, model.Next()) << "seed " << seed << " call " << i;
      if (i < 16) first.push_back(value);
    }
    crt::srand(seed);
    for (int expected : first) EXPECT_EQ(crt::rand(), expected) << "seed " << seed;
  }
}

TEST(CrtRand, ValuesCoverTheWholeRange) {
  crt::srand(2024);
  int low = crt_data::kRandMax, high = 0;
  for (int i = 0; i < (1 << 20); ++i) {
    const int value = crt::rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, crt_data::kRandMax);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 32767);  // the console C runtime's RAND_MAX
}

TEST(CrtRand, CallsFromSeveralThreadsShareOneSequence) {
  constexpr int kThreads = 4, kCalls = 5000;
  crt::srand(99);
  std::vector<std::vector<int>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kCalls; ++i) taken[t].push_back(crt::rand());
    });
  for (auto& thread : threads) thread.join();
  std::vector<int> all;
  for (const auto& values : taken) all.insert(all.end(), values.begin(), values.end());
  RandModel model{99};
  std::vector<int> expected(kThreads * kCalls);
  for (int& value : expected) value = model.Next();
  // No value is lost or taken twice: together the threads took the sequence.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

struct Row {
  int32_t key;
  char tag;
};

int CompareRowKeys(const void* a, const void* b) {
  const int32_t ka = static_cast<const Row*>(a)->key, kb = static_cast<const Row*>(b)->key;
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

TEST(CrtSort, EqualKeysKeepTheirOrder) {
  // More rows than one insertion run, so merges decide between equal keys too.
  Row rows[] = {{3, 'a'},  {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'},  {3, 'f'}, {2, 'g'},
                {-4, 'h'}, {1, 'i'}, {3, 'j'}, {2, 'k'}, {-4, 'l'}, {0, 'm'}, {3, 'n'},
                {1, 'o'},  {2, 'p'}, {0, 'q'}, {1, 'r'}, {3, 's'}};
  ASSERT_GT(std::size(rows), 2 * crt_data::kSortRunLength);
  crt::qsort(rows, std::size(rows), sizeof(Row), CompareRowKeys);
  std::string order;
  for (const Row& r : rows) order += r.tag;
  EXPECT_EQ(order, "hlmqbeiordgkpacfjns");
}

// Elements of `size` bytes: byte 0 is the key, the other bytes hold the
// element's original position, so the model can tell equal keys apart.
int CompareFirstByte(const void* a, const void* b) {
  // Differences of any size, not only -1 and 1.
  return int(*static_cast<const uint8_t*>(a)) - int(*static_cast<const uint8_t*>(b));
}

TEST(CrtSort, MatchesAStableModel) {
  const size_t run = crt_data::kSortRunLength;
  const size_t counts[] = {0,       1,           2,           3,   run - 1, run, run + 1,
                           2 * run, 2 * run + 1, 5 * run + 3, 100, 1000,    4097};
  const size_t sizes[] = {1, 3, 20};
  uint32_t noise = 0x9E3779B9u;  // xorshift, independent of crt::rand
  auto nextNoise = [&noise] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return noise;
  };
  for (size_t size : sizes) {
    for (size_t count : counts) {
      for (uint32_t keyRange : {3u, 256u}) {
        std::vector<uint8_t> data(count * size);
        for (size_t i = 0; i < count; ++i) {
          data[i * size] = uint8_t(nextNoise() % keyRange);
          for (size_t b = 1; b < size; ++b) data[i * size + b] = uint8_t(i >> (8 * ((b - 1) % 4)));
        }
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return data[a * size] < data[b * size]; });
        std::vector<uint8_t> expected;
        for (size_t i : order)
          expected.insert(expected.end(), data.begin() + i * size, data.begin() + (i + 1) * size);
        crt::qsort(data.data(), count, size, CompareFirstByte);
        EXPECT_EQ(data, expected) << "size " << size << " count " << count << " keys " << keyRange;
      }
    }
  }
}

int gCompareCalls = 0;
int CountingCompare(const void* a, const void* b) {
  ++gCompareCalls;
  return CompareFirstByte(a, b);
}

TEST(CrtSort, NothingToSortIsLeftAlone) {
  uint8_t bytes[] = {5, 4, 3, 2, 1};
  const std::vector<uint8_t> before(std::begin(bytes), std::end(bytes));
  gCompareCalls = 0;
  struct Case {
    void* base;
    size_t count, size;
    crt::CompareFunction compare;
  } cases[] = {
      {nullptr, 5, 1, CountingCompare},  // no array
      {bytes, 5, 0, CountingCompare},    // no element size
      {bytes, 5, 1, nullptr},            // no comparison
      {bytes, 1, 1, CountingCompare},    // one element
      {bytes, 0, 1, CountingCompare},    // none
  };
  for (const auto& c : cases) crt::qsort(c.base, c.count, c.size, c.compare);
  EXPECT_EQ(std::vector<uint8_t>(std::begin(bytes), std::end(bytes)), before);
  EXPECT_EQ(gCompareCalls, 0);
}

}  // namespace
