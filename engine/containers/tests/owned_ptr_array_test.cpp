/*
 * Follows object lifetimes through the owning pointer array by recording the id of each destroyed
 * test object. Comparing that record after each operation shows which objects were deleted and in
 * what order, while the heap's free bytes show that blocks and storage came back. The last tests
 * cover a resize that finds no room and the bare clearing of a header.
 */
#include "engine/containers/owned_ptr_array.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"

namespace {

// Shared by the tests, so those that use it clear it first.
std::vector<int> gDeleted;

class Owned {
 public:
  explicit Owned(int id) : id(id) {}
  virtual ~Owned() { gDeleted.push_back(id); }
  int id;
};

// Larger than its base, so an array of Owned pointers must delete it through the virtual
// destructor. The base destructor records the id, once per object.
class OwnedPart : public Owned {
 public:
  explicit OwnedPart(int id) : Owned(id) {}
  ~OwnedPart() override = default;
  uint64_t extra[4] = {};
};

uint32_t FreeBytes() {
  HeapInfo info{};
  GetHeapInfo(0, &info);
  return info.freeBytes;
}

}  // namespace

TEST(OwnedPtrArray, SetResetAndDestroy) {
  engine_test::ArenaHeaps heaps(1u << 20);
  gDeleted.clear();
  const uint32_t before = FreeBytes();
  OwnedPtrArray<Owned> array;
  EXPECT_EQ(OwnedPtrArrayCount(&array), 0u);
  ASSERT_TRUE(OwnedPtrArrayReset(&array, 3));
  EXPECT_EQ(OwnedPtrArrayCount(&array), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(OwnedPtrArrayAt(&array, i), nullptr);
  EXPECT_TRUE(OwnedPtrArraySet<Owned>(&array, 0, NewHeapObject<Owned>(1)));
  EXPECT_TRUE(OwnedPtrArraySet<Owned>(&array, 2, NewHeapObject<OwnedPart>(2)));
  // Replacing deletes the old object; storing the same one keeps it.
  EXPECT_TRUE(OwnedPtrArraySet<Owned>(&array, 0, NewHeapObject<Owned>(3)));
  EXPECT_EQ(gDeleted, std::vector<int>{1});
  EXPECT_TRUE(OwnedPtrArraySet(&array, 0, OwnedPtrArrayAt(&array, 0)));
  EXPECT_EQ(gDeleted, std::vector<int>{1});
  // An index beyond the array stores nothing and leaves the object alone.
  Owned* outside = NewHeapObject<Owned>(4);
  EXPECT_FALSE(OwnedPtrArraySet(&array, 3, outside));
  EXPECT_EQ(gDeleted, std::vector<int>{1});
  DeleteHeapObject(outside, 1);
  EXPECT_EQ(OwnedPtrArrayAt(&array, 3), nullptr);
  // A smaller count keeps the storage and shortens the array.
  void** storage = array.begin;
  gDeleted.clear();
  ASSERT_TRUE(OwnedPtrArrayReset(&array, 2));
  // The slots hold 3, null and 2: the null is skipped, and the others go in slot order.
  EXPECT_EQ(gDeleted, (std::vector<int>{3, 2}));
  EXPECT_EQ(array.begin, storage);
  EXPECT_EQ(OwnedPtrArrayCount(&array), 2u);
  // A larger count takes new storage.
  ASSERT_TRUE(OwnedPtrArrayReset(&array, 8));
  EXPECT_EQ(OwnedPtrArrayCount(&array), 8u);
  OwnedPtrArraySet<Owned>(&array, 7, NewHeapObject<Owned>(5));
  gDeleted.clear();
  OwnedPtrArrayDestroy(&array);
  EXPECT_EQ(gDeleted, std::vector<int>{5});
  EXPECT_EQ(array.begin, nullptr);
  EXPECT_EQ(OwnedPtrArrayCount(&array), 0u);
  EXPECT_EQ(FreeBytes(), before);
  // A destroyed array has equal null ends, so destroying it again or deleting its objects does
  // nothing.
  OwnedPtrArrayDestroy(&array);
  OwnedPtrArrayDeleteAll(&array);
}

TEST(OwnedPtrArray, NoRoomLeavesTheArrayEmpty) {
  engine_test::FillableHeaps heaps;
  gDeleted.clear();
  OwnedPtrArray<Owned> array;
  ASSERT_TRUE(OwnedPtrArrayReset(&array, 1));
  OwnedPtrArraySet<Owned>(&array, 0, NewHeapObject<Owned>(1));
  heaps.Exhaust();
  // The objects are deleted before the resize is tried, so object 1 is gone even though the call
  // fails.
  EXPECT_FALSE(OwnedPtrArrayReset(&array, 100000));
  EXPECT_EQ(gDeleted, std::vector<int>{1});
  EXPECT_EQ(array.begin, nullptr);
  EXPECT_EQ(array.capacityEnd, nullptr);
  EXPECT_EQ(OwnedPtrArrayCount(&array), 0u);
  EXPECT_FALSE(OwnedPtrArraySet<Owned>(&array, 0, nullptr));
  // At four bytes a pointer this count needs 2^32 bytes, which wraps to 0 in 32 bits; it must be
  // refused as well.
  EXPECT_FALSE(OwnedPtrArrayReset(&array, 0x40000000u));
  heaps.Refill();
  OwnedPtrArrayDestroy(&array);
}

TEST(OwnedPtrArray, ClearThreeWordsEmptiesAnyHeader) {
  void* words[2] = {};
  // One word in use and room for two, on the stack: clearing must not try to free them.
  WordVector header{words, words + 2, words + 1};
  ClearThreeWords(&header);
  EXPECT_EQ(header.begin, nullptr);
  EXPECT_EQ(header.capacityEnd, nullptr);
  EXPECT_EQ(header.writeEnd, nullptr);
}
