// The 'DWMG' task: one engagement between an actor (the initiator) and its
// opponent. Created on demand when the initiator enters the engagement, it
// lives in the initiator's second task list and deletes itself when the
// engagement is over. Meanwhile it marks both actors engaged, keeps four
// part values and a gauge for the initiator (filled by its input codes and
// spent on a part by the pad commands 8..11, or, for an actor under
// automatic control, by a scripted schedule against the bout's count),
// requests the stage motions as parts fill up, raises two facade slots
// toward targets that grow with the stage, and at the end restores what it
// changed. Frame group 10.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

class TaskDWMG : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskDWMG (see task_dwmg.cpp for the steps).
  TaskDWMG(Actor* actor, Actor* opponent);
  // DestroyTaskDWMG: the marks and the facade slots restored.
  ~TaskDWMG() override;
  void Run() override;  // DwmgUpdate
  // Slot 8: one frame of the current mode.
  virtual void ModeStep(Actor* actor);

  Actor* actor;
  Actor* opponent;
  uint32_t finished = 0;
  int32_t rating = 0;
  enum Phase : uint32_t {
    kDwmgHold = 0,
    kDwmgEnding = 1,
    kDwmgRelease = 2,
  };
  uint32_t phase = kDwmgHold;
  int32_t previousInput = -1;
  uint32_t inputReleased = 1;
  int32_t gauge = 0;
  float parts[4] = {};
  // The hold's mode (`mode`): the gauge, or a chosen part filling.
  enum Mode : uint32_t {
    kDwmgGaugeMode = 0,
    kDwmgPartFillMode = 1,
  };
  uint32_t mode = kDwmgGaugeMode;
  uint32_t selectedPart = 0;
  float blendTime = 0.0f;
  uint32_t partDone[4] = {};
  uint32_t stage = 0;
  uint32_t scriptedThresholds[4] = {};
  uint32_t scripted = 0;
  uint32_t transitionPoints[64] = {};
  int32_t levelSteps[4] = {};
  float decaySteps[4] = {};
  uint32_t cproMark = 0;
  uint32_t effectsEnabled = 1;
  uint32_t frameCounter = 0;
  // The scene percents of sound categories 3 (A) and 1 (B), held at the
  // award base while the engagement runs, and each one's step.
  uint32_t savedScenePercentA = 0;
  uint32_t scenePercentStepA = 0;
  uint32_t savedScenePercentB = 0;
  uint32_t scenePercentStepB = 0;
  uint32_t effectHandle = 0xFFFF;
};

// 0 when it started an engagement, 1 when the actor may not engage.
int32_t TryStartEngagement(Actor* actor);
// 1 when a task was made and linked (on the last heap), 0 for a null actor
// or opponent, or while the actor has one.
int32_t CreateTaskDWMG(Actor* actor, Actor* opponent);
// Ends every engagement under way that `actor` takes part in, as initiator
// or opponent (a fighter taken down while engaged).
void EndEngagementsWith(const Actor* actor);
// The payload of the actor's 'DWMG' task (its second list), or null.
TaskDWMG* GetTaskDWMG(Actor* actor);
TaskDWMG* DeleteTaskDWMG(TaskDWMG* task, uint32_t flags);
void DwmgUpdate(TaskDWMG* task);
void DwmgEndingPhase(TaskDWMG* task);
void DwmgReleasePhase(TaskDWMG* task);
void DwmgHoldPhase(TaskDWMG* task);
void DwmgModeStep(TaskDWMG* task, Actor* actor);
void DwmgScriptedStep(TaskDWMG* task);
void DwmgGaugeStep(TaskDWMG* task);
void DwmgPartFillStep(TaskDWMG* task);
// 1 when the action is 2050 or 2051 with second state 0, 2, 4 or 6.
int32_t IsActionIn2050To2051EvenState(const Actor* actor);
