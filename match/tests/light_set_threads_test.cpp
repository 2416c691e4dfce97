// Lookups of the light-set registry from two threads at once: both take
// the registry's lock and find the same entries.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "match/light_set_registry.h"

namespace {

TEST(LightSetThreads, TwoThreadsLookUpTheSameSets) {
  engine_test::ArenaHeaps heaps(size_t(16) << 20);
  CreateLightSetRegistry();
  LightSetRegistry* r = gLightSetRegistry;
  ASSERT_NE(r, nullptr);
  LightList* list = NewLightList(40);
  ASSERT_NE(list, nullptr);
  for (uint16_t i = 0; i < 40; ++i) list->items[i].lightId = uint16_t(i + 1);
  BuildLightSets(r, list);
  std::atomic<int> wrong{0};
  const auto lookups = [&] {
    for (int round = 0; round < 2000; ++round) {
      const int32_t id = 1 + round % 40;
      const int32_t index = FindLightSetIndex(r, id);
      if (index != id - 1 || GetLightSetLigx(r, index) == nullptr) ++wrong;
    }
  };
  std::thread other(lookups);
  lookups();
  other.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(r->lock.held.load(), 0u);
  DestroyLightSetRegistry();
}

}  // namespace
