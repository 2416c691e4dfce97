#include "match/motion/task_mots.h"

#include <new>

#include "engine/core/heap_object.h"

TaskMotS* ConstructTaskMotS(void* memory, StageModel* model, int32_t flag) {
  return memory != nullptr ? new (memory) TaskMotS(model, flag) : nullptr;
}

TaskMotS* DeleteTaskMotS(TaskMotS* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void MotsStartMotion(TaskMotS* task, uint16_t motionId, uint8_t bank, uint32_t /*spare*/, int32_t /*motion*/,
                     int32_t /*flag*/, float start) {
  if (task == nullptr) return;
  task->channel[0].channelMotion = motionId;
  task->channel[0].bank = bank;
  task->channel[0].startValue = start;
  task->channel[0].channelLevel = 1.0f;
  task->channel[0].channelLevelB = 0.0f;
}

void MotsSetChannelMotion(TaskMotS* task, int32_t channel, int32_t motionId, uint8_t bank, uint32_t /*spare*/,
                          float start) {
  if (task == nullptr || channel < 0 || channel > 2) return;
  MotsChannel& c = task->channel[channel];
  c.channelMotion = uint16_t(motionId);
  c.bank = bank;
  c.startValue = start;
  c.channelLevel = 1.0f;
  c.channelLevelB = 0.0f;
}
