/*
 * Finds the task afresh on each call and passes the request on to its state machine, mode panel,
 * target set or input listeners. A state request first sends the mode panel to mode 0, then
 * changes the state machine. A mode change is either made at once or left pending on the task,
 * depending on whether the panel reports itself available.
 */
#include "screens/manager/hmcl_facade.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "ui/text/font_set.h"

namespace md = manager_data;

TaskHMCl* GetHmclTask() {
  HmclRootBase* root = gHmclRoot;
  if (root == nullptr) return nullptr;
  // The tag is the only type check: the payload is cast unchecked, so a list member with this tag
  // must carry a TaskHMCl.
  TaskBase* member = FindTaskByTag(&root->taskList, md::kHmclTag);
  if (member == nullptr || member->payload == nullptr) return nullptr;
  return static_cast<TaskHMCl*>(member->payload);
}

HmclStateMachine* GetHmclStateMachine() {
  TaskHMCl* task = GetHmclTask();
  return task != nullptr ? &task->stateMachine : nullptr;
}

HmclModePanel* GetHmclModePanel() {
  TaskHMCl* task = GetHmclTask();
  return task != nullptr ? task->ModePanel() : nullptr;
}

int32_t GetHmclStateId() {
  TaskHMCl* task = GetHmclTask();
  return task != nullptr ? task->stateMachine.CurrentStateId() : 0;
}

int32_t GetHmclHoldWord() {
  TaskHMCl* task = GetHmclTask();
  return task != nullptr ? task->holdWord : 0;
}

int32_t GetHmclModePanelWord() {
  HmclModePanel* panel = GetHmclModePanel();
  return panel != nullptr ? panel->panelWords[2] : 0;
}

int32_t GetHmclModeId() {
  HmclModePanel* panel = GetHmclModePanel();
  return panel != nullptr ? panel->CurrentStateId() : 0;
}

int32_t GetHmclModeWordA() {
  HmclModePanel* panel = GetHmclModePanel();
  return panel != nullptr ? panel->busyWordA : 0;
}

int32_t GetHmclModeWordB() {
  HmclModePanel* panel = GetHmclModePanel();
  return panel != nullptr ? panel->busyWordB : 0;
}

FontPackFile* GetHmclRootText() { return gHmclRoot != nullptr ? gHmclRoot->textResource : nullptr; }

TextDrawer* GetHmclTextBox(int32_t index) {
  const FontPackFile* set = GetHmclRootText();
  if (set == nullptr || set->loaded.load() == 0 || set->assets == nullptr) return nullptr;
  // With a count of 3, indexes 0 to 2 pass; negatives are turned away before the cast to unsigned.
  if (index < 0 || uint32_t(index) >= set->count) return nullptr;
  return set->assets[index].textDrawer;
}

void RequestHmclState(int32_t stateId) {
  TaskHMCl* task = GetHmclTask();
  if (task == nullptr) return;
  // Asking for the current state returns before the mode reset, so a repeated request leaves an
  // open mode panel as it is.
  if (task->stateMachine.CurrentStateId() == stateId) return;
  RequestHmclMode(0, 0);
  ArmHmclStateChange(&task->stateMachine, 1);
  ChangeTaskState(&task->stateMachine, stateId);
}

// The input part at the end runs even when the panel is already in the requested mode, so such a
// call can still resume input or close the panel.
void RequestHmclMode(int32_t modeId, int32_t keepParams) {
  TaskHMCl* task = GetHmclTask();
  if (task == nullptr || task->ModePanel() == nullptr) return;
  if (task->ModePanel()->CurrentStateId() != modeId) {
    TaskHMCl* again = GetHmclTask();
    HmclModePanel* panel = again != nullptr ? again->ModePanel() : nullptr;
    if (panel != nullptr && panel->Available() != 0) {
      // The task's frame run finishes the change once the panel has closed.
      again->pendingModeId = modeId;
      again->pendingModeStep = md::kModeChangeWaiting;
      panel->Activity(0);
    } else if (panel != nullptr) {
      // Dropping the waiting step first keeps an earlier pending change from being applied over
      // this one.
      again->pendingModeStep = md::kModeChangeIdle;
      ChangeTaskStateAndSettle(panel, modeId);
      again->pendingModeId = 0;
    }
  }
  if (keepParams != 0) {
    ResumeHmclParams();
  } else {
    HideHmclModePanel();
  }
}

void SetHmclTargetById(int32_t textId, int32_t immediate) {
  if (TaskHMCl* task = GetHmclTask()) SetTargetTextById(&task->targetSet, textId, immediate);
}

void SetHmclTarget(const char* text, int32_t immediate) {
  if (TaskHMCl* task = GetHmclTask()) SetTargetText(&task->targetSet, text, immediate);
}

void HmclTargetStep(int32_t immediate) {
  if (TaskHMCl* task = GetHmclTask()) HideTargetText(&task->targetSet, immediate);
}

void ResetHmclTargets() {
  if (TaskHMCl* task = GetHmclTask()) ResetTargetSet(&task->targetSet);
}

void SetHmclDrawEnabled(uint32_t flag) {
  TaskHMCl* task = GetHmclTask();
  if (task == nullptr) return;
  // The cast picks the flag of the job registration, so only job runs are addressed here and not
  // frame handling.
  static_cast<JobHandler&>(task->stateMachine).enabled = flag;
  if (task->modePanel != nullptr) static_cast<JobHandler&>(*task->modePanel).enabled = flag;
}

void SetHmclInputUser(int32_t user) {
  TaskHMCl* task = GetHmclTask();
  if (task == nullptr) return;
  // The task and its secondPart listen separately, so both must be given the same user.
  SetListenerController(task, user);
  SetListenerController(&task->secondPart, user);
}

void ResumeHmclParams() {
  TaskHMCl* task = GetHmclTask();
  // A paramGate of 2 keeps input off even when RequestHmclMode is called with keepParams set.
  if (task != nullptr && task->paramGate != 2) task->InputOn();
}

void HideHmclModePanel() {
  TaskHMCl* task = GetHmclTask();
  // Without a panel the task's input is left unchanged too.
  if (task == nullptr || task->modePanel == nullptr) return;
  task->modePanel->Activity(0);
  task->InputOff();
}

void AttachHmclTask(int32_t heap, int32_t frameGroup, int32_t jobGroup, int32_t withModePanel) {
  HmclRootBase* root = gHmclRoot;
  // One task at a time: a second attach is ignored, whatever its arguments.
  if (root == nullptr || GetHmclTask() != nullptr) return;
  // Selected before the allocation, so that the task is made with the given heap current.
  ScopedThreadHeap onHeap{uint32_t(heap)};
  TaskHMCl* task = NewHeapObject<TaskHMCl>(frameGroup, jobGroup, -1, withModePanel);
  // The list's add operation takes nothing for a failed allocation.
  if (task != nullptr) TaskAppend(&root->taskList, task);
}

void DestroyHmclTask() {
  if (TaskHMCl* task = GetHmclTask()) DeleteTaskHMCl(task, 1);
}

void DestroyHmclRoot() {
  // Every root is the most-derived class (CreateHmclRoot builds no other).
  if (HmclRootBase* root = gHmclRoot) DestroyHmclRoot(static_cast<HmclRoot*>(root), 1);
  gHmclRoot = nullptr;
}
