#include "match/ik/task_ikte.h"

#include <new>

#include "match/task_tags.h"

TaskIKTE::TaskIKTE(Actor* actor, TasklMoG* lmog) : TaskBase(kTagIKTE), actor(actor), lmog(lmog) {
  payload = this;
  ResetIkteTargets(this);
}

TaskIKTE* ConstructTaskIKTE(void* storage, Actor* actor, TasklMoG* lmog) {
  return storage != nullptr ? new (storage) TaskIKTE(actor, lmog) : nullptr;
}

void SetIkChainBlend(TaskIKTE* ikte, uint32_t key, int32_t frames, uint32_t mode) {
  if (ikte == nullptr || key >= kIkteChainCount) return;
  ikte->chainBlendFrames[key] = frames;
  ikte->chainBlendLength[key] = float(frames);
  ikte->chainMode[key] = mode;
}

void FloatKernelC(TaskIKTE* ikte, uint32_t mode, uint32_t key, int32_t) {
  if (ikte == nullptr || key >= kIkteChainCount) return;
  ikte->chainMode[key] = mode;
}

uint32_t IkteChainMode(const TaskIKTE* ikte, uint32_t key) {
  return ikte != nullptr && key < kIkteChainCount ? ikte->chainMode[key] : 0;
}

void ResetIkteTargets(TaskIKTE* ikte) {
  if (ikte == nullptr) return;
  for (Vector4& v : ikte->targetVectors) v = {0.0f, 0.0f, 0.0f, 1.0f};
}
