#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_update_queue.h"
#include "match/cmif/cmif_manager.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

namespace {

const ThreadParams kParams{0x10000, nullptr, 3, 0, "CmifManagerTest"};

bool Listed(const GroupRecord* list, const void* handler) {
  if (list == nullptr || list->begin == nullptr) return false;
  return std::find(list->begin, list->writeEnd, handler) != list->writeEnd;
}

class CmifManagerTest : public ::testing::Test {
 protected:
  CmifManagerTest() : heaps_(4 << 20) {
    CreateEventDispatcher(kPhaseListCapacity);
    ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                             kSerialListCapacity);
  }
  ~CmifManagerTest() override { DestroyEventDispatcher(); }

 private:
  engine_test::ArenaHeaps heaps_;
};

TEST_F(CmifManagerTest, ConstructionRegistersTheHandlersAndTheGlobal) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(CmifManager, manager);
  EXPECT_NE(manager->threadHandle, nullptr);
  EXPECT_NE(manager->threadId, 0u);
  EXPECT_TRUE(Listed(FrameGroupList(gEventDispatcher, kCmifKickGroup), &manager->kickHandler));
  EXPECT_TRUE(Listed(JobGroupList(gEventDispatcher, kCmifJoinGroup), &manager->joinHandler));
  // Created signalled: a join in a frame without a kick does not block.
  EXPECT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manager->startEvent, 0), WAIT_TIMEOUT);

  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
  EXPECT_FALSE(Listed(FrameGroupList(gEventDispatcher, kCmifKickGroup), manager));
  EXPECT_FALSE(Listed(JobGroupList(gEventDispatcher, kCmifJoinGroup), manager));
}

// Each kick releases one pass; the join returns once the worker is done.
TEST_F(CmifManagerTest, KickAndJoinHandshakeOverManyFrames) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  ResumeEngineThread(manager);
  for (int frame = 0; frame < 200; ++frame) {
    manager->kickHandler.Run();
    RunJobGroupNow(kCmifJoinGroup);
    ASSERT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_OBJECT_0) << frame;
  }
  // The worker's update queue is bound while it runs.
  EXPECT_NE(GetThreadManager(manager->threadId), nullptr);
  const uint32_t workerId = manager->threadId;
  DeleteCmifManagerThread(manager, 1);
  // Stopped and joined: its queue went with it.
  EXPECT_EQ(GetThreadManager(workerId), nullptr);
  EXPECT_EQ(CmifManager, nullptr);
}

// A worker that was never resumed is still stopped and waited for.
TEST_F(CmifManagerTest, DeletingAManagerNeverResumedEndsItsWorker) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
  EXPECT_EQ(ThreadQueueTable[1].queue.load(), nullptr);
}

// Deleting right after a kick: the pass finishes, then the worker stops.
TEST_F(CmifManagerTest, DeletingDuringAPassWaitsForIt) {
  for (int round = 0; round < 20; ++round) {
    auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
    ASSERT_NE(manager, nullptr);
    ResumeEngineThread(manager);
    CmifManagerKick(manager);
    DeleteCmifManagerThread(manager, 1);
    ASSERT_EQ(CmifManager, nullptr);
  }
}

TEST(CmifManagerNoParams, MakesNoThreadAndStillTearsDown) {
  engine_test::ArenaHeaps heaps(1 << 20);
  auto* manager = NewHeapObject<CmifManagerThread>(nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->threadHandle, nullptr);
  EXPECT_EQ(CmifManager, manager);
  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
}

}  // namespace
