/*
 * Records a contact on the attacker's task, decides whether it can be resolved now, and tells the
 * registered listeners. The class overrides pass straight on to free functions that take the task.
 * ContactBegin clears the last decision, stores the input word and partner, and then hands over to
 * ResolveContact, which reads both from the task. Listeners are told by a separate call that does
 * not look at the decision.
 */
#include "match/contacts/actor_shape_set.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/condition/part_masks.h"
#include "match/fighter/action_predicates.h"
#include "match/task_tags.h"
#include "match/tasks/task_chpa.h"

namespace {

Actor* CharacterOfTree(TaskBase* member) {
  TaskBase* found = FindTaskByTag(TaskListHead(member), kTagCHAR);
  return found != nullptr ? ActorOf(found) : nullptr;
}

}  // namespace

// inputPtr aims into the object itself, so a memberwise copy would still point at the source's
// inputStore.
ActorShapeSet::ActorShapeSet(Actor* actor) : ActorShapeSetBase(actor), inputPtr(&inputStore) {}

ActorShapeSet::~ActorShapeSet() = default;

int32_t ActorShapeSet::ContactBegin(int32_t ignored, TaskBase* member, const uint32_t* input,
                                    const ShapeSet* shapes) {
  // The leading :: is needed: the plain name would find this member, which takes no task.
  return ::ContactBegin(this, ignored, member, input, shapes);
}

int32_t ActorShapeSet::NotifyContactListeners(TaskBase* member) {
  return ::NotifyContactListeners(this, member);
}

ActorShapeSet* ConstructActorShapeSet(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) ActorShapeSet(actor) : nullptr;
}

ActorShapeSet* DestroyActorShapeSet(ActorShapeSet* set, uint32_t flags) {
  return DeleteHeapObject(set, flags);
}

ActorShapeSet* GetActorShapeSet(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagCATA);
  // A null payload also ends as null, since both casts pass null through.
  return found != nullptr ? dynamic_cast<ActorShapeSet*>(static_cast<TaskCATA*>(found->payload)) : nullptr;
}

int32_t ActorShapeSetTest(const ActorShapeSet* set, const PairBlock* kindRecord, const uint32_t* codes) {
  const Actor* a = set->actor;
  const Actor* b = set->contactPartner;
  if (a == nullptr) return 0;
  // This answer comes before the null checks below, so an armed finish gives 1 even without a kind
  // record or codes.
  if (a->frameBlock.finishArmed != 0 && (b == nullptr || IsActionId27xx(b) == 0)) return 1;
  if (IsActionInRanges(a) == 0) return 0;
  if (kindRecord == nullptr || codes == nullptr) return 0;
  const uint32_t kind = kindRecord->pairStance;
  if (kind != 1 && kind != 3) return 0;
  if ((PartMaskOfCodeA(ContactInputByte(*codes, kAttackKindByte)) & 0x600) == 0) return 0;
  return (PartMaskOfCodeA(ContactInputByte(*codes, kContactKindByte)) & 0x180) != 0 ? 1 : 0;
}

void ResetContactState(ActorShapeSet* task) {
  for (uint64_t& entry : task->hitList) entry = 0;
  task->contactPartner = nullptr;
  task->inputStore = 0;
  task->decision = 0;
  task->requestArgA = 0;
  task->requestArgB = 0;
  for (ContactListener& listener : task->listeners) listener = nullptr;
  task->listenerCount = 0;
}

// A null listener is accepted and uses up a slot, and one added twice is called twice.
int32_t AddContactListener(ActorShapeSet* task, ContactListener listener) {
  if (task->listenerCount >= int32_t(kContactListenerCount)) return 0;
  task->listeners[task->listenerCount] = listener;
  ++task->listenerCount;
  return 1;
}

int32_t NotifyContactListeners(ActorShapeSet* task, TaskBase* member) {
  if (member == nullptr) return 0;
  Actor* touched = CharacterOfTree(member);
  if (touched == nullptr) return 0;
  // One notice on the stack serves the whole walk, so listeners must not keep the pointer, and a
  // change one makes is seen by the next.
  ContactNotice notice{task->actor, touched};
  // The count is read again after each call: a listener added during the
  // walk is told in the same walk.
  for (int32_t i = 0; i < task->listenerCount && i < int32_t(kContactListenerCount); ++i) {
    if (task->listeners[i] != nullptr) task->listeners[i](&notice);
  }
  return 1;
}

int32_t ContactBegin(ActorShapeSet* task, int32_t, TaskBase* member, const uint32_t* input, const ShapeSet*) {
  // Cleared before any early return, so a contact that is not resolved cannot show the previous
  // one's decision.
  task->decision = 0;
  task->requestArgA = 0;
  task->requestArgB = 0;
  *task->inputPtr = input != nullptr ? *input : 0;
  if (GetGameStatics()->U32(GameStaticsLayout::kSuspendContacts) != 0) return 1;

  TaskBase* head = TaskListHead(member);
  Actor* other = CharacterOfTree(member);
  if (other != nullptr) {
    Actor* owner = task->actor;
    if (owner == nullptr || owner->controlRecord[kControlEnabled] == 0) return 0;
    // Set before the request tests, so the partner is recorded even when the contact is then left
    // unresolved.
    task->contactPartner = other;
    // A request word set on either fighter holds the contact back unless the touched fighter's
    // override is set; the owner's syncRequest holds it back regardless.
    if (other->controlRecord[kRequestWord] != 0 && other->controlRecord[kRequestOverride] == 0) return 1;
    if (owner->syncRequest != 0) return 1;
    if (owner->controlRecord[kRequestWord] != 0 && other->controlRecord[kRequestOverride] == 0) return 1;
    const int32_t resolved = ResolveContact(task, other == owner ? 1 : 0);
    if (TaskCHPA* chpa = GetTaskCHPA(&owner->taskRoot))
      NotifyChpa(chpa, owner->pairBlock.chpaArgA, owner->pairBlock.chpaArgB);
    return resolved != 0 ? 1 : 0;
  }
  // Without a 'CHAR' task in the tree, only a 'WPON' task that has a payload gives 0.
  TaskBase* weapon = FindTaskByTag(head, kTagWPON);
  if (weapon != nullptr) return weapon->payload == nullptr ? 1 : 0;
  return 1;
}

int32_t ContactNoDecision(ActorShapeSet*, ContactQuery*) { return -1; }
