/*
 * Finds tasks by tag in an actor's task list and reads or writes the halfword table of one of
 * them. Both table functions go through ActorCproTask, so they see the same table, and a missing
 * actor, task or table ends in 0 instead of an access.
 */
#include "match/motion/actor_lookups.h"

#include "base/blob.h"
#include "engine/core/task_list.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/task_sync.h"
#include "match/task_tags.h"

namespace {

void* PayloadByTag(TaskBase* member, uint32_t tag) {
  if (member == nullptr) return nullptr;
  TaskBase* found = FindTaskByTag(member, tag);
  return found != nullptr ? found->payload : nullptr;
}

}  // namespace

TaskSYNC* GetTaskSYNC(TaskBase* member) { return static_cast<TaskSYNC*>(PayloadByTag(member, kTagSYNC)); }

TaskCPRO* GetTaskCPRO(const Actor* actor) {
  if (actor == nullptr) return nullptr;
  return static_cast<TaskCPRO*>(PayloadByTag(actor->auxTaskList, kTagCPRO));
}

TaskCPRO* ActorCproTask(const Actor* actor) {
  if (actor == nullptr) return nullptr;
  // The cached link saves the list search; it is not filled here when the search succeeds.
  if (void* cached = actor->taskLinks[kTaskLinkCPRO]; cached != nullptr)
    return static_cast<TaskCPRO*>(cached);
  return GetTaskCPRO(actor);
}

int32_t GetCproHalfword(const Actor* actor, int32_t i) {
  uint16_t* table = GetCproWordTable(ActorCproTask(actor));
  if (table == nullptr || i < 0 || i >= kCproHalfwordCount) return 0;
  // The table is the record store's copy: big-endian halfwords.
  return LoadBE16(reinterpret_cast<const uint8_t*>(&table[i]));
}

int32_t SetCproHalfword(Actor* actor, int32_t i, int32_t v) {
  uint16_t* table = GetCproWordTable(ActorCproTask(actor));
  if (table == nullptr || i < 0 || i >= kCproHalfwordCount) return 0;
  // Only the low half is kept: storing -1 writes 0xFFFF, which GetCproHalfword then reads as
  // 65535.
  StoreBE16(reinterpret_cast<uint8_t*>(&table[i]), uint16_t(v));
  return 1;
}
