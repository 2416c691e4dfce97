/*
 * Checks the lock behind InflateSlotsLock as start-up leaves it, after its exit function has run,
 * and when slots are taken later still. The tests share one MutexRecord, which
 * DestroyInflateSlotsLock clears, so the fixture initialises it again after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/mutex_record.h"
#include "engine/files/zlib_entry.h"

namespace {

// Puts the lock back as start-up left it.
class InflateLockTest : public ::testing::Test {
 protected:
  void TearDown() override { MutexInit(InflateSlotsLock()); }
};

TEST_F(InflateLockTest, StartUpInitialisesTheLock) {
  const MutexRecord* lock = InflateSlotsLock();
  EXPECT_EQ(lock->initialised, 1u);
  EXPECT_EQ(lock->held.load(), 0u);
  EXPECT_EQ(lock->section.spinCount, 1024u);
}

TEST_F(InflateLockTest, ExitFunctionOnAFreeLockOnlyClearsTheWords) {
  MutexRecord* lock = InflateSlotsLock();
  DestroyInflateSlotsLock();
  EXPECT_EQ(lock->initialised, 0u);
  EXPECT_EQ(lock->held.load(), 0u);
  EXPECT_EQ(lock->section.lockState.load(), 0u);
  EXPECT_EQ(lock->section.owningThread.load(), 0u);
}

TEST_F(InflateLockTest, ExitFunctionOnAHeldLockLeavesItOnce) {
  MutexRecord* lock = InflateSlotsLock();
  // No unlock follows: the exit function itself has to give up this hold, taking held from 1 to 0
  // and clearing the owning thread.
  MutexLock(lock);
  ASSERT_EQ(lock->held.load(), 1u);
  DestroyInflateSlotsLock();
  EXPECT_EQ(lock->held.load(), 0u);
  EXPECT_EQ(lock->initialised, 0u);
  EXPECT_EQ(lock->section.lockState.load(), 0u);
  EXPECT_EQ(lock->section.owningThread.load(), 0u);
}

TEST_F(InflateLockTest, SlotsStillServeAfterTheLockIsTornDown) {
  // Code that runs after the exit function (late destructors) must not hang.
  DestroyInflateSlotsLock();
  void* a = InflateAlloc(nullptr, 1, 64);
  EXPECT_EQ(InflateSlotsInUse(), 1);
  InflateFree(nullptr, a);
  EXPECT_EQ(InflateSlotsInUse(), 0);
}

}  // namespace
