// The 'gGsf' blend task: mixes the screen-effect object's blend word and
// values between the base entry of the blend table (the statics' base entry
// index) and a selected entry, by a level that rises or falls by a step per
// run. One lives in the 'STFL' container's list. Its run is a job of group
// 0 on a worker; the game thread sets the entry and the step, so the fields
// are relaxed atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class GsfJobPart : public JobHandler {
 public:
  GsfJobPart() : JobHandler(0) {}
  void Run() override;  // RunTaskgGsf
};

class TaskgGsf : public TaskBase, public GsfJobPart {
 public:
  TaskgGsf();  // ConstructTaskgGsf

  std::atomic<int32_t> entryIndex{-1};
  std::atomic<float> blendLevel;
  std::atomic<float> blendStep;
};

void RunTaskgGsf(TaskgGsf* task);
// Makes a 'gGsf' task and hands it to the member's add operation unless one
// is found from the member.
void GetOrCreateTaskgGsf(TaskBase* member);
// The task in the 'STFL' container; null without one.
TaskgGsf* FindTaskgGsf();
// n 0..16 selects entry n - 1 (0: none) at the rest level; others nothing.
void SetGsfEntry(int32_t n);
void SetGsfStep(float step);
