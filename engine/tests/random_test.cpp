/*
 * Compares the engine's random generator with the standard library's MT19937, which is loaded with
 * a state computed here, and checks it against known output values. The generators, their lock and
 * the byte index are global, so the fixture resets the random state around each test. Further
 * tests cover the float scaling, draws after shutdown and the walk through the byte table.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/random_data.h"

namespace {

// A reference engine (the standard library's MT19937) loaded with the state
// that the 1998 reference seeding gives for `referenceSeed`.
std::mt19937 ReferenceWithSeed(uint32_t referenceSeed) {
  // The standard defines an engine's text form as its state words, so a chosen state can be loaded
  // through a stream.
  std::ostringstream state;
  uint32_t word = referenceSeed;
  for (int i = 0; i < 624; ++i) {
    state << word << ' ';
    // Unsigned arithmetic wraps modulo 2^32, as the seeding chain needs. From 624 the next word is
    // 624 * 69069 = 43099056.
    word = 69069u * word;
  }
  std::mt19937 engine;
  std::istringstream in(state.str());
  in >> engine;
  return engine;
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRandomForTests(); }
  void TearDown() override { ResetRandomForTests(); }
  // A heap of 1 MB and one with the rest of 4 MB.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 1, 1024};
};

TEST_F(RandomTest, SeededOutputsFollowTheReferenceGeneratorWithSeedPlus624) {
  RandomSystemInit(12345, 77);
  auto reference = ReferenceWithSeed(12345 + 624);
  // 2000 draws use up three whole blocks of 624 words (1872), so regenerating the state is tested
  // as well as the first block.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(NextRandom(), reference()) << "draw " << i;
  EXPECT_EQ(RandomOwnerThreadId, 77u);
  EXPECT_EQ(RandomInitialised, 1u);
  EXPECT_NE(RandomLock, nullptr);
}

TEST_F(RandomTest, ReferenceSeedingGivesThePublishedFirstOutput) {
  // The 1998 reference generator seeded with 4357 starts with 3510405877;
  // here that seed is reached with 4357 - 624.
  EXPECT_EQ(ReferenceWithSeed(4357)(), 3510405877u);
  MersenneTwister mt;
  SeedGenerator(&mt, 4357 - 624);
  EXPECT_EQ(DrawGenerator(&mt), 3510405877u);
}

TEST_F(RandomTest, TwistAndTemperMatchThePublishedTenThousandthOutput) {
  // The published check value of MT19937: the 10,000th output of the
  // standard default state is 4123659995.
  std::mt19937 standard;
  std::ostringstream out;
  out << standard;
  std::istringstream in(out.str());
  MersenneTwister mt;
  for (auto& w : mt.state) in >> w;
  // Marks all 624 words as used, so the first draw regenerates the block before it answers.
  mt.index = 624;
  uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = DrawGenerator(&mt);
  EXPECT_EQ(value, 4123659995u);
}

TEST_F(RandomTest, SeedingWritesSeedPlus624AndTheMultiplierChain) {
  SeedRandom(0);
  EXPECT_EQ(MainRandom.state[0], 624u);
  EXPECT_EQ(MainRandom.state[1], 43099056u);
  EXPECT_EQ(MainRandom.index, 624);
}

TEST_F(RandomTest, AnUnseededGeneratorActsAsSeededWith4357) {
  MersenneTwister unseeded;
  ASSERT_EQ(unseeded.index, kMtUnseeded);
  MersenneTwister seeded;
  SeedGenerator(&seeded, kRandomDefaultSeed);
  // 4357 + 624 = 4981, the first state word.
  EXPECT_EQ(seeded.state[0], 4981u);
  auto reference = ReferenceWithSeed(4981);
  const uint32_t first = DrawGenerator(&unseeded);
  EXPECT_EQ(first, reference());
  EXPECT_EQ(first, DrawGenerator(&seeded));
  // The first draw regenerated the block and used one word of it.
  EXPECT_EQ(unseeded.index, 1);
}

TEST_F(RandomTest, SameSeedSameSequenceAndSecondaryIsIndependent) {
  RandomSystemInit(99, 1);
  SeedRandom(5);
  std::vector<uint32_t> first;
  for (int i = 0; i < 10; ++i) first.push_back(NextRandom());
  SeedRandom(5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(NextRandom(), first[i]);
  // SeedRandom(5) changed the main generator only. The secondary one still follows the seed given
  // at initialisation, 99 + 624 = 723.
  auto reference = ReferenceWithSeed(99 + 624);
  EXPECT_EQ(NextRandomSecondary(), reference());
}

TEST_F(RandomTest, FloatDrawsRoundToSingleBeforeScaling) {
  SeedRandom(3);
  // Drawing from a copy foretells the next value without advancing MainRandom.
  MersenneTwister copy = MainRandom;
  const uint32_t y = DrawGenerator(&copy);
  // A double holds the 32-bit draw exactly; the rounding happens in the cast to float, before the
  // multiplication.
  const float expected = static_cast<float>(static_cast<double>(y)) * kRandomFloatScale;
  EXPECT_EQ(RandomFloatScaled(), expected);
  EXPECT_GE(expected, 0.0f);
  // 4294967295 rounds up to 2^32 as a float, so the upper bound is included.
  EXPECT_LE(expected, 1.0f);
}

TEST_F(RandomTest, DrawsWithoutALockStillWorkAfterShutdown) {
  RandomSystemInit(1, 1);
  RandomShutdown();
  EXPECT_EQ(RandomLock, nullptr);
  (void)NextRandom();  // serialised by the fallback lock instead of crashing
  RandomShutdown();    // a second shutdown does nothing
}

TEST_F(RandomTest, ByteWalkVisitsTheTableInOrderAndWraps) {
  RandomByteIndex = 0;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(NextRandomByte(), kRandomByteTable[i]);
  EXPECT_EQ(RandomByteIndex.load(), 0);
  // Starts at the last entry, so the second draw has to wrap to entry 0.
  RandomByteIndex = 255;
  EXPECT_EQ(NextRandomByte(), kRandomByteTable[255]);
  EXPECT_EQ(NextRandomByte(), kRandomByteTable[0]);
}

}  // namespace
