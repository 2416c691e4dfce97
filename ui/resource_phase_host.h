// The resource phase host: a frame-phase handler that holds one resource handle, made once at boot.
#pragma once

#include "engine/core/handlers.h"

class ResourcePhaseHost final : public FramePhaseHandler {
 public:
  ResourcePhaseHost();
  ~ResourcePhaseHost() override;

  void* resource = nullptr;  // the held resource; none until one is loaded
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern ResourcePhaseHost* gResourcePhaseHost;

ResourcePhaseHost* ConstructResourcePhaseHost(void* memory);
// Boot step: allocate, construct, store (null when the allocation fails).
void CreateResourcePhaseHost();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyResourcePhaseHostSingleton();
