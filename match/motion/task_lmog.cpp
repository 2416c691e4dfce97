#include "match/motion/task_lmog.h"

#include <new>

#include "match/task_tags.h"

TasklMoG::TasklMoG(Actor* actor) : TaskBase(kTaglMoG), actor(actor) {
  payload = this;
  for (int32_t& bone : boneByRole) bone = -1;
}

void TasklMoG::SolveStep(uint32_t, uint32_t, uint32_t, float) {}

void TasklMoG::Refresh(Actor*) {}

TasklMoG* ConstructTasklMoG(void* storage, Actor* actor, TaskS4AT* s4at) {
  if (storage == nullptr) return nullptr;
  auto* lmog = new (storage) TasklMoG(actor);
  lmog->s4at = s4at;
  return lmog;
}

void IkSolveStep(TasklMoG* lmog, uint32_t requestWord, uint32_t subState, uint32_t param, float time) {
  if (lmog != nullptr) lmog->SolveStep(requestWord, subState, param, time);
}
