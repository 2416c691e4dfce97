#include "ui/services/service_phase_handler.h"

#include <new>

#include "engine/core/heap_object.h"

ServicePhaseHandler* gServicePhaseHandler = nullptr;

ServicePhaseHandler::ServicePhaseHandler() { gServicePhaseHandler = this; }

ServicePhaseHandler::~ServicePhaseHandler() {
  if (gServicePhaseHandler == this) gServicePhaseHandler = nullptr;
}

ServicePhaseHandler* ConstructServicePhaseHandler(void* memory) { return new (memory) ServicePhaseHandler(); }

void CreateServicePhaseHandler() { CreateHeapSingleton(gServicePhaseHandler, &ConstructServicePhaseHandler); }

void DestroyServicePhaseHandlerSingleton() {
  DestroyHeapSingleton(gServicePhaseHandler, &DeleteFramePhaseHandler);
}
