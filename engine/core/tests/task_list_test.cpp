#include "engine/core/task_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/heap_test_support.h"

namespace {

std::vector<TaskBase*>* gVisited = nullptr;
int gDestroyed = 0;

class RecordingTask : public TaskBase {
 public:
  using TaskBase::TaskBase;
  ~RecordingTask() override { ++gDestroyed; }
  void Visit() override { gVisited->push_back(this); }
};

class TaskListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTestHeaps(nullptr);
    gVisited = &visited;
    gDestroyed = 0;
  }
  RecordingTask* Make(uint32_t tag) { return NewHeapObject<RecordingTask>(tag); }
  // Appends each of the others to the first, in order.
  static void Chain(std::initializer_list<TaskBase*> tasks) {
    for (TaskBase* t : tasks)
      if (t != *tasks.begin()) TaskAppend(*tasks.begin(), t);
  }
  // N new tasks, the others appended to the first in order.
  template <size_t N>
  std::array<TaskBase*, N> MakeChain() {
    std::array<TaskBase*, N> tasks;
    for (TaskBase*& task : tasks) task = Make(0);
    for (size_t i = 1; i < N; ++i) TaskAppend(tasks[0], tasks[i]);
    return tasks;
  }
  std::vector<TaskBase*> visited;
};

TEST_F(TaskListTest, FindByTagSearchesAfterThenSelfThenBefore) {
  const uint32_t a = FourCC("AAAA"), b = FourCC("BBBB"), c = FourCC("CCCC");
  TaskBase* t[] = {Make(a), Make(b), Make(a), Make(c)};
  for (int i = 1; i < 4; ++i) TaskAppend(t[0], t[i]);
  EXPECT_EQ(FindTaskByTag(t[2], a), t[2]);
  EXPECT_EQ(FindTaskByTag(t[1], a), t[2]);
  EXPECT_EQ(FindTaskByTag(t[3], a), t[2]);
  EXPECT_EQ(FindTaskByTag(t[0], c), t[3]);
  EXPECT_EQ(FindTaskByTag(t[2], FourCC("DDDD")), nullptr);
  EXPECT_EQ(FindTaskByTag(nullptr, a), nullptr);
  DeleteTask(t[0], 1);
  EXPECT_EQ(gDestroyed, 4);
}

TEST_F(TaskListTest, InsertByOrderGoesAfterEqualOrders) {
  TaskBase* t[4];
  const uint32_t orders[] = {1, 5, 5, 9};
  for (int i = 0; i < 4; ++i) {
    t[i] = Make(0);
    if (i == 0) {
      t[0]->order = orders[0];
    } else {
      TaskInsertByOrder(t[0], t[i], orders[i]);
    }
  }
  for (TaskBase* from : {t[0], t[1], t[2], t[3]}) {
    TaskBase* task = Make(0);
    TaskInsertByOrder(from, task, 5);
    EXPECT_EQ(task->previous, t[2]);
    EXPECT_EQ(task->next, t[3]);
    EXPECT_EQ(task->order, 5u);
    TaskUnlink(task);
    DeleteTask(task, 1);
  }
  TaskBase* front = Make(0);
  TaskInsertByOrder(t[2], front, 0);
  EXPECT_EQ(TaskListHead(t[3]), front);
  DeleteTask(front, 1);
}

TEST_F(TaskListTest, AppendAndInsertAfterCopyTheNeighboursOrder) {
  TaskBase* head = Make(0);
  head->order = 7;
  TaskBase* x = Make(0);
  TaskAppend(head, x);
  EXPECT_EQ(x->order, 7u);
  x->order = 3;
  TaskBase* y = Make(0);
  TaskInsertAfter(head, y);
  EXPECT_EQ(y->order, 7u);
  EXPECT_EQ(head->next, y);
  EXPECT_EQ(y->next, x);
  EXPECT_EQ(x->previous, y);
  DeleteTask(head, 1);
  EXPECT_EQ(gDestroyed, 3);
}

