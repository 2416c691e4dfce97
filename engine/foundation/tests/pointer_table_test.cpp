/*
 * Parks heap blocks in a pointer table, releases it, and checks that the entries are null again
 * and that heap 3 has as many free bytes as before. The second test points the global table at a
 * local one, so it saves the old pointer first and puts it back at the end.
 */
#include "engine/foundation/pointer_table.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/tests/foundation_test_heaps.h"

namespace {

// The release frees every parked block and clears its entry, gaps included;
// a second release finds nothing left to free.
TEST(PointerTableTest, TheReleaseFreesEveryParkedBlockAndClearsTheTable) {
  FoundationTestHeaps heaps;
  SetThreadHeap(3);
  HeapInfo before{};
  GetHeapInfo(3, &before);
  PointerTable64 table;
  table.entries[0] = HeapAlloc(64, kAllocObject);
  table.entries[17] = HeapAlloc(48, kAllocObject);
  // First, middle and last index: a release that stopped at the first null entry would leave this
  // one set.
  table.entries[kPointerTableEntries - 1] = HeapAlloc(32, kAllocObject);
  ASSERT_NE(table.entries[17], nullptr);
  ReleasePointerTable64(&table);
  for (void* entry : table.entries) EXPECT_EQ(entry, nullptr);
  HeapInfo after{};
  GetHeapInfo(3, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  ReleasePointerTable64(&table);
  ReleasePointerTable64(nullptr);
}

TEST(PointerTableTest, TheGlobalReleaseNeedsTheGlobalTable) {
  FoundationTestHeaps heaps;
  SetThreadHeap(3);
  PointerTable64* saved = gPointerTable64;
  gPointerTable64 = nullptr;
  ReleaseGlobalPointerTable();
  PointerTable64 table;
  table.entries[5] = HeapAlloc(16, kAllocObject);
  gPointerTable64 = &table;
  ReleaseGlobalPointerTable();
  EXPECT_EQ(table.entries[5], nullptr);
  gPointerTable64 = saved;
}

}  // namespace
