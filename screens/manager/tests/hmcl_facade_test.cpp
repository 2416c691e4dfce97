#include <gtest/gtest.h>

#include "engine/core/heap_indices.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

namespace md = manager_data;
namespace hd = hmcl_data;

class HmclFacadeTest : public manager_test::ManagerFixture {
 protected:
  // A root with its task (and its mode panel) attached, nothing else.
  TaskHMCl* AttachTask(int32_t withModePanel = 1) {
    HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
    CreateHmclRoot(1, &params);
    AttachHmclTask(params.heapIndex, md::kTaskFrameGroup, md::kTaskJobGroup, withModePanel);
    return GetHmclTask();
  }
};

// Every facade operation without a root, and with a root but no task.
void CallEveryOperation() {
  EXPECT_EQ(GetHmclTask(), nullptr);
  EXPECT_EQ(GetHmclStateMachine(), nullptr);
  EXPECT_EQ(GetHmclModePanel(), nullptr);
  EXPECT_EQ(GetHmclStateId(), 0);
  EXPECT_EQ(GetHmclHoldWord(), 0);
  EXPECT_EQ(GetHmclHoldWord(), 0);
  EXPECT_EQ(GetHmclModePanelWord(), 0);
  EXPECT_EQ(GetHmclModeId(), 0);
  EXPECT_EQ(GetHmclModeWordA(), 0);
  EXPECT_EQ(GetHmclModeWordB(), 0);
  RequestHmclState(7);
  RequestHmclMode(3, 1);
  SetHmclTargetById(20044, 1);
  SetHmclTarget("x", 0);
  HmclTargetStep(1);
  ResetHmclTargets();
  SetHmclDrawEnabled(0);
  SetHmclInputUser(2);
  ResumeHmclParams();
  HideHmclModePanel();
  DestroyHmclTask();
}

TEST_F(HmclFacadeTest, EveryOperationIsHarmlessWithoutRootOrTask) {
  CallEveryOperation();
  EXPECT_EQ(GetHmclRootText(), nullptr);
  DestroyHmclRoot();  // no root: the global is still cleared
  EXPECT_EQ(gHmclRoot, nullptr);
  HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
  CreateHmclRoot(1, &params);
  CallEveryOperation();
  AttachHmclTask(-1, md::kTaskFrameGroup, md::kTaskJobGroup, 1);  // no root: nothing
}

TEST_F(HmclFacadeTest, AttachMakesOneTaskFoundByItsTag) {
  TaskHMCl* task = AttachTask();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->tag, md::kHmclTag);
  EXPECT_EQ(task->payload, task);
  EXPECT_EQ(task->pendingModeId, 0);
  EXPECT_EQ(task->selfDeleteCountdown, -1);
  EXPECT_EQ(task->pendingModeStep, 0);
  EXPECT_EQ(task->paramSelector, -1);
  EXPECT_EQ(task->modeWord, 3);
  EXPECT_EQ(task->secondPart.flagWord, 1);
  AttachHmclTask(ManagerHeapIndex(), md::kTaskFrameGroup, md::kTaskJobGroup, 1);
  EXPECT_EQ(GetHmclTask(), task);
  EXPECT_EQ(task->next, nullptr);  // one task in the root's list
  DestroyHmclTask();
  EXPECT_EQ(GetHmclTask(), nullptr);
}

TEST_F(HmclFacadeTest, TaskWithoutModePanelStillServesTheFacade) {
  TaskHMCl* task = AttachTask(0);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->modePanel, nullptr);
  RequestHmclMode(4, 1);  // no panel: not even the parameter step
  EXPECT_EQ(task->pendingModeStep, 0);
  RequestHmclState(9);
  EXPECT_EQ(GetHmclStateId(), 9);
  SetHmclDrawEnabled(0);
  EXPECT_EQ(static_cast<JobHandler&>(task->stateMachine).enabled.load(), 0u);
  task->FrameRun();
}

TEST_F(HmclFacadeTest, StateRequestForTheCurrentIdChangesNothing) {
  TaskHMCl* task = AttachTask();
  RequestHmclState(6);
  task->stateMachine.FrameRun();  // settles
  const uint32_t notices = task->stateMachine.notices;
  task->modePanel->currentState = 2;
  task->modePanel->settledState = 2;
  task->stateMachine.requestArgument = 5;
  RequestHmclState(6);
  EXPECT_EQ(task->stateMachine.notices, notices);
  EXPECT_EQ(task->modePanel->CurrentStateId(), 2);   // the mode was not cleared
  EXPECT_EQ(task->stateMachine.requestArgument, 5);  // the machine was not armed
  RequestHmclState(7);
  EXPECT_EQ(GetHmclStateId(), 7);
  EXPECT_EQ(task->stateMachine.requestArgument, 1);
}

TEST_F(HmclFacadeTest, ModeChangeWaitsForTheClosingPanel) {
  TaskHMCl* task = AttachTask();
  HmclModePanel* panel = task->modePanel;
  panel->shown = 1;
  panel->availableWord = 1;
  RequestHmclMode(5, 1);
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeWaiting);
  EXPECT_EQ(task->pendingModeId, 5);
  EXPECT_EQ(panel->CurrentStateId(), 0);  // not yet: the panel closes first
  EXPECT_EQ(panel->phase, 2);
  task->FrameRun();
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeWaiting);
  EXPECT_EQ(task->pendingModeId, 5);
  panel->FrameRun();  // the closing ends
  task->FrameRun();
  EXPECT_EQ(panel->CurrentStateId(), 5);
  EXPECT_EQ(panel->settledState, 5);
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeIdle);
  EXPECT_EQ(task->pendingModeId, 0);
}