TEST_F(TaskListTest, HeadWithoutOwnershipLeavesTheRestAsAList) {
  auto [head, second, third] = MakeChain<3>();
  head->ownsFollowers = 0;
  DeleteTask(head, 1);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(second->previous, nullptr);
  EXPECT_EQ(TaskListHead(third), second);
  DeleteTask(second, 1);
  EXPECT_EQ(gDestroyed, 3);
}

TEST_F(TaskListTest, VisitsOnlyFromTheHeadAndSkipsInactiveMembers) {
  auto [head, m1, m2, m3] = MakeChain<4>();
  m2->active = 0;
  VisitActiveTasks(m1);  // not a head
  EXPECT_TRUE(visited.empty());
  VisitActiveTasks(head);
  EXPECT_EQ(visited, (std::vector<TaskBase*>{m1, m3}));
  UnlinkWholeTaskList(m2);
  EXPECT_EQ(head->next, nullptr);
  EXPECT_EQ(m3->previous, nullptr);
  for (TaskBase* t : {head, m1, m2, m3}) DeleteTask(t, 1);
}

TEST_F(TaskListTest, PayloadDefaultsToTheTask) {
  TaskBase* t = Make(FourCC("SUBM"));
  EXPECT_EQ(t->payload, t);
  int object = 0;
  TaskBase* u = NewHeapObject<RecordingTask>(0u, &object);
  EXPECT_EQ(u->payload, &object);
  EXPECT_EQ(u->active, 1u);
  EXPECT_EQ(u->ownsFollowers, 1u);
  DeleteTask(t, 1);
  DeleteTask(u, 1);
}

}  // namespace

namespace {

// A member whose class has its own deleting destructor: it keeps the flags
// it was deleted with instead of freeing itself.
class OwnDeleteTask : public TaskBase {
 public:
  explicit OwnDeleteTask(std::vector<uint32_t>* deletes) : TaskBase(FourCC("OWND")), deletes(deletes) {}
  TaskBase* DeleteMember(uint32_t flags) override {
    deletes->push_back(flags);
    TaskUnlink(this);
    return this;
  }
  std::vector<uint32_t>* deletes;
};

TEST_F(TaskListTest, AListDeletesEachMemberThroughItsOwnDeletingDestructor) {
  std::vector<uint32_t> deletes;
  RecordingTask* head = Make(FourCC("HEAD"));
  OwnDeleteTask own(&deletes);
  RecordingTask* plain = Make(FourCC("PLAN"));
  Chain({head, &own, plain});
  DeleteTaskList(head);
  // The class's own deletion ran with the list's flag 1; the plain member
  // went through the common one.
  EXPECT_EQ(deletes, std::vector<uint32_t>{1u});
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(head->next, nullptr);
  EXPECT_EQ(DeleteTask(&own, 0), &own);
  EXPECT_EQ(deletes, (std::vector<uint32_t>{1u, 0u}));
  EXPECT_EQ(DeleteTask(nullptr, 1), nullptr);
  DeleteTask(head, 1);
}

}  // namespace

