#include "render/resources/handle_table.h"

#include <gtest/gtest.h>

#include "render/tests/render_test_support.h"

namespace {

class HandleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
  }
  void TearDown() override { DestroyHandleTable(&table); }
  HandleTable table{};
  int objects[32] = {};
};

TEST_F(HandleTableTest, HandlesCarryOddSerialsAndSlotIndices) {
  ConstructHandleTable(&table, 0, 4, 0);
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
  ConstructHandleTable(&table, 0, 4, 0);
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
  ConstructHandleTable(&table, 0, 2, 0);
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
  ConstructHandleTable(&table, 0, 2, 0);
  for (int i = 0; i < 3; ++i) AllocateHandle(&h, &table, &objects[i]);
  EXPECT_EQ(table.EntryCount(), 12u);
  EXPECT_EQ(LookupHandle(&table, h), &objects[2]);
  EXPECT_EQ(h & 0xFFFF, 2u);

  // One without grows by its growth word.
  HandleTable grown{};
  ConstructHandleTable(&grown, 0, 0, 5);
  for (int i = 0; i < 6; ++i) AllocateHandle(&h, &grown, &objects[i]);
  EXPECT_EQ(grown.EntryCount(), 10u);
  DestroyHandleTable(&grown);

  HandleTable fixed{};
  ConstructHandleTable(&fixed, 0, 0, 0);
  h = 123;
  AllocateHandle(&h, &fixed, &objects[0]);
  EXPECT_EQ(h, 0u);  // neither capacity nor growth: no handle
}

}  // namespace