// A state request hides the mode panel (operation 11 with 0) every time, so
// the panel that settled on no mode starts its closing fade, also when it
// was never shown; a mode change from no mode waits for that closing once
// and then applies, however often the task's frame run asks the panel to
// stay hidden meanwhile.
TEST_F(HmclFacadeTest, AStateRequestClosesThePanelAndAModeFromNoneStillApplies) {
  TaskHMCl* task = AttachTask();
  HmclModePanel* panel = task->modePanel;
  panel->availableWord = 1;
  ASSERT_EQ(panel->shown, 0);
  RequestHmclState(6);
  EXPECT_EQ(panel->panelTransition, 2);
  EXPECT_EQ(panel->phase, 2);
  EXPECT_FLOAT_EQ(panel->fadeParam.target, hd::kFadeLow);
  panel->phase = 0;
  panel->panelTransition = 0;
  RequestHmclState(7);  // and again for the next request
  EXPECT_EQ(panel->panelTransition, 2);

  RequestHmclMode(5, 1);
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeWaiting);
  for (int frame = 0; frame < 3 && task->pendingModeStep == md::kModeChangeWaiting; ++frame) {
    task->FrameRun();
    panel->FrameRun();
  }
  task->FrameRun();
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeIdle);
  EXPECT_EQ(panel->CurrentStateId(), 5);
}

TEST_F(HmclFacadeTest, ModeChangeOfAnUnavailablePanelIsImmediate) {
  TaskHMCl* task = AttachTask();
  task->modePanel->availableWord = 0;
  task->InputOff();
  RequestHmclMode(3, 1);
  EXPECT_EQ(task->modePanel->CurrentStateId(), 3);
  EXPECT_EQ(task->pendingModeStep, md::kModeChangeIdle);
  EXPECT_EQ(task->listenState, 1);  // kept parameters: input on
  RequestHmclMode(3, 0);            // the current id: only the parameter step
  EXPECT_EQ(task->listenState, 0);
  task->paramGate = 2;
  RequestHmclMode(3, 1);
  EXPECT_EQ(task->listenState, 0);  // the gate holds the parameters
}

TEST_F(HmclFacadeTest, SelfDeletingTaskIsGoneAfterItsCountdown) {
  TaskHMCl* task = AttachTask();
  task->pendingModeStep = md::kModeChangeCountdown;
  task->selfDeleteCountdown = 2;
  task->FrameRun();
  ASSERT_EQ(GetHmclTask(), task);
  task->FrameRun();  // deletes itself; nothing of it is touched afterwards
  EXPECT_EQ(GetHmclTask(), nullptr);
}

TEST_F(HmclFacadeTest, PadHoldFollowsTheModeWordsAndTheHub) {
  TaskHMCl* task = AttachTask();
  struct Case {
    int32_t wordA, wordB;
    bool hub;
    int32_t remaining;
    int32_t before, after;
  } cases[] = {
      {1, 0, false, 0, 0, 2}, {0, 1, false, 0, 0, 2}, {0, 1, true, 5, 0, 2},
      {0, 1, true, 0, 2, 0},  {0, 0, true, 0, 3, 3},
  };
  for (const Case& c : cases) {
    task->modePanel->busyWordA = c.wordA;
    task->modePanel->busyWordB = c.wordB;
    if (c.hub) {
      CreateRequestHub(md::kRequestHubJobGroup);
      gRequestHub->remainingTime = c.remaining;
    } else {
      DestroyRequestHub();
    }
    PadInputHold = c.before;
    task->FrameRun();
    EXPECT_EQ(PadInputHold.load(), c.after);
  }
}

TEST_F(HmclFacadeTest, TargetsAndSettingsReachTheTask) {
  TaskHMCl* task = AttachTask();
  texts_.texts[20044] = "Help";
  SetHmclTargetById(20044, 1);
  EXPECT_EQ(task->targetSet.targetTextId, 20044);
  EXPECT_STREQ(task->targetSet.currentText, "Help");
  EXPECT_EQ(task->targetSet.entries[1].state, HmclTargetEntry::kShown);  // shown at once
  HmclTargetStep(0);
  EXPECT_EQ(task->targetSet.entries[1].state, HmclTargetEntry::kFadingOut);
  ResetHmclTargets();
  EXPECT_EQ(task->targetSet.resets, 1u);
  EXPECT_EQ(task->targetSet.entries[0].state, HmclTargetEntry::kFadingOut);
  SetHmclInputUser(2);
  EXPECT_EQ(task->controllerMask, 4u);
  EXPECT_EQ(task->secondPart.controllerMask, 4u);
  SetHmclDrawEnabled(0);
  EXPECT_EQ(static_cast<JobHandler&>(*task->modePanel).enabled.load(), 0u);
  task->modePanel->panelWords[2] = 31;
  EXPECT_EQ(GetHmclModePanelWord(), 31);
  task->holdWord = 4;
  EXPECT_EQ(GetHmclHoldWord(), 4);
}

TEST_F(HmclFacadeTest, ForwardVisitReachesTheMachineThenThePanel) {
  TaskHMCl* task = AttachTask();
  task->Visit();
  EXPECT_EQ(task->stateMachine.visits, 1u);
  EXPECT_EQ(task->modePanel->visits, 1u);
}

}  // namespace
