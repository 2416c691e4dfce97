/*
 * Keeps lists of attackers and hittable objects and, on each run of its frame handler, finds which
 * attacks touch which targets. Registration looks the task up in the global task list, so without
 * one there it is silently dropped. UpdateAttackHits asks the attacker's hit list whether a target
 * was already taken, records new touches and, for characters, calls the attacker's contact
 * operations. The lists hold bare pointers: the TaskCATA destructor takes its own entry out
 * through RemoveRegistryEntry.
 */
#include "match/fighter/task_actl.h"

#include <new>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/motion_object.h"
#include "match/fighter/task_cata.h"
#include "match/task_tags.h"

TaskACTL* CurrentTaskACTL = nullptr;

TaskACTL::TaskACTL() : SerialHandler(1), TaskBase(kTagACTL) {
  // The payload is the TaskACTL address, not that of its TaskBase part, because GetTaskACTL casts
  // it straight back to TaskACTL.
  payload = this;
  CurrentTaskACTL = this;
}

TaskACTL::~TaskACTL() = default;

void TaskACTL::RunAttackTest() { UpdateAttackHits(this); }

TaskACTL* ConstructTaskACTL(void* storage) { return storage != nullptr ? new (storage) TaskACTL() : nullptr; }

TaskACTL* DeleteTaskACTL(TaskACTL* actl, uint32_t flags) { return DeleteHeapObject(actl, flags); }

FrameHandler* DeleteTaskACTLFromFrameHandler(FrameHandler* frameHandler, uint32_t flags) {
  DeleteTaskACTL(static_cast<TaskACTL*>(static_cast<ActlFramePart*>(frameHandler)), flags);
  return frameHandler;
}

TaskACTL* GetTaskACTL() {
  TaskBase* found = FindGlobalTask(kTagACTL);
  return found != nullptr ? static_cast<TaskACTL*>(found->payload) : nullptr;
}

void EnsureTaskACTL() {
  // The list is checked before anything is allocated, since a task that cannot be appended would
  // have no owner.
  if (GetTaskACTL() != nullptr || GlobalTaskListFirst() == nullptr) return;
  if (TaskACTL* actl = ConstructTaskACTL(AllocHeapBlock(uint32_t(sizeof(TaskACTL)), kAllocObject)))
    GlobalTaskListAppend(actl);
}

void RegisterAttackMember(TaskCATA* cata) {
  TaskACTL* actl = GetTaskACTL();
  if (actl == nullptr || cata == nullptr) return;
  // The actor's set-up runs at every slot assignment; a second entry would
  // outlive the one the detach removes, and point at a deleted task.
  for (int32_t i = 0; i < actl->memberCount && i < kActlMemberSlots; ++i)
    if (actl->members[i] == cata) return;
  // The array has 48 slots; a further registration has nowhere to go.
  if (actl->memberCount >= kActlMemberSlots) {
    if (actl->overflowLogged == 0) {
      actl->overflowLogged = 1;
      EngineLog().warn("attack registry full: a {}th attacker was refused", actl->memberCount + 1);
    }
    return;
  }
  actl->members[actl->memberCount++] = cata;
}

void RegisterAttackProp(HittableProp* prop) {
  TaskACTL* actl = GetTaskACTL();
  if (actl == nullptr || prop == nullptr || actl->propCount >= kActlPropSlots) return;
  actl->props[actl->propCount++] = prop;
}

int32_t RemoveRegistryEntry(TaskACTL* registry, TaskCATA* value) {
  if (registry == nullptr) return 0;
  const int32_t n = registry->memberCount;
  if (n <= 0) {
    registry->memberCount = 0;
    return 0;
  }
  int32_t i = 0;
  while (i < registry->memberCount && i < kActlMemberSlots && registry->members[i] != value) ++i;
  int32_t count;
  // For A, B, C, removing B stops at i = 1, moves C down and leaves 2. Removing C stops at i = 2
  // with nothing to move, and i itself is the new count. A value not listed runs i up to 3, so the
  // count stays 3.
  if (i + 1 < n) {
    for (int32_t k = i; k + 1 < n && k + 1 < kActlMemberSlots; ++k)
      registry->members[k] = registry->members[k + 1];
    count = n - 1;
  } else {
    count = i;
  }
  registry->memberCount = count;
  return count;
}

namespace {

bool Attacking(const TaskCATA* a) {
  // A NaN strength does not count as kFloatZero: such an attack takes part.
  return a != nullptr && a->activity != 0 && a->attackShapes != nullptr &&
         !(a->attackShapes->strength == kFloatZero);
}

// A target without an owner gets 0. HitListHas also compares the eighth entry, which insertions
// leave 0, so such a target counts as already hit and is passed over.
uint64_t SerialOf(const MotionObject* owner) { return owner != nullptr ? owner->serial : 0; }

}  // namespace

void UpdateAttackHits(TaskACTL* actl) {
  if (actl == nullptr) return;
  const int32_t count = actl->memberCount < kActlMemberSlots ? actl->memberCount : kActlMemberSlots;
  for (int32_t& o : actl->order) o = 0;
  for (int32_t k = 0; k < count; ++k) actl->order[k] = k;
  // With exactly two members the order flips on every run, so neither is always first to strike:
  // toggle 0 gives 1, 0 and the next run gives 0, 1. With other counts the order is that of
  // registration.
  if (actl->memberCount == 2) {
    if (actl->orderToggle == 0) {
      actl->order[0] = 1;
      actl->order[1] = 0;
    }
    actl->orderToggle ^= 1;
  }
  for (int32_t k = 0; k < count; ++k) {
    TaskCATA* a = actl->members[actl->order[k]];
    if (!Attacking(a)) continue;
    for (int32_t k2 = 0; k2 < count; ++k2) {
      const int32_t j = actl->order[k2];
      TaskCATA* b = actl->members[j];
      if (j == actl->order[k] || b == nullptr || b->activity == 0 || b->hurtShapes == nullptr) continue;
      const uint64_t id = SerialOf(b->owner);
      if (HitListHas(a, id)) continue;
      ShapeContact contact;
      TestShapeSetContact(&contact, a->attackShapes, b->hurtShapes);
      if (ContactInputByte(contact.inputWord, kContactTouchedByte) != 1) continue;
      // The identity is recorded before the contact operations run, so they already see this
      // target in the hit list.
      HitListInsert(a, id);
      a->ContactBegin(0, b, &contact.inputWord, a->attackShapes);
      a->NotifyContactListeners(b);
    }
    const int32_t props = actl->propCount < kActlPropSlots ? actl->propCount : kActlPropSlots;
    for (int32_t t = 0; t < props; ++t) {
      HittableProp* p = actl->props[t];
      if (p == nullptr) continue;
      const uint64_t id = SerialOf(p->owner);
      // Objects carrying the attacker's own serial are skipped. A touched object is only noted in
      // the hit list; no contact operation is called for it.
      if (HitListHas(a, id) || id == SerialOf(a->owner)) continue;
      ShapeContact contact;
      TestShapeSetContact(&contact, a->attackShapes, &p->shapes);
      if (ContactInputByte(contact.inputWord, kContactTouchedByte) == 1) HitListInsert(a, id);
    }
  }
}
