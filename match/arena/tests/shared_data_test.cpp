/*
 * Checks the holder that keeps shared data tables in slots, together with the caller's array of
 * flags. A request within range sets its kind's flag and may hand back a resource; when a
 * resource's file arrives, OnData puts the file's entry zero into the slot; a release empties the
 * slot and clears the flag. Each test runs between the holder's creation and its destruction, with
 * the same flags passed to both.
 */
#include "match/arena/stage/shared_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/arena/arena_data.h"
#include "match/arena/tests/arena_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using arena_test::ArenaTest;

class SharedDataTest : public ArenaTest {
 protected:
  SharedDataTest() { CreateSharedDataHolder(flags_); }
  ~SharedDataTest() override { DestroySharedDataHolder(flags_); }
  // Filled with 9 before the constructor body runs, so the zeros found later can only come from
  // CreateSharedDataHolder.
  uint32_t flags_[kSharedDataSlots] = {9, 9, 9, 9, 9, 9};
};

TEST_F(SharedDataTest, TheHolderStartsEmptyWithTheFlagsCleared) {
  ASSERT_NE(gSharedDataHolder, nullptr);
  for (int32_t i = 0; i < kSharedDataSlots; ++i) {
    EXPECT_EQ(flags_[i], 0u);
    EXPECT_EQ(gSharedDataHolder->slots[i], nullptr);
  }
}

TEST_F(SharedDataTest, RequestsByKind) {
  struct Case {
    int32_t kind;
    bool starts;
  };
  // Kinds 2 and 5 are in range, so their flag is set although no load starts; 7 and -1 have no
  // flag to check.
  for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{4, true}, Case{5, false}, Case{7, false},
                 Case{-1, false}}) {
    SCOPED_TRACE(c.kind);
    ResourceHandle* r = RequestSharedData(flags_, c.kind);
    EXPECT_EQ(r != nullptr, c.starts);
    if (c.kind >= 0 && c.kind < kSharedDataSlots) {
      EXPECT_EQ(flags_[c.kind], 1u);
    }
    if (r != nullptr) DeleteHeapObject(r, 1);
  }
  // A published table stops kinds 0 and 1 from starting again, never kind 4.
  gSharedDataHolder->slots[0] = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
  gSharedDataHolder->slots[4] = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
  EXPECT_EQ(RequestSharedData(flags_, 0), nullptr);
  ResourceHandle* again = RequestSharedData(flags_, 4);
  EXPECT_NE(again, nullptr);
  DeleteHeapObject(again, 1);
}

TEST_F(SharedDataTest, ALoadedFilePublishesItsEntryZeroOnHeapEleven) {
  std::vector<uint8_t> file = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, {1, 2, 3, 4}}, {9, fixtures::PackEntryKind::Plain, {7}}});
  SharedDataResource resource(1);
  EXPECT_EQ(resource.OnData(file.data(), uint32_t(file.size())), 0u);
  uint8_t* table = gSharedDataHolder->slots[1];
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::memcmp(table, "\x01\x02\x03\x04", 4), 0);
  EXPECT_EQ(HeapIndexOfBlock(table), kSharedDataHeapIndex);
  // A file without entry 0, or no file at all, empties the slot.
  std::vector<uint8_t> other = fixtures::WritePack({{9, fixtures::PackEntryKind::Plain, {7}}});
  // OnData empties the slot without freeing the old block, so this pointer is the only way left to
  // release it.
  uint8_t* kept = gSharedDataHolder->slots[1];
  resource.OnData(other.data(), uint32_t(other.size()));
  EXPECT_EQ(gSharedDataHolder->slots[1], nullptr);
  HeapFree(kept, kAllocPlain);  // a replaced table is its owner's to release
  resource.OnData(nullptr, 0);
  EXPECT_EQ(gSharedDataHolder->slots[1], nullptr);
}

TEST_F(SharedDataTest, ReleasesFreeTheirSlots) {
  for (int32_t i = 0; i < kSharedDataSlots; ++i) {
    gSharedDataHolder->slots[i] = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
    flags_[i] = 1;
  }
  ReleaseSharedData(flags_, 2);
  EXPECT_EQ(flags_[2], 0u);
  EXPECT_EQ(gSharedDataHolder->slots[2], nullptr);
  ReleaseSharedData(flags_, 9);  // outside: nothing
  ReleaseAllSharedData(flags_);
  for (int32_t i : {0, 1, 4, 5}) EXPECT_EQ(gSharedDataHolder->slots[i], nullptr) << i;
  ASSERT_NE(gSharedDataHolder->slots[3], nullptr);  // slot 3 is not one of the kinds'
  HeapFree(gSharedDataHolder->slots[3], kAllocPlain);
  // Leaves no pointer to the freed block for the holder's destruction to find.
  gSharedDataHolder->slots[3] = nullptr;
  // Slot 3's flag is cleared as well, even though its table had been left in place.
  for (uint32_t f : flags_) EXPECT_EQ(f, 0u);
}

}  // namespace
