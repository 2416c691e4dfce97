// The render mode service's jobs. A pass job marks the start (type 61) or
// the end (type 62) of a render stage; with its own view it renders into a
// view of the device's frame (record 53 before a stage start, record 52
// after a stage end) or draws the screen surface. A quad job draws the
// screen surface and clears the post-effect request.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class ServicePassJob final : public JobHandler {
 public:
  ServicePassJob(HandlerGroup group, uint32_t passSelect, uint32_t ownView, uint32_t drawSurface);
  // The dispatcher's teardown may delete a job before the service: the
  // service then forgets it.
  ~ServicePassJob() override;
  void Run() override;  // ServicePassJobRun

  const uint32_t passSelect;
  const uint32_t ownView;
  const uint32_t drawSurface;
};

class ServiceQuadJob final : public JobHandler {
 public:
  explicit ServiceQuadJob(HandlerGroup group);
  ~ServiceQuadJob() override;
  void Run() override;  // ServiceQuadJobRun
};
