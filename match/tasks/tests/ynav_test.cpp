// The 'YNav' management: one 'YNav' task in the 'COPE' list, the pending
// request that wins over it, the event count of the 2800..2850 actions, and
// the rebuild that replaces the whole list.
#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/actors/setup_actor_tasks.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/task_ynav.h"
#include "match/fighter/control_record.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"

namespace {

int gNavRestarts = 0;
class CountingNavigation : public YNavNavigator {
 public:
  using YNavNavigator::YNavNavigator;
  void ResetYNavNavigator() override { ++gNavRestarts; }
};

class YNavTest : public ::testing::Test {
 protected:
  YNavTest() {
    ClearActorTable();
    gNavRestarts = 0;
    gMakeNavigationObject = [](Actor* a) -> YNavNavigator* { return NewHeapObject<CountingNavigation>(a); };
    cope_ = ConstructTaskCOPE(NewObjectBlock(sizeof(TaskCOPE)), &actor_);
    actor_.auxTaskList->Append(cope_);
  }
  ~YNavTest() override {
    DeleteTaskList(actor_.auxTaskList);
    DeleteTaskList(&actor_.taskRoot);
    gMakeNavigationObject = nullptr;
    DestroyMatchEventStats();
    ClearActorTable();
  }
  int CountTags(uint32_t tag) {
    int n = 0;
    for (TaskBase* m = cope_->mainList.next; m != nullptr; m = m->next) n += m->tag == tag;
    return n;
  }

  engine_test::ArenaHeaps heaps_{size_t(2) << 20, 2, 256};
  Actor actor_;
  TaskCOPE* cope_ = nullptr;
};

TEST_F(YNavTest, OneTaskIsMadeThenRestarted) {
  EXPECT_EQ(GetCopeContainer(&actor_), &cope_->mainList);
  ManageYNavTask(&actor_);
  EXPECT_EQ(CountTags(kTagYNav), 1);
  TaskBase* made = FindTaskByTag(&cope_->mainList, kTagYNav);
  EXPECT_EQ(HeapIndexOfBlock(made), LastHeapIndex());
  EXPECT_EQ(gNavRestarts, 0);
  ManageYNavTask(&actor_);
  EXPECT_EQ(CountTags(kTagYNav), 1);
  EXPECT_EQ(gNavRestarts, 1);
}

TEST_F(YNavTest, APendingRequestWinsOverTheCountAndTheTask) {
  actor_.controlRecord[kRequestWord] = 1;
  actor_.actionId = 2800;
  CreateMatchEventStats();
  ManageYNavTask(&actor_);
  EXPECT_EQ(actor_.controlRecord[kRequestWord], 0u);
  EXPECT_EQ(int32_t(actor_.actionId), 2081);
  EXPECT_EQ(CountTags(kTagYNav), 0);
}

TEST_F(YNavTest, EventsOfTheCountedActionsAreCounted) {
  CreateMatchEventStats();
  actor_.tableIndex = 0;
  for (int32_t id : {2799, 2800, 2850, 2851}) {
    actor_.actionId = id;
    const int32_t before = GetActorEventCount(16, &actor_);
    ManageYNavTask(&actor_);
    // Without a packed record the value is 0: event kind 16.
    EXPECT_EQ(GetActorEventCount(16, &actor_) - before, id >= 2800 && id <= 2850 ? 1 : 0) << id;
  }
  actor_.guardWord = 1;
  actor_.actionId = 2800;
  const int32_t before = GetActorEventCount(16, &actor_);
  ManageYNavTask(&actor_);
  EXPECT_EQ(GetActorEventCount(16, &actor_), before);
}

TEST_F(YNavTest, RebuildReplacesTheWholeList) {
  TaskBase* other = NewHeapObject<TaskBase>(kTagSYNC);
  cope_->mainList.Append(other);
  ManageYNavTask(&actor_);
  RebuildYNav(&actor_);
  EXPECT_EQ(CountTags(kTagSYNC), 0);
  EXPECT_EQ(CountTags(kTagYNav), 1);
}

// At a match's end the actors' tasks are detached, but an actor's motion
// runs on until the actor is deleted, and its events still ask for the
// 'YNav' task. The list makes none then: the task would be made on the
// match's heap and left in the list after that heap is rebuilt. The actor's
// set-up for the next match lets the list take one again.
TEST_F(YNavTest, AReleasedListMakesNoTaskUntilTheActorIsSetUpAgain) {
  ManageYNavTask(&actor_);
  ASSERT_EQ(CountTags(kTagYNav), 1);
  DetachActorTasks(&actor_.taskRoot);
  EXPECT_EQ(cope_->mainList.next, nullptr);
  ManageYNavTask(&actor_);
  RebuildYNav(&actor_);
  EXPECT_EQ(cope_->mainList.next, nullptr);
  EXPECT_EQ(GetCopeContainer(&actor_), nullptr);
  EXPECT_EQ(GetCopeTaskRoot(&actor_), nullptr);

  SetupActorTasks(&actor_.taskRoot);
  EXPECT_EQ(GetCopeContainer(&actor_), &cope_->mainList);
  ManageYNavTask(&actor_);
  EXPECT_EQ(CountTags(kTagYNav), 1);
  // A release and a start of the task (the online start) do the same.
  static_cast<TaskBase*>(cope_)->Release();
  ManageYNavTask(&actor_);
  EXPECT_EQ(CountTags(kTagYNav), 0);
  cope_->StartCope();
  ManageYNavTask(&actor_);
  EXPECT_EQ(CountTags(kTagYNav), 1);
}

TEST(YNavWithoutCope, MarksTheRecordAndMakesNothing) {
  engine_test::ArenaHeaps heaps(size_t(1) << 20);
  Actor actor;
  ManageYNavTask(&actor);
  EXPECT_EQ(actor.copeMissingWord, 1u);
  RebuildYNav(&actor);  // nothing to clear or append to
  EXPECT_EQ(GetCopeContainer(nullptr), nullptr);
}

}  // namespace
