// The online library's growable arrays, as the id-list requests use them.
#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/online_array.h"
#include "online/values/id_values.h"

namespace {

// The layer registers the library's heap the arrays allocate from.
class GrowableArraysTest : public ::testing::Test {
 protected:
  // The heap member is built before this body runs, so the layer finds it when created. The
  // destructor body runs before members are destroyed, which takes the layer down while its heap
  // still exists.
  GrowableArraysTest() : heaps_(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256) {
    OnlineLayerCreate();
  }
  ~GrowableArraysTest() override { OnlineLayerDestroy(1); }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(GrowableArraysTest, WordsGrowOneElementEarly) {
  WordArray words;
  ASSERT_EQ(words.capacity, 0u);
  for (uint32_t k = 0; k < 16; ++k) {
    ASSERT_EQ(PtrVectorPushBack(&words, &k), 1u);
    EXPECT_EQ(words.capacity, k < 15 ? 16u : 32u) << k;  // the sixteenth push grows first
  }
  for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(words.data[k], k);
  EXPECT_EQ(words.data[16], 0u);  // zero beyond the count
  // A grow argument of 0 uses the array's own step, 16 here, and a non-zero argument is added as
  // given: 0 + 16 + 5 = 21.
  WordArray stepped;
  ASSERT_EQ(PtrVectorGrow(&stepped, 0), 1u);
  ASSERT_EQ(PtrVectorGrow(&stepped, 5), 1u);
  EXPECT_EQ(stepped.capacity, 21u);
  WordArray none;
  // With both the step and the argument 0 there is nothing to add, so the call answers 0 and
  // allocates nothing.
  none.growthStep = 0;
  EXPECT_EQ(PtrVectorGrow(&none, 0), 0u);
  EXPECT_EQ(none.data, nullptr);
  PtrVectorRelease(&words);
  EXPECT_EQ(words.capacity, 0u);
  EXPECT_EQ(words.data, nullptr);
  PtrVectorRelease(&stepped);
}

TEST_F(GrowableArraysTest, ValueArraysMoveEveryValueAndReleaseKeepsTagAndStep) {
  Id64Array ids;
  ids.allocationTag = 1;
  // A step of 2 forces a second growth within three pushes, so values already stored must survive
  // a move. The capacity check is a lower bound: 2 + 2 = 4.
  ids.growthStep = 2;
  for (uint64_t v = 1; v <= 3; ++v) {
    const Id64 id(v * 100);
    ASSERT_EQ(RefVectorPushBack(&ids, &id), 1u);
  }
  EXPECT_EQ(ids.count, 3u);
  EXPECT_GE(ids.capacity, 4u);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(ids.data[k].value, (k + 1) * 100u);
  RefVectorRelease(&ids);
  EXPECT_EQ(ids.count, 0u);
  EXPECT_EQ(ids.capacity, 0u);
  EXPECT_EQ(ids.data, nullptr);
  EXPECT_EQ(ids.allocationTag, 1u);
  EXPECT_EQ(ids.growthStep, 2u);
}

}  // namespace
