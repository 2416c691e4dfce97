/*
 * Links the tasks of synchronised actors into doubly linked chains, one chain per group, and fills
 * an actor's table of task pointers. There is no separate group object: any member stands for its
 * group, and the functions walk to the head or tail from it. The walks end at a null link, so a
 * chain must never close into a ring; JoinSyncGroups guards this. Actor and task point at each
 * other, and the destructor undoes both that tie and the chain links.
 */
#include "match/fighter/task_sync.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/task_tags.h"

namespace {

TaskSYNC* HeadOf(TaskSYNC* member) {
  while (member->chainPrev != nullptr) member = member->chainPrev;
  return member;
}

TaskSYNC* TailOf(TaskSYNC* member) {
  while (member->chainNext != nullptr) member = member->chainNext;
  return member;
}

// Where each task link is searched for: true for the actor's task root, false
// for its second list.
struct TaskLinkSource {
  uint32_t tag;
  bool onTaskRoot;
};
// Indexed by the position in taskLinks, so the rows must keep the order of that array.
constexpr TaskLinkSource kTaskLinkSources[kTaskLinkCount] = {
    {kTagCHP, false},  {kTagSYNC, true},  {kTagCOPE, false}, {kTaggPAD, true},
    {kTagCPRO, false}, {kTagCMIF, false}, {kTagSARA, true},  {kTaglMoG, true},
};
// The order of searching, not of storing: position 1 is looked up first but still lands in
// taskLinks[1].
constexpr uint32_t kTaskLinkOrder[kTaskLinkCount] = {1, 2, 0, 3, 4, 5, 6, 7};

}  // namespace

TaskSYNC::TaskSYNC(Actor* actor) : TaskBase(kTagSYNC), actor(actor) {
  payload = this;
  if (actor != nullptr) actor->syncTask = this;
}

TaskSYNC::~TaskSYNC() {
  ClearLinkWords(this);
  chainPrev = nullptr;
  chainNext = nullptr;
  // The actor may already point at a newer task, whose link must survive.
  if (actor != nullptr && actor->syncTask == this) actor->syncTask = nullptr;
}

TaskSYNC* ConstructTaskSYNC(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskSYNC(actor) : nullptr;
}

TaskSYNC* DeleteTaskSYNC(TaskSYNC* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void ClearLinkWords(TaskSYNC* member) {
  if (member == nullptr) return;
  // The neighbours are joined to each other before the member's own links go, so A-B-C without B
  // stays one group, A-C.
  if (member->chainNext != nullptr) member->chainNext->chainPrev = member->chainPrev;
  if (member->chainPrev != nullptr) member->chainPrev->chainNext = member->chainNext;
  member->chainPrev = nullptr;
  member->chainNext = nullptr;
}

int32_t IsInSyncGroup(const TaskSYNC* member, const TaskSYNC* other) {
  if (member == nullptr || other == nullptr) return 0;
  // The walk starts beside the member, so a task is not found in its own group; JoinSyncGroups
  // tests that case itself.
  for (const TaskSYNC* m = member->chainPrev; m != nullptr; m = m->chainPrev) {
    if (m == other) return 1;
  }
  for (const TaskSYNC* m = member->chainNext; m != nullptr; m = m->chainNext) {
    if (m == other) return 1;
  }
  return 0;
}

TaskSYNC* GetSyncGroupMember(TaskSYNC* member, int32_t n) {
  if (member == nullptr || n < 0) return nullptr;
  // Counting starts at the head whichever member is passed: in A-B-C, asking C for 1 gives B, and
  // 3 gives null.
  TaskSYNC* m = HeadOf(member);
  for (int32_t steps = 0; steps < n; ++steps) {
    m = m->chainNext;
    if (m == nullptr) return nullptr;
  }
  return m;
}

int32_t CollectSyncGroup(TaskSYNC* member, std::span<TaskSYNC*> out) {
  if (member == nullptr || out.empty()) return 0;
  // The last place is kept for the null entry that ends the list.
  int32_t k = 0;
  // A span of 4 takes at most three members and the closing null; a longer group is cut short, and
  // the count leaves the null out.
  for (TaskSYNC* m = HeadOf(member); m != nullptr && size_t(k) + 1 < out.size(); m = m->chainNext)
    out[k++] = m;
  out[k] = nullptr;
  return k;
}

void JoinSyncGroups(TaskSYNC* a, TaskSYNC* b) {
  if (a == nullptr || b == nullptr) return;
  // A task joined with itself would chain to itself: already one group.
  if (a == b || IsInSyncGroup(a, b) != 0) return;
  // Tail to head keeps both chains whole whichever members were given: B of A-B joined with D of
  // C-D gives A-B-C-D.
  TaskSYNC* tail = TailOf(a);
  TaskSYNC* head = HeadOf(b);
  tail->chainNext = head;
  head->chainPrev = tail;
}

int32_t HasSyncLink(const TaskSYNC* task) {
  return task != nullptr && (task->chainPrev != nullptr || task->chainNext != nullptr) ? 1 : 0;
}

void ClearActorCounters(void* taskLinks[kTaskLinkCount]) {
  if (taskLinks == nullptr) return;
  for (uint32_t i = 0; i < kTaskLinkCount; ++i) taskLinks[i] = nullptr;
}

void ConnectActorTasks(void* taskLinks[kTaskLinkCount], Actor* actor) {
  if (taskLinks == nullptr) return;
  for (uint32_t position : kTaskLinkOrder) {
    // A link already found is kept, so repeated calls only fill gaps; ClearActorCounters must run
    // first to force a new search.
    if (taskLinks[position] != nullptr) continue;
    const TaskLinkSource& source = kTaskLinkSources[position];
    TaskBase* list = nullptr;
    if (actor != nullptr)
      list = source.onTaskRoot ? static_cast<TaskBase*>(&actor->taskRoot) : actor->auxTaskList;
    TaskBase* found = FindTaskByTag(list, source.tag);
    taskLinks[position] = found != nullptr ? found->payload : nullptr;
  }
}
