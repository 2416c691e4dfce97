/*
 * Builds, resets and tears down the task that carries an actor's brain, and offers per-actor
 * operations that reach the brain by finding this task in the actor's second task list. The
 * destructor, the reset, the level setter and the restart wait for the pass under way before they
 * touch the brain, because the worker may be stepping it. Construction and reset switch the thread
 * to the task's heap and put the previous one back at the end.
 */
#include "match/cmif/task_cmif.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_decider.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_module.h"
#include "match/cmif/cmif_pad.h"
#include "match/data/rule_choices.h"
#include "match/steps/match_step_data.h"
#include "match/task_tags.h"

void CmifInlinePart::Run() { CmifInlineRun(static_cast<TaskCMIF*>(this)); }

TaskCMIF::TaskCMIF(Actor* owner, uint32_t /*ignored*/, uint32_t decisionFlag, uint32_t heap)
    : TaskBase(kTagCMIF) {
  // FindActorCmifTask casts this pointer back to the task and takes a null payload for no task.
  payload = this;
  inlineHandler().enabled = 0;
  actor = owner;
  actorWordCopy = owner != nullptr ? owner->setupCopyWord : 0;
  heapIndex = heap;
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(heap);
  // When the heap has no room the task still exists with a null brain, which is why the other
  // functions test for it.
  if (void* memory = AllocHeapBlock(sizeof(CmifBrain), kAllocObject)) {
    brain = ConstructCmifBrain(memory, owner, heap);
    CmifBrainBind(brain);
    CmifBrainMarkReady(brain);
  }
  decisionEnabled = decisionFlag != 0 ? 1 : 0;
  // The first task keeps the link; a second one for the same actor leaves it alone, and the
  // destructor clears it only if it is its own.
  if (owner != nullptr && owner->taskLinks[kTaskLinkCMIF] == nullptr) owner->taskLinks[kTaskLinkCMIF] = this;
  holdWord = holdWordCopy = 0;
  SetThreadHeap(previous);
}

TaskCMIF::~TaskCMIF() {
  // The worker may be stepping this task's brain: its pass ends first.
  CmifWaitForPass();
  if (brain != nullptr) {
    // The brain was built in a raw block, so its parts are taken down first and the block is freed
    // separately.
    DestroyCmifBrainParts(brain);
    HeapFree(brain, kAllocObject);
  }
  brain = nullptr;
  // The actor's task link would point at a task that is gone.
  if (actor != nullptr && actor->taskLinks[kTaskLinkCMIF] == this) actor->taskLinks[kTaskLinkCMIF] = nullptr;
}

void TaskCMIF::Reset() { ResetTaskCMIF(this); }

TaskCMIF* ConstructTaskCMIF(void* memory, Actor* actor, uint32_t ignored, uint32_t decisionFlag,
                            uint32_t heapIndex) {
  return memory != nullptr ? new (memory) TaskCMIF(actor, ignored, decisionFlag, heapIndex) : nullptr;
}

TaskCMIF* DeleteTaskCMIF(TaskCMIF* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskCMIF* FindActorCmifTask(Actor* actor) {
  if (actor == nullptr) return nullptr;
  TaskBase* task = FindTaskByTag(actor->auxTaskList, kTagCMIF);
  if (task == nullptr || task->payload == nullptr) return nullptr;
  return static_cast<TaskCMIF*>(task->payload);
}

void ResetTaskCMIF(TaskCMIF* task) {
  CmifWaitForPass();
  // Restored ahead of the brain test, so a task without a brain gets its hold word back too.
  task->holdWord = task->holdWordCopy;
  if (task->brain == nullptr) return;
  ResetCmifBrain(task->brain);
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(task->heapIndex);
  // The rebuild runs after the brain's reset and before the binding, with the task's heap current.
  if (task->brain->module != nullptr) task->brain->module->Rebuild();
  CmifBrainBind(task->brain);
  CmifBrainMarkReady(task->brain);
  SetThreadHeap(previous);
}

void UnbindTaskBrain(TaskCMIF* task) {
  if (task != nullptr && task->brain != nullptr) CmifBrainUnbind(task->brain);
}

void SetActorCmifLevel(Actor* actor, uint32_t level) {
  TaskCMIF* task = FindActorCmifTask(actor);
  if (task == nullptr || task->brain == nullptr) return;
  CmifWaitForPass();
  SetBrainProfileLevel(task->brain, level);
}

void RestartActorCmifDecisions(Actor* actor) {
  TaskCMIF* task = FindActorCmifTask(actor);
  if (task == nullptr || task->brain == nullptr) return;
  CmifWaitForPass();
  if (task->brain->decider != nullptr) ResetCmifScriptTableEntries(task->brain->decider);
  if (task->brain->profile != nullptr) ResetCmifProfileBlock(task->brain->profile->profileBlock);
}

uint32_t CmifLadderLevel(uint32_t characterCode) {
  // Only a ladder bout (the mode whose wins climb the ladder) has a place on
  // it: the automatic match and the other modes play the easiest level.
  const GameStatics* statics = GetGameStatics();
  if (gSlotDataTables == nullptr || statics == nullptr ||
      statics->S32(GameStaticsLayout::kNextSequenceCode) != kUnlockSequence)
    return 0;
  int32_t records = 0;
  const int32_t place = FindRuleRecordPlace(&gSlotDataTables->recordTableSet, CurrentRuleGroup(),
                                            uint32_t(CategoryOfId(characterCode)), &records);
  if (place < 0 || records < 2) return 0;
  // Scales the place linearly and rounds down: place 0 gives level 0 and the last place gives
  // kCmifLevels - 1. With 5 records, place 2 gives half of kCmifLevels - 1. The test above keeps
  // the divisor from being 0.
  return uint32_t(place) * (kCmifLevels - 1) / uint32_t(records - 1);
}

void SetActorCmifControl(Actor* actor, uint32_t value) {
  if (actor == nullptr) return;
  // The actor's word is written even when it has no task to follow it.
  actor->active() = value;
  if (TaskCMIF* task = FindActorCmifTask(actor)) task->inlineHandler().enabled = value;
}

CmifSituation* GetCmifSituationOfTask(TaskCMIF* task) { return task->brain->situation; }
