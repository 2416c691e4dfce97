/*
 * Two functions put motion fields into starting values. InitActorMotionState supplies missing list
 * anchors and leaves the action alone, while ResetActorMotionState also clears the action and pose
 * and then resets the tasks themselves. The reset starts from a list head, finds the character
 * that belongs to it, and touches Actor fields only when the character really is one. After
 * initialisation the motion list has no anchor until CreateMotionListTask makes one, which the
 * reset does before it reaches the tasks.
 */
#include "match/fighter/actor_motion_state.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/motion_data.h"
#include "match/task_tags.h"

namespace {

TaskBase* NewAnchor() { return NewHeapObject<TaskBase>(0u); }

// Every member from `first` along the next links.
void ResetMembers(TaskBase* first) {
  for (TaskBase* m = first; m != nullptr;) {
    // The next link is read before Reset runs, so a member may unlink itself there. It must not
    // remove the member after it, which is already held here.
    TaskBase* next = m->next;
    m->Reset();
    m = next;
  }
}

}  // namespace

void InitActorMotionState(Actor* actor) {
  if (actor == nullptr) return;
  actor->active() = 0;
  actor->directed() = 0;
  actor->controlRecord[0] = 0;
  actor->holdWordA = 0;
  actor->lockWord = 0;
  actor->roleCode = 0;
  actor->slotStyle = 0;
  actor->activeByte = 1;
  actor->scaleA = kFloatOne;
  actor->scaleB = kFloatOne;
  actor->floatA = kFloatZero;
  actor->floatB = kFloatZero;
  actor->poseFloatC = kFloatZero;
  for (uint32_t* w : {&actor->wordA, &actor->wordB, &actor->wordC, &actor->wordD, &actor->wordE,
                      &actor->wordF, &actor->wordG})
    *w = 0;
  for (int32_t* s : {&actor->slotA, &actor->slotB, &actor->slotC, &actor->slotD, &actor->slotE}) *s = -1;
  // An anchor that exists is kept, so initialising again does not lose the tasks linked to it.
  if (actor->auxTaskList == nullptr) actor->auxTaskList = NewAnchor();
  if (actor->taskListE == nullptr) actor->taskListE = NewAnchor();
  // The old anchor of the motion list is not deleted here: it stays with
  // the code that made it.
  actor->motionTaskList = nullptr;
  actor->listWordA = 0;
  actor->listWordB = 0;
  actor->listWordC = 0;
  actor->flagByteA = 0;
  actor->flagByteB = 1;
  for (uint32_t& w : actor->tailBlock) w = 0;
  actor->drawOrderWord = 0;
}

void ResetActorMotionState(TaskBase* listHead) {
  Character* character = CharacterOf(listHead);
  if (character == nullptr) return;
  character->controlRecord.Clear();
  character->partner = nullptr;
  character->flagByteA = 0;
  character->flagByteB = 1;
  character->requestTime = kFloatZero;
  character->actionId = 0;
  character->actionSubState = 0;
  character->actionParam = 0;
  character->actionWordE = 0;
  character->previousActionId = 0;
  character->requestFlag = 0;
  character->actionWordA = 0;
  character->motionMode = 0;
  // (0, 0, 0, 1) serves both uses: as an orientation it is the identity quaternion, and as a
  // position it is the origin with w 1. The current and earlier positions all get the same value,
  // so no movement appears between them.
  const Vector4 rest{kFloatZero, kFloatZero, kFloatZero, kFloatOne};
  for (Vector4* v :
       {&character->orientation, &character->position, &character->positionNow, &character->positionPrev,
        &character->positionOlder, &character->lockShift, &character->vectorE})
    *v = rest;
  character->limitWord = kActorSizeWordReset;
  // The sixteen flag bytes but the fourth (`flagByteA`, set above), the
  // byte after them and the flag word.
  for (uint8_t* b :
       {&character->floatCheckB, &character->floatCheckA, &character->heightMode, &character->syncRequest,
        &character->flagByteC, &character->flagByteD, &character->flagByteE, &character->postureFlags,
        &character->flagByteF, &character->flagByteG, &character->flagByteH, &character->flagByteI,
        &character->flagByteJ, &character->flagByteK, &character->copeGate})
    *b = 0;
  character->flagWordD = 0;
  // The cast is null for a character that is not an Actor, which then skips these fields but still
  // has its lists reset below.
  if (auto* actor = dynamic_cast<Actor*>(character)) {
    std::memset(actor->scratchBlockB, 0, sizeof actor->scratchBlockB);
    // One byte has to outlive the reset, so it is saved before the block is cleared and put back
    // afterwards.
    const uint8_t keep = actor->scratchBlockC[kActorKeepByte];
    std::memset(actor->scratchBlockC, 0, sizeof actor->scratchBlockC);
    actor->scratchBlockC[kActorKeepByte] = keep;
    for (uint32_t& w : actor->tailBlock) w = 0;
    actor->linkSlotA = -1;
    actor->linkSlotB = -1;
    actor->poseFloatA = kFloatZero;
    actor->poseFloatC = kFloatZero;
    actor->poseFloatB = kRestPoseFloat;
    actor->restPoseVector = rest;
  }
  character->flagByteB = 1;
  // The motion list is renewed before any member is reset, so a member's Reset meets the fresh
  // list and not the tasks of the old one.
  CreateMotionListTask(character);
  // The walk starts after the root, because this function is the root's own reset operation and
  // including the root would lead back here.
  ResetMembers(character->taskRoot.next);
  for (TaskBase* anchor :
       {character->auxTaskList, character->taskListE, character->taskListC, character->taskListD})
    ResetMembers(anchor);
}

void CreateMotionListTask(Character* character) {
  if (character == nullptr) return;
  if (character->motionTaskList != nullptr) DeleteTask(character->motionTaskList, 1);
  // Assigned even when the allocation fails, so the field becomes null and does not keep the
  // deleted anchor.
  character->motionTaskList = NewAnchor();
}

void* GetTaskMYRT(Character* character) {
  if (character == nullptr) return nullptr;
  // Null can mean no character, no such task or a task without a payload; the caller cannot tell
  // them apart.
  TaskBase* found = FindTaskByTag(character->motionTaskList, kTagMYRT);
  return found != nullptr ? found->payload : nullptr;
}

void VisitIfActive(TaskBase* listHead) {
  if (listHead != nullptr && listHead->active != 0) VisitActiveTasks(listHead);
}

JobHandler* DeleteActorFromJobHandler(JobHandler* jobHandler, uint32_t flags) {
  // The cast moves from the handler base to the whole Actor and gives null when the object is not
  // one. The returned pointer is the argument unchanged, so after a delete it is only an address.
  DeleteActor(dynamic_cast<Actor*>(jobHandler), flags);
  return jobHandler;
}

TaskBase* DeleteActorFromListHead(TaskBase* listHead, uint32_t flags) {
  DeleteActor(dynamic_cast<Actor*>(CharacterOf(listHead)), flags);
  return listHead;
}
