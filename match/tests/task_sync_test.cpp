#include "match/fighter/task_sync.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::FighterTest;

// A task of a given tag whose payload is itself.
class TaggedTask : public TaskBase {
 public:
  explicit TaggedTask(uint32_t tag) : TaskBase(tag) {}
};

std::vector<TaskSYNC*> Scan(TaskSYNC* member) {
  TaskSYNC* out[kActorTableSize + 1];
  const int32_t n = CollectSyncGroup(member, out);
  EXPECT_EQ(out[n], nullptr);
  return std::vector<TaskSYNC*>(out, out + n);
}

class SyncTest : public FighterTest {
 protected:
  Actor a_, b_, c_, d_;
  TaskSYNC ta_{&a_}, tb_{&b_}, tc_{&c_}, td_{&d_};
};

TEST_F(SyncTest, ConstructionLinksTheActor) {
  EXPECT_EQ(ta_.tag, kTagSYNC);
  EXPECT_EQ(ta_.payload, &ta_);
  EXPECT_EQ(ta_.actor, &a_);
  EXPECT_EQ(a_.syncTask, &ta_);
  EXPECT_EQ(ta_.chainPrev, nullptr);
  EXPECT_EQ(ta_.chainNext, nullptr);
  TaskSYNC orphan(nullptr);
  EXPECT_EQ(orphan.actor, nullptr);
}

TEST_F(SyncTest, ATaskInNoGroupIsAGroupOfOne) {
  EXPECT_EQ(GetSyncGroupMember(&ta_, 0), &ta_);
  EXPECT_EQ(GetSyncGroupMember(&ta_, 1), nullptr);
  EXPECT_EQ(GetSyncGroupMember(&ta_, -1), nullptr);
  EXPECT_EQ(Scan(&ta_), (std::vector<TaskSYNC*>{&ta_}));
  EXPECT_EQ(IsInSyncGroup(&ta_, &ta_), 0);
  EXPECT_EQ(IsInSyncGroup(&ta_, &tb_), 0);
  EXPECT_EQ(HasSyncLink(&ta_), 0);
  EXPECT_EQ(GetSyncGroupMember(nullptr, 0), nullptr);
  EXPECT_EQ(CollectSyncGroup(nullptr, std::span<TaskSYNC*>()), 0);
  EXPECT_EQ(HasSyncLink(nullptr), 0);
  EXPECT_EQ(IsInSyncGroup(nullptr, &ta_), 0);
  EXPECT_EQ(IsInSyncGroup(&ta_, nullptr), 0);
}

// Joining appends the second group, from its head, after the end of the
// first; every member then finds every other from either end.
TEST_F(SyncTest, JoiningChainsGroupsEndToHead) {
  JoinSyncGroups(&ta_, &tb_);
  JoinSyncGroups(&tc_, &td_);
  JoinSyncGroups(&tb_, &td_);  // joins a group from a member that is not its head
  const std::vector<TaskSYNC*> all{&ta_, &tb_, &tc_, &td_};
  for (TaskSYNC* m : all) {
    EXPECT_EQ(Scan(m), all);
    EXPECT_EQ(HasSyncLink(m), 1);
    for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(GetSyncGroupMember(m, n), all[n]);
    EXPECT_EQ(GetSyncGroupMember(m, 4), nullptr);
    for (TaskSYNC* other : all) EXPECT_EQ(IsInSyncGroup(m, other), m == other ? 0 : 1);
  }
  // Joining members of one group changes nothing.
  JoinSyncGroups(&td_, &ta_);
  JoinSyncGroups(&tc_, &tc_);
  EXPECT_EQ(Scan(&ta_), all);
  EXPECT_EQ(ta_.chainPrev, nullptr);
  EXPECT_EQ(td_.chainNext, nullptr);
}

// A task joined with itself would chain to itself and make every walk
// endless; it stays a group of one.
TEST_F(SyncTest, ATaskJoinedWithItselfStaysAlone) {
  JoinSyncGroups(&ta_, &ta_);
  EXPECT_EQ(ta_.chainNext, nullptr);
  EXPECT_EQ(ta_.chainPrev, nullptr);
  EXPECT_EQ(Scan(&ta_), (std::vector<TaskSYNC*>{&ta_}));
  JoinSyncGroups(nullptr, &ta_);
  JoinSyncGroups(&ta_, nullptr);
}

TEST_F(SyncTest, ClearingTheHeadLeavesTheOthersLinked) {
  JoinSyncGroups(&ta_, &tb_);
  JoinSyncGroups(&ta_, &tc_);
  ClearLinkWords(&ta_);
  EXPECT_EQ(Scan(&ta_), (std::vector<TaskSYNC*>{&ta_}));
  EXPECT_EQ(Scan(&tb_), (std::vector<TaskSYNC*>{&tb_, &tc_}));
  EXPECT_EQ(IsInSyncGroup(&tc_, &tb_), 1);
  // A middle member leaves its neighbours joined.
  JoinSyncGroups(&tb_, &td_);
  ClearLinkWords(&tc_);
  EXPECT_EQ(Scan(&td_), (std::vector<TaskSYNC*>{&tb_, &td_}));
  ClearLinkWords(nullptr);
}

TEST_F(SyncTest, DeletingAMemberTakesItOutOfItsGroupFirst) {
  Actor e;
  TaskSYNC* te = NewHeapObject<TaskSYNC>(&e);
  JoinSyncGroups(&ta_, te);
  JoinSyncGroups(&ta_, &tb_);
  EXPECT_EQ(e.syncTask, te);
  DeleteTaskSYNC(te, 1);
  EXPECT_EQ(e.syncTask, nullptr);
  EXPECT_EQ(Scan(&ta_), (std::vector<TaskSYNC*>{&ta_, &tb_}));
}

// An array too small for the group gets as many members as fit before its
// closing null entry.
TEST_F(SyncTest, ScanStopsAtTheEndOfTheArray) {
  JoinSyncGroups(&ta_, &tb_);
  JoinSyncGroups(&ta_, &tc_);
  JoinSyncGroups(&ta_, &td_);
  TaskSYNC* out[3] = {&td_, &td_, &td_};
  EXPECT_EQ(CollectSyncGroup(&tc_, out), 2);
  EXPECT_EQ(out[0], &ta_);
  EXPECT_EQ(out[1], &tb_);
  EXPECT_EQ(out[2], nullptr);
  TaskSYNC* four[4];
  EXPECT_EQ(CollectSyncGroup(&td_, four), 3);
  EXPECT_EQ(four[3], nullptr);
}

class TaskLinksTest : public FighterTest {
 protected:
  // Puts a task of each link tag on the list its position names, except the
  // tags in `missing`.
  void Build(Actor* actor, std::initializer_list<uint32_t> missing) {
    const std::pair<uint32_t, bool> tags[] = {{kTagCHP, false}, {kTagSYNC, true},  {kTagCOPE, false},
                                              {kTaggPAD, true}, {kTagCPRO, false}, {kTagCMIF, false},
                                              {kTagSARA, true}, {kTaglMoG, true}};
    for (const auto& [tag, onRoot] : tags) {
      bool skip = false;
      for (uint32_t m : missing) skip = skip || m == tag;
      if (skip) continue;
      TaskBase* task = NewHeapObject<TaggedTask>(tag);
      byTag[tag] = task;
      TaskAppend(onRoot ? static_cast<TaskBase*>(&actor->taskRoot) : actor->auxTaskList, task);
    }
  }
  std::map<uint32_t, TaskBase*> byTag;
};

TEST_F(TaskLinksTest, ConnectFillsEachPositionFromItsList) {
  Actor a;
  Build(&a, {kTagCMIF});
  // A 'CMIF' task on the wrong list is not found: position 5 searches the
  // second list.
  TaskAppend(&a.taskRoot, NewHeapObject<TaggedTask>(kTagCMIF));
  ConnectActorTasks(a.taskLinks, &a);
  const uint32_t order[kTaskLinkCount] = {kTagCHP,  kTagSYNC, kTagCOPE, kTaggPAD,
                                          kTagCPRO, kTagCMIF, kTagSARA, kTaglMoG};
  for (uint32_t i = 0; i < kTaskLinkCount; ++i) {
    if (order[i] == kTagCMIF) {
      EXPECT_EQ(a.taskLinks[i], nullptr) << i;
    } else {
      EXPECT_EQ(a.taskLinks[i], byTag[order[i]]) << i;
    }
  }
}

TEST_F(TaskLinksTest, SetEntriesAreKeptAndGapsFilledLater) {
  Actor a;
  Build(&a, {kTagSARA, kTaglMoG});
  int marker = 0;
  a.taskLinks[kTaskLinkCHP] = &marker;
  ConnectActorTasks(a.taskLinks, &a);
  EXPECT_EQ(a.taskLinks[kTaskLinkCHP], &marker);
  EXPECT_EQ(a.taskLinks[kTaskLinkSARA], nullptr);
  EXPECT_EQ(a.taskLinks[kTaskLinklMoG], nullptr);
  Build(&a, {kTagCHP, kTagSYNC, kTagCOPE, kTaggPAD, kTagCPRO, kTagCMIF});
  ConnectActorTasks(a.taskLinks, &a);
  EXPECT_EQ(a.taskLinks[kTaskLinkSARA], byTag[kTagSARA]);
  EXPECT_EQ(a.taskLinks[kTaskLinklMoG], byTag[kTaglMoG]);
  EXPECT_EQ(a.taskLinks[kTaskLinkCHP], &marker);

  ClearActorCounters(a.taskLinks);
  for (void* link : a.taskLinks) EXPECT_EQ(link, nullptr);
}

TEST_F(TaskLinksTest, WithoutAnActorNothingIsFound) {
  void* links[kTaskLinkCount];
  for (void*& l : links) l = nullptr;
  ConnectActorTasks(links, nullptr);
  for (void* l : links) EXPECT_EQ(l, nullptr);
  ConnectActorTasks(nullptr, nullptr);
  ClearActorCounters(nullptr);
}

}  // namespace
