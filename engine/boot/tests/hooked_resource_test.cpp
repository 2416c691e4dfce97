/*
 * Checks how a hooked resource's configuration words steer its hooks and its self-delete, and how
 * the two blend functions behave at and beyond their bounds. The resource test calls OnData and
 * then OnReady by hand, on subclasses that count what reaches them.
 */
#include "engine/boot/hooked_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/boot/blend_functions.h"
#include "engine/boot/boot_data.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/text/string_utils.h"

namespace {

class CountingResource : public HookedResource {
 public:
  void HandleData(uint8_t* bytes, uint32_t size) override {
    ++handled;
    seen = size;
    (void)bytes;
  }
  void AfterData() override { ++after; }
  int handled = 0, after = 0;
  uint32_t seen = 0;
};

int gDeleted = 0;
class DeletionWatch : public HookedResource {
 public:
  ~DeletionWatch() override { ++gDeleted; }
};

TEST(HookedResourceTest, TheConfigurationDecidesTheHooksAndTheSelfDelete) {
  engine_test::ArenaHeaps heaps(size_t(1) << 20);
  CountingResource r;
  EXPECT_EQ(r.processData, 1u);
  EXPECT_EQ(r.deleteWhenLoaded, 1u);
  uint8_t bytes[4] = {1, 2, 3, 4};
  const uint32_t noProcess[4] = {0, 0, 5, 6};
  // Word 0 sets processData, word 1 deleteWhenLoaded and word 2 loadOption. With processing off,
  // OnData still keeps the pointer and the size but calls no hook.
  SetConfig(&r, noProcess);
  EXPECT_EQ(r.loadOption, 5u);
  EXPECT_EQ(r.OnData(bytes, 4), 0u);
  EXPECT_EQ(r.data, bytes);
  EXPECT_EQ(r.dataSize, 4u);
  EXPECT_EQ(r.handled, 0);
  // Word 1 stays 0 because r lives on the stack, where OnReady must not delete it.
  const uint32_t process[4] = {1, 0, 0, 0};
  SetConfig(&r, process);
  r.OnData(bytes, 3);
  EXPECT_EQ(r.handled, 1);
  EXPECT_EQ(r.after, 1);
  EXPECT_EQ(r.seen, 3u);
  r.OnReady();  // deleteWhenLoaded 0: survives
  EXPECT_EQ(r.handled, 1);

  gDeleted = 0;
  // An object that deletes itself has to come from the heap. The count is a global because the
  // object is gone when it is read.
  DeletionWatch* self = NewHeapObject<DeletionWatch>();
  ASSERT_NE(self, nullptr);
  self->OnData(nullptr, 0);
  self->OnReady();  // the default configuration deletes it
  EXPECT_EQ(gDeleted, 1);
}

TEST(BlendFunctions, ClampAtTheBoundsAndKeepEqualEnds) {
  const float lo = boot_data::kUnitLow, hi = boot_data::kUnitHigh;
  for (auto blend : {&ClampedLerp, &SmoothLerp}) {
    EXPECT_EQ(blend(lo - 5.0f, 2.0f, 8.0f), blend(lo, 2.0f, 8.0f));
    EXPECT_EQ(blend(hi + 5.0f, 2.0f, 8.0f), blend(hi, 2.0f, 8.0f));
    for (float t : {-1.0f, 0.25f, 0.5f, 2.0f}) EXPECT_EQ(blend(t, 3.0f, 3.0f), 3.0f);
    // NaN comes out as NaN instead of being clamped to one of the ends.
    EXPECT_TRUE(std::isnan(blend(std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f)));
  }
  EXPECT_EQ(ClampedLerp(0.25f, 0.0f, 8.0f), 2.0f);
  EXPECT_EQ(SmoothLerp(0.5f, 0.0f, 8.0f), 4.0f);  // 3/4 - 2/8 = 1/2
  EXPECT_EQ(SmoothLerp(1.0f, 0.0f, 8.0f), 8.0f);
}

}  // namespace
