// The rule set's resource pair over a creator the test installs: one
// resource per pack key made on heap 0, a missing key left empty, a second
// load deleting the first two, and no creator: empty slots.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/slots/game_data_members.h"
#include "tools/fixtures/pack_writer.h"

namespace {

struct CreatorCall {
  std::vector<uint8_t> data;  // empty for no data
  bool hadData;
  uint32_t flag;
  uint32_t heap;
};
std::vector<CreatorCall> gCreatorCalls;
int32_t gPairObjectsDeleted = 0;

class PairObject : public ResourcePairObject {
 public:
  explicit PairObject(uint32_t flag) : flag(flag) {}
  ~PairObject() override { ++gPairObjectsDeleted; }
  uint32_t flag;
};

// Makes an object for any data, as the renderer does for a non-empty set.
ResourcePairObject* FakeCreator(const uint8_t* data, uint32_t size, uint32_t flag) {
  CreatorCall call{data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>{},
                   data != nullptr, flag, GetThreadHeap()};
  gCreatorCalls.push_back(call);
  if (data == nullptr) return nullptr;
  return NewHeapObject<PairObject>(flag);
}

class ResourcePairTest : public ::testing::Test {
 protected:
  ResourcePairTest() : heaps_(1u << 20, 2, 256) {
    SetThreadHeap(1);
    ConstructResourcePair(&pair_);
    gCreatorCalls.clear();
    gPairObjectsDeleted = 0;
    gResourcePairCreator = &FakeCreator;
  }
  ~ResourcePairTest() override {
    ReleaseResourcePair(&pair_);
    gResourcePairCreator = nullptr;
  }
  void Load(const std::vector<fixtures::PackEntrySpec>& packEntries) {
    const std::vector<uint8_t> pack = fixtures::WritePack(packEntries);
    LoadResourcePair(&pair_, pack.data(), uint32_t(pack.size()));
  }

  engine_test::ArenaHeaps heaps_;
  ResourcePair pair_{};
};

TEST_F(ResourcePairTest, EachKeyMakesItsResourceOnHeapZero) {
  Load({{0, fixtures::PackEntryKind::Plain, {1, 2, 3}}, {1, fixtures::PackEntryKind::Plain, {4, 5}}});
  ASSERT_EQ(gCreatorCalls.size(), 2u);
  EXPECT_EQ(gCreatorCalls[0].data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(gCreatorCalls[0].flag, 0u);
  EXPECT_EQ(gCreatorCalls[1].data, (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(gCreatorCalls[1].flag, 1u);
  EXPECT_EQ(gCreatorCalls[0].heap, 0u);
  EXPECT_EQ(gCreatorCalls[1].heap, 0u);
  EXPECT_EQ(GetThreadHeap(), 1u);
  ASSERT_NE(pair_.first, nullptr);
  ASSERT_NE(pair_.second, nullptr);
  EXPECT_EQ(static_cast<PairObject*>(pair_.second)->flag, 1u);
}

TEST_F(ResourcePairTest, AMissingKeyLeavesItsSlotEmpty) {
  Load({{0, fixtures::PackEntryKind::Plain, {1, 2, 3}}, {5, fixtures::PackEntryKind::Plain, {9}}});
  ASSERT_EQ(gCreatorCalls.size(), 2u);
  EXPECT_FALSE(gCreatorCalls[1].hadData);
  EXPECT_NE(pair_.first, nullptr);
  EXPECT_EQ(pair_.second, nullptr);
}

TEST_F(ResourcePairTest, ASecondLoadDeletesTheFirstResources) {
  Load({{0, fixtures::PackEntryKind::Plain, {1}}, {1, fixtures::PackEntryKind::Plain, {2}}});
  Load({{0, fixtures::PackEntryKind::Plain, {3}}});
  // Both deleted before the new ones were made (the new one may reuse the memory).
  EXPECT_EQ(gPairObjectsDeleted, 2);
  ASSERT_EQ(gCreatorCalls.size(), 4u);
  EXPECT_EQ(gCreatorCalls[2].data, (std::vector<uint8_t>{3}));
  EXPECT_NE(pair_.first, nullptr);
  EXPECT_EQ(pair_.second, nullptr);
  ReleaseResourcePair(&pair_);
  EXPECT_EQ(gPairObjectsDeleted, 3);
  EXPECT_EQ(pair_.first, nullptr);
}

TEST_F(ResourcePairTest, WithoutACreatorTheSlotsStayEmpty) {
  gResourcePairCreator = nullptr;
  Load({{0, fixtures::PackEntryKind::Plain, {1}}, {1, fixtures::PackEntryKind::Plain, {2}}});
  EXPECT_EQ(pair_.first, nullptr);
  EXPECT_EQ(pair_.second, nullptr);
  EXPECT_EQ(GetThreadHeap(), 1u);
}

}  // namespace
