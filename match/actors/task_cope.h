// The 'COPE' task: an actor's per-frame coordinator. It owns the actor's pad
// task (its byte-code interpreter context, 'gPAD') and two task lists of its
// own; each frame, while the actor is in play (`copeMode` 1 or `copeGate`
// set), it steps the pad task, visits `preList`, runs the synchronisation
// step, visits `mainList` and, unless `copeDetail` is set, offers the actor to
// the closing handlers. The synchronisation step keeps the per-frame words of
// the actor: it clears them, counts two timers down, refreshes the two
// position checks, re-applies the interpreter value, copies the
// interpreter's result words, gives a fighter its default opponent and
// raises the control record's request word.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class TaskCPRO;
class TaskgPAD;

class TaskCOPE : public TaskBase {
 public:
  // ConstructTaskCOPE, in this order: tag 'COPE'; the two list heads; the
  // payload and the actor; the actor's `frameBlock` cleared with
  // `frameIndex` -1; a new pad task added to the actor's `taskRoot` (without
  // an order number) with its frame handler off; `linkWord` 0; `cproTask` =
  // the 'CPRO' component of the actor's second list, or none; inactive.
  // When the pad task cannot be made the task keeps none and its update
  // skips the pad step.
  explicit TaskCOPE(Actor* actor);
  // DestroyTaskCOPE's body: `preList`'s tasks, then `mainList`'s, then the
  // member.
  ~TaskCOPE() override;

  // UpdateTaskCOPE: the per-frame work (the visit of the actor's second
  // task list).
  void Visit() override;
  // StartCope: clears `frameBlock` except `styleBits`, `frameIndex` -1, the
  // interpreter enabled when `GameModeWord` is 1 or 6 (else disabled), the
  // task active.
  virtual void StartCope();
  // StopCope: the interpreter disabled, then every task of `preList` and of
  // `mainList` deleted.
  virtual void StopCope();
  // The detach of the actor's tasks at the end of a match (the release
  // operation) stops the task: the tasks its lists hold were made for that
  // match, on its heap. Until the actor is set up for a match again its
  // lists take no new task: the actor's motion runs on until the actor is
  // deleted, and a task made then would outlive the heap it was made on.
  void Release() override;
  // The reset operation, which the actor's set-up for a match runs on the
  // members of its lists: the lists take tasks again.
  void Reset() override;

  Actor* actor;
  TaskgPAD* interpreter;         // the actor's pad task ('gPAD'), or none
  TaskBase mainList;             // visited after the synchronisation step ('YNav' tasks attach here)
  TaskBase preList;              // visited before it
  void* linkWord = nullptr;      // the actor's first task link, taken on the first update
  TaskCPRO* cproTask = nullptr;  // the actor's 'CPRO' component at construction, or none
  uint32_t copeValue = 0;        // written for every actor by the arena's walkers
  uint32_t released = 0;         // 1 from the release to the actor's next set-up or start
};

TaskCOPE* ConstructTaskCOPE(void* storage, Actor* actor);
// Deleting destructor: bit 0 of flags frees the task.
TaskCOPE* DestroyTaskCOPE(TaskCOPE* cope, uint32_t flags);
void UpdateTaskCOPE(TaskCOPE* cope);
// The synchronisation step (`CopeControlStep`); called by the update only.
void CopeSyncStep(TaskCOPE* cope);
// The default opponent: an actor without one (`opponentSlot` -1) takes
// actor table entry 0 when it holds another actor, then entry 1 when it
// holds another actor (so entry 1 wins when both do); then, in every case,
// the actor's FrameUpdate(0). The first argument is not read; answers 1.
int32_t SetDefaultOpponent(void* caller, Actor* actor);
// The actor's 'COPE' task (on its second list), or null; null for null.
TaskCOPE* GetTaskCOPE(Actor* actor);
// `mainList` of the actor's 'COPE' task, or null (also while the task is
// released).
TaskBase* GetCopeTaskRoot(Actor* actor);
// ManageYNavTask(actor) / ActorByteCheckA(actor), unchanged. Callers of the
// navigation forwarder pass a second word (0 or 1), which the manager does
// not read.
void ForwardToManageYNavTask(Actor* actor, int32_t argument = 0);
int32_t ForwardToActorByteCheckA(Actor* actor);
