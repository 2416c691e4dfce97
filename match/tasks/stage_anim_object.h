// The stage's animated object (pack keys 60010-60025): a serial handler, a
// frame handler of group 10 and a job handler of its own group, all enabled
// when made; the stage switches write their enabled words. Least form: the
// handlers and the play position; its animation and drawing belong to the
// object tasks, which are not built yet.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class StageAnimFramePart : public FrameHandler {
 public:
  StageAnimFramePart() : FrameHandler(10) {}
};
class StageAnimJobPart : public JobHandler {
 public:
  explicit StageAnimJobPart(HandlerGroup group) : JobHandler(group) {}
};

class StageAnimObject : public SerialHandler, public StageAnimFramePart, public StageAnimJobPart {
 public:
  explicit StageAnimObject(HandlerGroup jobGroup) : StageAnimJobPart(jobGroup) {}
  uint16_t playPosition = 0;
};

// Play position 0.
inline void ResetAnimObject(StageAnimObject* object) {
  if (object != nullptr) object->playPosition = 0;
}