namespace {

// Two lists, a0 -> x -> a2 and b0, with x going from the first to the
// second by each of the three linking operations: the first list closes
// over the gap, the second holds x alone after b0, and deleting x later
// touches neither list's other members.
TEST_F(TaskListTest, ATaskLinkedIntoAnotherListLeavesTheListItWasIn) {
  struct Case {
    const char* name;
    void (*link)(TaskBase* b0, TaskBase* x);
  };
  const Case cases[] = {
      {"append", [](TaskBase* b0, TaskBase* x) { TaskAppend(b0, x); }},
      {"insert after", [](TaskBase* b0, TaskBase* x) { TaskInsertAfter(b0, x); }},
      {"insert by order", [](TaskBase* b0, TaskBase* x) { TaskInsertByOrder(b0, x, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gDestroyed = 0;
    TaskBase* a0 = Make(FourCC("A0__"));
    TaskBase* x = Make(FourCC("X___"));
    TaskBase* a2 = Make(FourCC("A2__"));
    TaskBase* b0 = Make(FourCC("B0__"));
    Chain({a0, x, a2});
    c.link(b0, x);
    EXPECT_EQ(a0->next, a2);
    EXPECT_EQ(a2->previous, a0);
    EXPECT_EQ(b0->next, x);
    EXPECT_EQ(x->previous, b0);
    EXPECT_EQ(x->next, nullptr);
    EXPECT_EQ(FindTaskByTag(a0, FourCC("X___")), nullptr);
    DeleteTask(x, 1);
    EXPECT_EQ(a0->next, a2);
    EXPECT_EQ(b0->next, nullptr);
    DeleteTask(a0, 1);
    DeleteTask(b0, 1);
    EXPECT_EQ(gDestroyed, 4);
  }
}

// Moved within its own list, a task is there once: a visit meets each
// member once and the list ends.
TEST_F(TaskListTest, ATaskAppendedToItsOwnListAgainMovesToItsEnd) {
  auto [head, m1, m2] = MakeChain<3>();
  TaskAppend(head, m1);
  VisitActiveTasks(head);
  EXPECT_EQ(visited, (std::vector<TaskBase*>{m2, m1}));
  EXPECT_EQ(m1->next, nullptr);
  EXPECT_EQ(m2->previous, head);
  TaskAppend(head, head);  // a head is not its own member
  EXPECT_EQ(head->previous, nullptr);
  DeleteTask(head, 1);
  EXPECT_EQ(gDestroyed, 3);
}

// A member that owns the member after it deletes it with itself: the list
// goes on from what is left, each member destroyed once.
class OwningTask : public RecordingTask {
 public:
  OwningTask() : RecordingTask(FourCC("OWNR")) {}
  ~OwningTask() override { DeleteTask(owned, 1); }
  TaskBase* owned = nullptr;
};

TEST_F(TaskListTest, AListWhoseMemberDeletesItsNeighbourDeletesEachMemberOnce) {
  TaskBase* head = Make(FourCC("HEAD"));
  OwningTask* owner = NewHeapObject<OwningTask>();
  TaskBase* owned = Make(FourCC("OWND"));
  TaskBase* last = Make(FourCC("LAST"));
  owner->owned = owned;
  Chain({head, owner, owned, last});
  DeleteTaskList(head);
  EXPECT_EQ(gDestroyed, 3);
  EXPECT_EQ(head->next, nullptr);
  DeleteTask(head, 1);
  EXPECT_EQ(gDestroyed, 4);
}

}  // namespace

namespace {

// A visited member that deletes the member after it (what it owns): the
// visit goes on with the member after that one, each live member visited
// once, and a visit inside the visit of another list hands on its own
// cursor only.
class DeletingVisitTask : public RecordingTask {
 public:
  DeletingVisitTask() : RecordingTask(FourCC("DELV")) {}
  void Visit() override {
    RecordingTask::Visit();
    if (inner != nullptr) VisitActiveTasks(inner);
    if (next != nullptr) DeleteTask(next, 1);
  }
  TaskBase* inner = nullptr;
};

TEST_F(TaskListTest, AVisitWhoseMemberDeletesTheNextGoesOnWithTheOneAfter) {
  TaskBase* head = Make(FourCC("HEAD"));
  DeletingVisitTask* deleting = NewHeapObject<DeletingVisitTask>();
  TaskBase* doomed = Make(FourCC("DOOM"));
  TaskBase* last = Make(FourCC("LAST"));
  TaskBase* innerHead = Make(FourCC("INNR"));
  TaskBase* innerMember = Make(FourCC("INNM"));
  TaskAppend(innerHead, innerMember);
  deleting->inner = innerHead;
  Chain({head, deleting, doomed, last});
  VisitActiveTasks(head);
  EXPECT_EQ(visited, (std::vector<TaskBase*>{deleting, innerMember, last}));
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(deleting->next, last);
  DeleteTask(innerHead, 1);
  DeleteTask(head, 1);
  EXPECT_EQ(gDestroyed, 6);
}

}  // namespace
