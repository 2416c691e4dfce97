// The ring object ('RING') and its motion set: the ring's settle countdown on
// the stage part table, the per-frame step of the four motion tasks that
// play the ring's motions on the first rope set (or the alternative set),
// and, once drawing is enabled, the ring's drawing routines.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class TaskMotS;

inline constexpr HandlerGroup kRingFrameGroup = 10;
inline constexpr HandlerGroup kRingJobGroup = 22;
inline constexpr int32_t kRingMotionId = 10000;

struct RingMotionSet {
  TaskMotS* motion[4];
  int32_t motionId;
  int32_t motionBank;  // 0: the alternative rope set, 1: rope set 0
};

class RingFramePart : public FrameHandler {
 public:
  RingFramePart() : FrameHandler(kRingFrameGroup, 1) {}
  void Run() override;  // RingFrameUpdate
};
class RingJobPart : public JobHandler {
 public:
  RingJobPart() : JobHandler(kRingJobGroup, 1) {}
  void Run() override;  // RingJobDraw (match/ring/ring_drawing.h)
};

class TaskRING : public SerialHandler, public RingFramePart, public RingJobPart, public TaskBase {
 public:
  // ConstructTaskRING.
  TaskRING();
  // DestroyTaskRING.
  ~TaskRING() override;
  // ResetTaskRING.
  void Reset() override;
  // The task part's deleting destructor: DeleteTaskRING.
  TaskBase* DeleteMember(uint32_t flags) override;

  // Told once when a paired action starts; nothing follows from it.
  void RingManagerNotify() {}

  uint32_t scratch[4] = {};  // the corner hide flags of the second drawing routine
  int32_t materialIndexA = -1;
  int32_t materialIndexB = -1;
  RingMotionSet* motionSet = nullptr;
};

// The ring object while one exists (null otherwise): set by its
// construction, cleared by its destruction. The rope holds find the 'ROPE'
// task from it.
extern TaskRING* CurrentTaskRING;
// The height of the top rope (centimetres); the ropes lie one rope-level
// spacing apart below it.
extern float RingTopRopeHeight;

extern float ringSettleValue;
extern uint32_t ringResetWord;

TaskRING* ConstructTaskRING(void* memory);
TaskRING* DeleteTaskRING(TaskRING* ring, uint32_t flags);
void RingFrameUpdate(TaskRING* ring);
void ResetTaskRING(TaskRING* ring);
void SetRingUpdateEnabled(TaskRING* ring, uint32_t value);
void SetRingDrawEnabled(TaskRING* ring, uint32_t value);
float GetRingSettleValue();

RingMotionSet* CreateRingMotionSet(RingMotionSet* set);
void DestroyRingMotionSet(RingMotionSet* set);
void UpdateRingMotionSet(RingMotionSet* set);
// Selector 0: all four; 1: the source's ring motion index; 2..5: one; more: none.
void PlayRingMotion(RingMotionSet* set, uint8_t sourceRingMotionIndex, uint16_t selector, int32_t motionId,
                    float level);
