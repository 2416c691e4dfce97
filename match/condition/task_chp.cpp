#include "match/condition/task_chp.h"

#include <new>

#include "match/condition_data.h"
#include "match/task_tags.h"

TaskCHP::TaskCHP(Actor* actor) : TaskBase(kTagCHP), actor(actor) { payload = this; }

TaskCHP* ConstructTaskCHP(void* storage, Actor* actor, int32_t) {
  return storage != nullptr ? new (storage) TaskCHP(actor) : nullptr;
}

uint32_t ChpPreviewDamage(const TaskCHP*, const Actor*, uint32_t, int32_t damage) {
  return uint32_t(damage) & 0xFFFF;
}

int32_t ChpGradeValueA(const TaskCHP*, uint32_t k) {
  const float amount = float(k & 0xFFFF);
  if (amount >= kGradeThresholdsA[2]) return 20;
  if (amount >= kGradeThresholdsA[1]) return 10;
  if (amount >= kGradeThresholdsA[0]) return 0;
  return -1;
}

int32_t FloatKernelK(TaskCHP*, const Actor*, uint32_t, int32_t*) { return 0; }

int32_t ChpRandomReactionCheck(TaskCHP*, const Actor*, uint32_t) { return 0; }
