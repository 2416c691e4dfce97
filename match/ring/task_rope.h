// The rope object ('ROPE'): finds the rope joints in the stage's rope models
// and assigns them to the ring's sides and node slots, keeps a fade per rope
// model, owns the rope node holder ('BRC0') as a child task and a second
// drawing registrant. The ropes are not simulated; the match camera switches
// their fading by visibility. Its drawing passes are match/ring/rope_passes.h.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "match/task_tags.h"

class StageModel;
class TaskROPE;

inline constexpr HandlerGroup kRopeJobGroup = 24;
inline constexpr HandlerGroup kRopeFrameGroup = 15;
inline constexpr HandlerGroup kRopeDrawJobGroup = 35;
inline constexpr int32_t kRopeModelCount = 12;
inline constexpr int32_t kRopeJointRecords = 128;

struct RopeJointRecord {
  int32_t jointIndex;
  int32_t side;
  int32_t slot;
};

struct RopePartFade {
  StageModel* model;
  float fade;
};

// The job and frame parts of the rope, each with its own callback.
class RopeJobPart : public JobHandler {
 public:
  RopeJobPart() : JobHandler(kRopeJobGroup, 1) {}
  void Run() override;  // RopeDrawPass
};
class RopeFramePart : public FrameHandler {
 public:
  RopeFramePart() : FrameHandler(kRopeFrameGroup, 1) {}
  void Run() override {}  // group 15: nothing of the rope's own
};

// The second drawing registrant.
class RopeDrawJob : public JobHandler {
 public:
  explicit RopeDrawJob(TaskROPE* owner) : JobHandler(kRopeDrawJobGroup, 1), owner(owner) {}
  void Run() override;  // RopeSecondDrawPass
  TaskROPE* owner;
};

class TaskROPE : public SerialHandler, public RopeJobPart, public RopeFramePart, public TaskBase {
 public:
  // ConstructTaskROPE.
  TaskROPE();
  // DestroyTaskROPE.
  ~TaskROPE() override;
  // ResetTaskROPE.
  void Reset() override;
  // The task part's deleting destructor: DeleteTaskROPE.
  TaskBase* DeleteMember(uint32_t flags) override;

  float nodeSpacing = 0.0f;
  int32_t nodesPerSide = 0;
  int32_t clearedWordA = 0;
  int32_t partsVisible = 1;
  float sideFactor[4] = {};
  Vector4 sideRotation[4] = {};
  int32_t sideCounter[4] = {};
  int32_t lastViewOverride = 0;
  int32_t prevViewOverride = 0;
  int32_t sideVisible[4] = {};
  int32_t cornerVisible[4] = {};
  int32_t clearedWordB = 0;
  uint8_t scratch[320] = {};
  int32_t materialIndexA = -1;
  int32_t materialIndexB = -1;
  RopeJointRecord jointTable[kRopeModelCount][kRopeJointRecords] = {};
  int32_t jointCount[kRopeModelCount] = {};
  RopePartFade partFade[16] = {};
  int32_t fadeEnabled = 0;
  RopeDrawJob* drawJob = nullptr;
  float sideFade[4] = {};
  uint32_t fadeByVisibility = 1;  // 1: the sides fade where they block the camera's view
};

TaskROPE* ConstructTaskROPE(void* memory);
TaskROPE* DeleteTaskROPE(TaskROPE* rope, uint32_t flags);
void ResetTaskROPE(TaskROPE* rope);
// The frame handlers of the rope and of its node holder.
void SetRopeUpdateEnabled(TaskROPE* rope, uint32_t value);
// The job handlers of the node holder, the draw job and the rope.
void SetRopeDrawEnabled(TaskROPE* rope, uint32_t value);
RopeDrawJob* DeleteRopeDrawJob(RopeDrawJob* job, uint32_t flags);
// Presses the node of side sideCode nearest to `along` to the point at
// `height` and `depth` into the ring; only rope 0 has a node layout, ropes
// 1 and 2 move nothing.
void PlaceRopeContactPoint(TaskROPE* rope, int32_t sideCode, int32_t ropeIndex, float along, float height,
                           float depth);
