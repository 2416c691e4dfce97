#include "match/ik/task_ikte.h"

#include <new>

#include "match/task_tags.h"

TaskIKTE::TaskIKTE(Actor* actor, TasklMoG* lmog) : TaskBase(kTagIKTE), actor(actor), lmogTask(lmog) {
  payload = this;
  ResetIkteTargets(this);
}

void TaskIKTE::SetupStep(int32_t, int32_t) {}
void TaskIKTE::ApplyBlock(const FloatBlockB&) {}
void TaskIKTE::OpponentChain(int32_t, int32_t, int32_t) {}
void TaskIKTE::TableChain(int32_t, int32_t) {}
void TaskIKTE::SelectChain(int32_t, int32_t) {}
void TaskIKTE::SetChainValue(int32_t) {}

TaskIKTE* ConstructTaskIKTE(void* memory, Actor* actor, TasklMoG* lmog) {
  return memory != nullptr ? new (memory) TaskIKTE(actor, lmog) : nullptr;
}

TaskIKTE* GetTaskIKTE(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagIKTE);
  return found != nullptr ? static_cast<TaskIKTE*>(found->payload) : nullptr;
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

void FloatKernelH(TaskIKTE* ikte, int32_t a, int32_t b) {
  if (ikte != nullptr) ikte->SetupStep(a, b);
}

void IkteApplyBlock(TaskIKTE* ikte, const FloatBlockB* block) {
  if (ikte != nullptr && block != nullptr) ikte->ApplyBlock(*block);
}

void IkteOpponentChain(TaskIKTE* ikte, int32_t a, int32_t b, int32_t frames) {
  if (ikte != nullptr) ikte->OpponentChain(a, b, frames);
}

void IkteTableChain(TaskIKTE* ikte, int32_t index, int32_t frames) {
  if (ikte != nullptr) ikte->TableChain(index, frames);
}

void IkteSelectChain(TaskIKTE* ikte, int32_t mode, int32_t chain) {
  if (ikte != nullptr) ikte->SelectChain(mode, chain);
}

void IkteSetChainValue(TaskIKTE* ikte, int32_t value) {
  if (ikte != nullptr) ikte->SetChainValue(value);
}

void InitFloatBlockC(FloatBlockC* block) {
  if (block != nullptr) *block = FloatBlockC{};
}

void InitFloatBlockB(FloatBlockB* block) {
  if (block != nullptr) *block = FloatBlockB{};
}

void SetIkKeyFromAction(FloatBlockC* block, int32_t actionId, int32_t subState, int32_t param) {
  if (block == nullptr) return;
  block->keyId = actionId & 0xFFFF;
  block->keySubState = subState & 0xFF;
  block->keyParam = param & 0xFF;
}

void ParseByteRecord(FloatBlockC*, const uint8_t*) {}

void IkSolveFromRecord(TasklMoG*, FloatBlockC*, FloatBlockB*) {}
