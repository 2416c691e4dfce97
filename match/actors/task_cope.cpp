#include "match/actors/task_cope.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/task_sync.h"
#include "match/flow_statics.h"
#include "match/motion/float_kernels.h"
#include "match/pad/task_gpad.h"
#include "match/steps/cope_handlers.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"

TaskCOPE::TaskCOPE(Actor* actor)
    : TaskBase(kTagCOPE), actor(actor), interpreter(nullptr), mainList(0), preList(0) {
  payload = this;
  if (actor != nullptr) {
    actor->frameBlock = FrameBlock{};
    actor->frameBlock.frameIndex = -1;
    interpreter = CreateTaskgPAD(actor);
    if (interpreter != nullptr) {
      TaskAppend(&actor->taskRoot, interpreter);
      PadEnabled(interpreter) = 0;
    }
    TaskBase* cpro = FindTaskByTag(actor->auxTaskList, kTagCPRO);
    cproTask = cpro != nullptr ? static_cast<TaskCPRO*>(cpro->payload) : nullptr;
  }
  linkWord = nullptr;
  active = 0;
}

// The members go in reverse order: `preList`'s tasks first, then
// `mainList`'s, then the task's own member.
TaskCOPE::~TaskCOPE() = default;

void TaskCOPE::Visit() { UpdateTaskCOPE(this); }

void TaskCOPE::StartCope() {
  if (actor != nullptr) {
    const uint8_t styleBits = actor->frameBlock.styleBits;
    actor->frameBlock = FrameBlock{};
    actor->frameBlock.styleBits = styleBits;
    actor->frameBlock.frameIndex = -1;
  }
  if (interpreter != nullptr) PadEnabled(interpreter) = (GameModeWord == 1 || GameModeWord == 6) ? 1 : 0;
  active = 1;
  released = 0;
}

void TaskCOPE::StopCope() {
  if (interpreter != nullptr) PadEnabled(interpreter) = 0;
  DeleteTaskList(&preList);
  DeleteTaskList(&mainList);
}

void TaskCOPE::Release() {
  StopCope();
  released = 1;
}

void TaskCOPE::Reset() { released = 0; }

TaskCOPE* ConstructTaskCOPE(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskCOPE(actor) : nullptr;
}

TaskCOPE* DestroyTaskCOPE(TaskCOPE* cope, uint32_t flags) { return DeleteHeapObject(cope, flags); }

void UpdateTaskCOPE(TaskCOPE* cope) {
  Actor* a = cope->actor;
  if (a == nullptr) return;
  if (cope->linkWord == nullptr) cope->linkWord = a->taskLinks[kTaskLinkCHP];
  if (a->copeMode != 1 && a->copeGate == 0) return;
  // A pad task running on its own frame handler (StartCope in the online
  // mode) has had its step this frame, and the online match may have
  // handed it the exchanged word since: it is not sampled again here.
  if (cope->interpreter != nullptr && PadEnabled(cope->interpreter) == 0) GpadUpdate(cope->interpreter);
  // The pad's latch keeps the last input for a while, whoever sampled it.
  if (cope->interpreter != nullptr) UpdatePadLatch(cope->interpreter);
  VisitActiveTasks(&cope->preList);
  CopeSyncStep(cope);
  VisitActiveTasks(&cope->mainList);
  if (a->frameBlock.copeDetail == 0) RunCopeHandlers(cope);
}

void CopeSyncStep(TaskCOPE* cope) {
  Actor* a = cope->actor;
  if (a == nullptr) return;
  if (a->actionId == -1) ManageYNavTask(a);

  // The seven per-frame words: the two result words of the frame, the
  // contact reply and four further words of the block.
  FrameBlock& fb = a->frameBlock;
  fb.wordC = 0;
  fb.wordD = 0;
  fb.contactReply = 0;
  for (uint32_t i = 0; i < 4; ++i) fb.reservedA[i] = 0;

  if (fb.holdTimer > 0) --fb.holdTimer;
  if (fb.secondTimer > 0) --fb.secondTimer;
  if (fb.holdTimer == 0) fb.heldValue = 0;

  if (a->controlRecord[kControlEnabled] == 0) return;

  TaskSYNC* sync = static_cast<TaskSYNC*>(a->taskLinks[kTaskLinkSYNC]);
  if (sync == nullptr) {
    TaskBase* found = FindTaskByTag(&a->taskRoot, kTagSYNC);
    sync = found != nullptr ? static_cast<TaskSYNC*>(found->payload) : nullptr;
  }

  if (GameModeWord != 4) {
    const Vector4* ground = a->positionSource != nullptr ? a->positionSource : &a->position;
    a->floatCheckA = uint8_t(FloatKernelE(*ground));
    if (a->controlRecord[kGateB] == 0 && a->controlRecord[kGateA] == 0 && HasSyncLink(sync) == 0)
      a->floatCheckB = uint8_t(FloatKernelF(*ground));
  }

  TaskgPAD* interp = cope->interpreter;
  if (interp != nullptr) {
    // A NaN reference float is "not equal" to zero.
    if (!(PlayModeAux == 0 && a->referenceFloat == kFloatZero)) {
      // The game root's part (its second word: a networked match) exists
      // only with the root.
      const GameRoot* root = GetGameRoot();
      const bool online = root != nullptr && root->lastPart.onlineSessionWord != 0;
      const uint32_t value = online ? interp->padWord & 0x8000 : 0;
      SetPadWord(interp, value);
    }
    if (fb.interpreterMode == 2) SetPadWord(interp, interp->padWord & 0xF);
    a->previousLinkedB = a->linkedValueB;
    a->previousLinkedA = a->linkedValueA;
    a->linkedValueB = interp->resultB;
    a->linkedValueA = interp->resultA;
  }

  SetDefaultOpponent(cope, a);
  if (a->syncRequest != 0) a->controlRecord[kRequestWord] = 1;
}

int32_t SetDefaultOpponent(void*, Actor* actor) {
  if (actor->opponentSlot == -1) {
    Actor* first = GetActorTableEntry(kFirstFighter);
    if (first != nullptr && first != actor) actor->opponentSlot = kFirstFighter;
    Actor* second = GetActorTableEntry(kSecondFighter);
    if (second != nullptr && second != actor) actor->opponentSlot = kSecondFighter;
  }
  actor->FrameUpdate(0);
  return 1;
}

TaskCOPE* GetTaskCOPE(Actor* actor) {
  if (actor == nullptr) return nullptr;
  TaskBase* found = FindTaskByTag(actor->auxTaskList, kTagCOPE);
  return found != nullptr ? static_cast<TaskCOPE*>(found->payload) : nullptr;
}

TaskBase* GetCopeTaskRoot(Actor* actor) {
  TaskCOPE* cope = GetTaskCOPE(actor);
  return cope != nullptr && cope->released == 0 ? &cope->mainList : nullptr;
}

void ForwardToManageYNavTask(Actor* actor, int32_t) { ManageYNavTask(actor); }
int32_t ForwardToActorByteCheckA(Actor* actor) { return ActorByteCheckA(actor); }
