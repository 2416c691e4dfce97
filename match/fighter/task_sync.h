// The 'SYNC' task, synchronised groups and the actor's task links.
//
// Every fighter owns a 'SYNC' task. The 'SYNC' tasks of several fighters can
// be chained into a synchronised group (a doubly linked chain through
// `chainPrev` / `chainNext`; its head is the member without a `chainPrev`;
// members count from the head, which is member 0), so that code acting on
// one fighter of a joint action reaches every fighter of the group. A task
// in no group has both links none and forms a group of one.
//
// ConnectActorTasks caches, after each build of a fighter's tasks, the
// components of eight of its tasks in its `taskLinks`.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/task_list.h"
#include "match/fighter/character.h"

class Actor;

class TaskSYNC : public TaskBase {
 public:
  // ConstructTaskSYNC: tag 'SYNC', payload the task itself, no links; the
  // actor's `syncTask` becomes the task.
  explicit TaskSYNC(Actor* actor);
  // The body of DeleteTaskSYNC: leaves its group, clears both links and the
  // actor's `syncTask`, then the task-list member goes.
  ~TaskSYNC() override;

  Actor* actor;                   // the owning actor
  TaskSYNC* chainPrev = nullptr;  // previous member of the group
  TaskSYNC* chainNext = nullptr;  // next member of the group
};

TaskSYNC* ConstructTaskSYNC(void* storage, Actor* actor);
// Deleting destructor (the task's `DeleteMember`): bit 0 of flags frees it.
TaskSYNC* DeleteTaskSYNC(TaskSYNC* task, uint32_t flags);

// Takes the member out of its group (its neighbours are joined); nothing for
// null.
void ClearLinkWords(TaskSYNC* member);
// 1 when other is in member's group and is not member itself; 0 for null.
int32_t IsInSyncGroup(const TaskSYNC* member, const TaskSYNC* other);
// The n-th member of member's group counted from its head, or null.
TaskSYNC* GetSyncGroupMember(TaskSYNC* member, int32_t n);
// Writes the members of member's group from the head into out, followed by
// a null entry, and answers their number; nothing written and 0 for null.
// A group with more members than out holds beside its null entry fills out
// with as many as fit, then the null entry, and answers that number.
int32_t CollectSyncGroup(TaskSYNC* member, std::span<TaskSYNC*> out);
// Appends b's group (from its head) after the end of a's group, unless the
// two are already one group (a task joined with itself included).
void JoinSyncGroups(TaskSYNC* a, TaskSYNC* b);
// Non-zero while the task is chained to another ("busy"); 0 for null.
int32_t HasSyncLink(const TaskSYNC* task);

// Sets every entry of an actor's `taskLinks` to none (before a build).
void ClearActorCounters(void* taskLinks[kTaskLinkCount]);
// Fills the entries of `taskLinks` that are still none, in the order 1, 2,
// 0, 3, 4, 5, 6, 7, each with the component of the task found by tag on the
// list of its position (kTaskLink... in character.h), or none. Without an
// actor nothing is found. Set entries are kept, so a second run after a
// partial build only fills the gaps.
void ConnectActorTasks(void* taskLinks[kTaskLinkCount], Actor* actor);
