#include "match/motion/task_lmog.h"

#include <new>

#include "match/task_tags.h"

TasklMoG::TasklMoG(Actor* actor) : TaskBase(kTaglMoG), actor(actor) {
  payload = this;
  for (int32_t& bone : boneByRole) bone = -1;
}

void TasklMoG::SolveStep(uint32_t, uint32_t, uint32_t, float) {}

TasklMoG* ConstructTasklMoG(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TasklMoG(actor) : nullptr;
}

void IkSolveStep(TasklMoG* lmog, uint32_t requestWord, uint32_t subState, uint32_t param, float time) {
  if (lmog != nullptr) lmog->SolveStep(requestWord, subState, param, time);
}
