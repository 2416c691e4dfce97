/*
 * Exercises the create and destroy pairs of two heap-backed globals: creation starts them with
 * null records, destruction clears the global and tolerates a second call, and creation on an
 * exhausted heap leaves null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/slot_record_holder.h"

namespace {

using RecordBootSingletons = engine_test::BootSingletonsTest;

}  // namespace

TEST_F(RecordBootSingletons, KeyedRecordRootFreesItsRecords) {
  CreateKeyedRecordRoot();
  ASSERT_NE(gKeyedRecordRoot, nullptr);
  EXPECT_EQ(gKeyedRecordRoot->records, nullptr);
  gKeyedRecordRoot->records = static_cast<uint8_t*>(AllocHeapBlock(64, kAllocArray));
  DestroyKeyedRecordRootSingleton();
  EXPECT_EQ(gKeyedRecordRoot, nullptr);
  // The global is already null here, so destruction must accept having nothing to free.
  DestroyKeyedRecordRootSingleton();
}

TEST_F(RecordBootSingletons, SlotRecordHolderFreesWhatItHolds) {
  CreateSlotRecordHolder();
  ASSERT_NE(gSlotRecordHolder, nullptr);
  for (uint8_t* r : gSlotRecordHolder->records) EXPECT_EQ(r, nullptr);
  gSlotRecordHolder->records[0] = static_cast<uint8_t*>(AllocHeapBlock(32, kAllocArray));
  // Entries 1 to 28 stay null, so destruction meets filled and empty entries in one pass.
  gSlotRecordHolder->records[29] = static_cast<uint8_t*>(AllocHeapBlock(32, kAllocArray));
  DestroySlotRecordHolderSingleton();
  EXPECT_EQ(gSlotRecordHolder, nullptr);
  DestroySlotRecordHolderSingleton();
}

TEST_F(RecordBootSingletons, FailedAllocationLeavesNull) {
  // The heaps must run out before either create call, or the allocations would succeed.
  Exhaust();
  CreateKeyedRecordRoot();
  EXPECT_EQ(gKeyedRecordRoot, nullptr);
  CreateSlotRecordHolder();
  EXPECT_EQ(gSlotRecordHolder, nullptr);
  DestroyKeyedRecordRootSingleton();
  DestroySlotRecordHolderSingleton();
}
