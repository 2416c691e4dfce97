// The system services' frame-phase handler, made once at boot; it stores its own pointer.
#pragma once

#include "engine/core/handlers.h"

class SystemPhaseHandler final : public FramePhaseHandler {
 public:
  SystemPhaseHandler();
  ~SystemPhaseHandler() override;
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern SystemPhaseHandler* gSystemPhaseHandler;

SystemPhaseHandler* ConstructSystemPhaseHandler(void* memory);
// Boot step: allocate, construct, store (null when the allocation fails).
void CreateSystemPhaseHandler();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroySystemPhaseHandlerSingleton();
