#include "render/resources/handle_table.h"

#include <gtest/gtest.h>

#include "render/resources/resources_data.h"
#include "render/tests/render_test_support.h"

namespace {

class HandleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
  }
  void TearDown() override { DestroyHandleTable(&table); }
  RendererArray table{};
  int objects[32] = {};
};

TEST_F(HandleTableTest, HandlesCarryOddSerialsAndSlotIndices) {
  InitRendererArray(&table, 0, 4, 0);
  uint32_t a = 0, b = 0;
  AllocateHandle(&a, &table, &objects[0]);
  AllocateHandle(&b, &table, &objects[1]);
  EXPECT_EQ(a, (1u << 16) | 0u);
  EXPECT_EQ(b, (3u << 16) | 1u);
  EXPECT_EQ(LookupHandle(&table, a), &objects[0]);
  HandleRef ref{b, nullptr};
  EXPECT_EQ(ResolveHandleRef(&table, &ref), &objects[1]);
  EXPECT_EQ(ref.object, &objects[1]);
}

TEST_F(HandleTableTest, FreedSlotsAreTakenAgainLastFreedFirstAndStaleHandlesResolveToNull) {
  InitRendererArray(&table, 0, 4, 0);
  uint32_t h[3];
  for (int i = 0; i < 3; ++i) AllocateHandle(&h[i], &table, &objects[i]);
  EXPECT_EQ(FreeHandle(&table, &h[0]), &objects[0]);
  EXPECT_EQ(FreeHandle(&table, &h[2]), &objects[2]);
  EXPECT_EQ(FreeHandle(&table, &h[2]), nullptr);  // already free
  HandleRef stale{h[2], &objects[2]};
  EXPECT_EQ(ResolveHandleRef(&table, &stale), nullptr);
  uint32_t again = 0;
  AllocateHandle(&again, &table, &objects[5]);
  EXPECT_EQ(again & 0xFFFF, 2u);  // the last freed slot
  EXPECT_NE(again, h[2]);         // with a new serial
  AllocateHandle(&again, &table, &objects[6]);
  EXPECT_EQ(again & 0xFFFF, 0u);
}

TEST_F(HandleTableTest, InvalidHandlesLeaveTheTableUnchanged) {
  InitRendererArray(&table, 0, 2, 0);
  uint32_t h = 0;
  AllocateHandle(&h, &table, &objects[0]);
  uint32_t beyond = (h & 0xFFFF0000u) | 7;
  uint32_t wrongSerial = h + 0x20000;
  EXPECT_EQ(FreeHandle(&table, &beyond), nullptr);
  EXPECT_EQ(FreeHandle(&table, &wrongSerial), nullptr);
  EXPECT_EQ(LookupHandle(&table, h), &objects[0]);
  EXPECT_EQ(table.firstFree, 1u);
}

TEST_F(HandleTableTest, GrowthFollowsTheTablesSettings) {
  uint32_t h = 0;
  // A table built with an initial capacity grows by ten slots at a time.
  InitRendererArray(&table, 0, 2, 0);
  for (int i = 0; i < 3; ++i) AllocateHandle(&h, &table, &objects[i]);
  EXPECT_EQ(table.EntryCount(), 12u);
  EXPECT_EQ(LookupHandle(&table, h), &objects[2]);
  EXPECT_EQ(h & 0xFFFF, 2u);

  // One without grows by its growth word.
  RendererArray grown{};
  InitRendererArray(&grown, 0, 0, 5);
  for (int i = 0; i < 6; ++i) AllocateHandle(&h, &grown, &objects[i]);
  EXPECT_EQ(grown.EntryCount(), 10u);
  DestroyHandleTable(&grown);

  RendererArray fixed{};
  InitRendererArray(&fixed, 0, 0, 0);
  h = 123;
  AllocateHandle(&h, &fixed, &objects[0]);
  EXPECT_EQ(h, 0u);  // neither capacity nor growth: no handle
}

}  // namespace

namespace {

class RendererArrayTest : public HandleTableTest {};

// A fresh array chains every entry to the next, the last to the capacity,
// and no handle resolves in it: a free entry holds an index with serial 0.
TEST_F(RendererArrayTest, AFreshArrayIsOneFreeChainThatAnswersNoHandle) {
  InitRendererArray(&table, 0, 60, 0);
  EXPECT_EQ(table.serial, 1u);
  EXPECT_EQ(table.firstFree, 0u);
  ASSERT_EQ(table.EntryCount(), 60u);
  EXPECT_EQ(table.capacityEnd, table.end);
  for (uint32_t i = 0; i < 60; ++i) {
    EXPECT_EQ(table.begin[i].handle, i + 1);
    EXPECT_EQ(table.begin[i].object, nullptr);
  }
  for (uint32_t handle : {0u, 1u, 2u, 60u, 0x00010000u, 0x00010001u, 0x0001003Bu, 0xFFFF0000u, 0xFFFFFFFFu})
    EXPECT_EQ(LookupHandle(&table, handle), nullptr) << std::hex << handle;
}

TEST_F(RendererArrayTest, CapacityZeroLeavesTheVectorEmptyAndTheHeapSelectionAlone) {
  SetThreadHeap(2);
  InitRendererArray(&table, 1, 0, 0);
  EXPECT_EQ(table.begin, nullptr);
  EXPECT_EQ(table.EntryCount(), 0u);
  EXPECT_EQ(GetThreadHeap(), 2u);
  // With a capacity the vector is made on the array's heap and the
  // thread's selection comes back.
  RendererArray other{};
  InitRendererArray(&other, 1, 4, 0);
  EXPECT_EQ(HeapIndexOfBlock(other.begin), 1u);
  EXPECT_EQ(GetThreadHeap(), 2u);
  DestroyHandleTable(&other);
  SetThreadHeap(0);
}

// Handles carry the serial's low half: it advances by two, so it stays odd
// through its 16-bit wrap, and every reuse of an entry answers a new handle.
TEST_F(RendererArrayTest, SerialsStayOddAcrossTheirWrap) {
  InitRendererArray(&table, 0, 2, 0);
  table.serial = 0xFFFD;
  uint32_t handles[3];
  AllocateHandle(&handles[0], &table, &objects[0]);
  EXPECT_EQ(handles[0], 0xFFFD0000u);
  FreeHandle(&table, &handles[0]);
  AllocateHandle(&handles[1], &table, &objects[1]);
  EXPECT_EQ(handles[1], 0xFFFF0000u);
  FreeHandle(&table, &handles[1]);
  AllocateHandle(&handles[2], &table, &objects[2]);
  EXPECT_EQ(handles[2], 0x00010000u);  // serial 0x10001: its low half is 1
  EXPECT_EQ(table.serial, 0x10003u);
  EXPECT_EQ(LookupHandle(&table, handles[0]), nullptr);
  EXPECT_EQ(LookupHandle(&table, handles[1]), nullptr);
  EXPECT_EQ(LookupHandle(&table, handles[2]), &objects[2]);
}

// Only the whole handle resolves: the right index with another serial, the
// serial's half alone or the entry's free-chain word never does.
TEST_F(RendererArrayTest, OnlyTheWholeHandleResolves) {
  InitRendererArray(&table, 0, 4, 0);
  uint32_t h = 0;
  AllocateHandle(&h, &table, &objects[0]);
  AllocateHandle(&h, &table, &objects[1]);
  ASSERT_EQ(h, 0x00030001u);
  const struct {
    uint32_t handle;
    bool resolves;
  } cases[] = {
      {0x00030001u, true},  {0x00010001u, false}, {0x00050001u, false},
      {0x00000001u, false}, {0x00030002u, false}, {0x00000003u, false},  // entry 2 is free and holds 3
      {0x00030000u, false},
  };
  for (const auto& c : cases) {
    HandleRef ref{c.handle, &objects[9]};
    EXPECT_EQ(ResolveHandleRef(&table, &ref), c.resolves ? &objects[1] : nullptr) << std::hex << c.handle;
    EXPECT_EQ(ref.object, c.resolves ? &objects[1] : nullptr);  // the cached word follows
  }
}

TEST_F(RendererArrayTest, AnArrayStopsGrowingAtTheSixteenBitIndex) {
  InitRendererArray(&table, 2, kMaxRendererArrayEntries - 3, 0);
  uint32_t h = 0;
  for (uint32_t i = 0; i < kMaxRendererArrayEntries; ++i) {
    AllocateHandle(&h, &table, &objects[0]);
    ASSERT_NE(h, 0u) << i;
  }
  EXPECT_EQ(table.EntryCount(), kMaxRendererArrayEntries);  // grew by three, not by ten
  EXPECT_EQ(h & 0xFFFF, kMaxRendererArrayEntries - 1);
  AllocateHandle(&h, &table, &objects[1]);
  EXPECT_EQ(h, 0u);
}

// GetRendererArrayEntry, GetGraphicsArrayEntry and ResolveHandle are one
// lookup, each over its own array.
TEST_F(RendererArrayTest, TheThreeLookupsReadTheirOwnArrays) {
  RendererArray items{}, effects{}, registry{};
  InstallRenderItemTable(&items, 0, 4, 0);
  InstallEffectHandleTable(&effects, 0, 4, 0);
  InstallRegistryHandleTable(&registry, 0, 4, 0);
  uint32_t a = 0, b = 0, c = 0;
  AllocateHandle(&a, &items, &objects[0]);
  AllocateHandle(&b, &effects, &objects[1]);
  AllocateHandle(&c, &registry, &objects[2]);
  ASSERT_TRUE(a == b && b == c);  // one handle, three arrays
  const struct {
    void* (*lookup)(HandleRef*);
    void* expected;
  } lookups[] = {{&GetRendererArrayEntry, &objects[0]},
                 {&GetGraphicsArrayEntry, &objects[1]},
                 {&ResolveHandle, &objects[2]}};
  for (const auto& l : lookups) {
    HandleRef ref{a, nullptr};
    EXPECT_EQ(l.lookup(&ref), l.expected);
    EXPECT_EQ(ref.object, l.expected);
  }
  RemoveRegistryHandleTable(&registry);
  RemoveEffectHandleTable(&effects);
  RemoveRenderItemTable(&items);
  for (const auto& l : lookups) {
    HandleRef ref{a, &objects[5]};
    EXPECT_EQ(l.lookup(&ref), nullptr);  // no array: nothing resolves
    EXPECT_EQ(ref.object, nullptr);
  }
}

TEST_F(RendererArrayTest, TheBootArraysArePublishedWithTheirCapacitiesAndWithdrawn) {
  const struct {
    void (*create)(RendererArray*);
    void (*destroy)(RendererArray*);
    std::atomic<RendererArray*>* global;
    void* (*lookup)(HandleRef*);
    uint32_t capacity;
  } arrays[] = {
      {&CreateRendererArrayA, &DestroyRendererArrayA, &gRenderItemTable, &GetRendererArrayEntry,
       kRendererArrayACapacity},
      {&CreateRendererArrayB, &DestroyRendererArrayB, &gEffectHandleTable, &GetGraphicsArrayEntry,
       kRendererArrayBCapacity},
  };
  for (const auto& c : arrays) {
    RendererArray block{};
    c.create(&block);
    EXPECT_EQ(c.global->load(), &block);
    EXPECT_EQ(block.capacity, c.capacity);
    EXPECT_EQ(block.EntryCount(), c.capacity);
    EXPECT_EQ(block.heapCategory, 0u);
    EXPECT_EQ(block.growth, 0u);
    uint32_t h = 0;
    AllocateHandle(&h, &block, &objects[3]);
    HandleRef ref{h, nullptr};
    EXPECT_EQ(c.lookup(&ref), &objects[3]);
    c.destroy(&block);
    EXPECT_EQ(c.global->load(), nullptr);
    EXPECT_EQ(block.begin, nullptr);
    EXPECT_EQ(block.end, nullptr);
    EXPECT_EQ(block.capacityEnd, nullptr);
    EXPECT_EQ(c.lookup(&ref), nullptr);
  }
}

}  // namespace
