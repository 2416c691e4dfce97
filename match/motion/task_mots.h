// The 'MotS' motion task: plays motions on a stage model through three
// channels. This is the part the ring's motion set drives; the motion
// playback itself belongs to the motion tasks, which are not built yet: the
// per-frame step counts its calls.
#pragma once

#include <cstdint>

class StageModel;

struct MotsChannel {
  uint16_t channelMotion = 0;  // 0: none
  uint8_t bank = 0;
  float startValue = 0.0f;
  float channelLevel = 0.0f;
  float channelLevelB = 0.0f;
};

class TaskMotS {
 public:
  TaskMotS(StageModel* model, int32_t flag) : model(model), flag(flag) {}
  virtual ~TaskMotS() = default;
  virtual void Restart() { restarts += 1; }
  virtual void Step() { steps += 1; }

  StageModel* model;
  int32_t flag;
  uint32_t startFlag = 0;
  MotsChannel channel[3];
  uint32_t restarts = 0;
  uint32_t steps = 0;
};

TaskMotS* ConstructTaskMotS(void* memory, StageModel* model, int32_t flag);
TaskMotS* DeleteTaskMotS(TaskMotS* task, uint32_t flags);
// Channel 0's motion, bank and start value, level 1 (the motion id is given
// twice: as 16 bits and as a word).
void MotsStartMotion(TaskMotS* task, uint16_t motionId, uint8_t bank, uint32_t spare, int32_t motion,
                     int32_t flag, float start);
// One channel's motion, bank and start value; its levels 1.0 and 0.0.
void MotsSetChannelMotion(TaskMotS* task, int32_t channel, int32_t motionId, uint8_t bank, uint32_t spare,
                          float start);
