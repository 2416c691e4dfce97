// The two handler registrations of the game manager's objects that are a
// frame handler and a job handler at once, each with its own run operation.
// They are bases of the object, not members, so that deleting a
// registration deletes the whole object, and so that the frame run and the
// job run stay apart.
#pragma once

#include "engine/core/handlers.h"

class ManagerFramePart : public FrameHandler {
 public:
  explicit ManagerFramePart(HandlerGroup group, uint32_t registerFlag = 1)
      : FrameHandler(group, registerFlag) {}
  void Run() final { FrameRun(); }
  // Once per frame on the game thread.
  virtual void FrameRun() {}
};

class ManagerJobPart : public JobHandler {
 public:
  explicit ManagerJobPart(HandlerGroup group, uint32_t registerFlag = 1) : JobHandler(group, registerFlag) {}
  void Run() final { JobRun(); }
  // Once per frame on a job worker (drawing).
  virtual void JobRun() {}
};
