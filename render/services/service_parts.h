// The job-handler and frame-handler parts of a rendering service that is
// both at once: each part's run reaches its own operation of the service.
#pragma once

#include "engine/core/handlers.h"

class ServiceJobPart : public JobHandler {
 public:
  using JobHandler::JobHandler;
  void Run() final { RunJob(); }
  virtual void RunJob() = 0;
};

class ServiceFramePart : public FrameHandler {
 public:
  using FrameHandler::FrameHandler;
  void Run() final { RunFrame(); }
  virtual void RunFrame() = 0;
};
