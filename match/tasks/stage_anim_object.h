// The stage's animated object (pack keys 60010-60025): a serial handler, a
// frame handler of group 10 and a job handler of its own group; the stage
// switches write their enabled words. Least form: the handlers, the stage
// objects it drives (ids and values) and the play position; its animation
// and drawing belong to the object tasks, which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

inline constexpr int32_t kStageAnimPairLimit = 24;

// initialEnabled 0: made switched off (the stage is built on a loader thread).
class StageAnimFramePart : public FrameHandler {
 public:
  explicit StageAnimFramePart(uint32_t initialEnabled = 1) : FrameHandler(10, 1, initialEnabled) {}
};
class StageAnimJobPart : public JobHandler {
 public:
  StageAnimJobPart(HandlerGroup group, uint32_t initialEnabled = 1) : JobHandler(group, 1, initialEnabled) {}
};

class StageAnimObject : public SerialHandler, public StageAnimFramePart, public StageAnimJobPart {
 public:
  explicit StageAnimObject(HandlerGroup jobGroup, uint32_t initialEnabled = 1)
      : StageAnimFramePart(initialEnabled), StageAnimJobPart(jobGroup, initialEnabled) {}
  uint16_t playPosition = 0;
  int32_t pairCount = 0;
  int32_t ids[kStageAnimPairLimit] = {};
  int32_t values[kStageAnimPairLimit] = {};
};

// Play position 0.
inline void ResetAnimObject(StageAnimObject* object) {
  if (object != nullptr) object->playPosition = 0;
}
