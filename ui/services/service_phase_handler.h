// A second frame-phase handler of the system services, made once at boot.
#pragma once

#include "engine/core/handlers.h"

class ServicePhaseHandler final : public FramePhaseHandler {
 public:
  ServicePhaseHandler();
  ~ServicePhaseHandler() override;
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern ServicePhaseHandler* gServicePhaseHandler;

ServicePhaseHandler* ConstructServicePhaseHandler(void* memory);
// Boot step: allocate, construct, store (null when the allocation fails).
void CreateServicePhaseHandler();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyServicePhaseHandlerSingleton();
