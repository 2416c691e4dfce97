/*
 * Holds the attack state of one character and the rules of its hit list, where 0 means a free
 * entry. UpdateAttackHits reads the activity and shape sets, and calls HitListHas before
 * HitListInsert so that one attack does not count a target twice. The list therefore has to be
 * emptied, by ResetTaskCATA or ClearCataContacts, before the same target can be hit again.
 */
#include "match/fighter/task_cata.h"

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/collision/shape_set.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/task_actl.h"
#include "match/task_tags.h"

TaskCATA::TaskCATA(MotionObject* owner) : TaskBase(kTagCATA) { ConstructTaskCATA(this, owner); }

TaskCATA::~TaskCATA() {
  TaskBase* found = FindGlobalTask(kTagACTL);
  // Leaving the registry here keeps the attack test from reaching a deleted task; with no registry
  // the call does nothing.
  RemoveRegistryEntry(found != nullptr ? static_cast<TaskACTL*>(found->payload) : nullptr, this);
}

int32_t TaskCATA::ContactBegin(int32_t, TaskBase*, const uint32_t*, const ShapeSet*) { return 0; }
int32_t TaskCATA::ContactBetween() { return 0; }
int32_t TaskCATA::NotifyContactListeners(TaskBase*) { return 0; }

TaskCATA* ConstructTaskCATA(TaskCATA* cata, MotionObject* owner) {
  cata->payload = cata;
  // The class gives owner no default, so this is its first value.
  cata->owner = owner;
  cata->attackShapes = nullptr;
  cata->activity = 0;
  for (uint64_t& entry : cata->hitList) entry = 0;
  return cata;
}

TaskCATA* DeleteTaskCATA(TaskCATA* cata, uint32_t flags) { return DeleteHeapObject(cata, flags); }

TaskCATA* GetTaskCATA(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCATA);
  return found != nullptr ? static_cast<TaskCATA*>(found->payload) : nullptr;
}

void ResetCataState(TaskCATA* cata) {
  if (cata == nullptr) return;
  for (uint32_t& w : cata->stateWords) w = 0;
  for (auto& c : cata->callbacks) c = nullptr;
  cata->callbackCount = 0;
}

int32_t AddCataCallback(TaskCATA* cata, int32_t (*callback)()) {
  if (cata == nullptr || cata->callbackCount >= kCataCallbackSlots) return 0;
  cata->callbacks[cata->callbackCount++] = callback;
  return 1;
}

void ResetTaskCATA(TaskCATA* cata) {
  if (cata == nullptr) return;
  for (uint32_t i = 0; i < kHitListUsable; ++i) cata->hitList[i] = 0;
  // The attack test ignores a set whose strength equals kFloatZero, so this ends the attack while
  // the shape set stays attached.
  if (cata->attackShapes != nullptr) cata->attackShapes->strength = kFloatZero;
}

int32_t ClearCataContacts(TaskCATA* cata) {
  if (cata == nullptr) return 0;
  for (uint64_t& entry : cata->hitList) entry = 0;
  return 1;
}

bool HitListHas(const TaskCATA* cata, uint64_t id) {
  for (uint64_t entry : cata->hitList)
    if (entry == id) return true;
  return false;
}

void HitListInsert(TaskCATA* cata, uint64_t id) {
  for (uint32_t i = 0; i < kHitListUsable; ++i) {
    if (cata->hitList[i] == 0) {
      cata->hitList[i] = id;
      return;
    }
  }
}
