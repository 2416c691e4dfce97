/*
 * Keeps one frame-phase handler reachable through a global pointer: the constructor stores the
 * object, and the destructor clears the pointer only while it still names that object, so another
 * instance would stay registered.
 */
#include "screens/services/system_phase_handler.h"

#include <new>

#include "engine/core/heap_object.h"

SystemPhaseHandler* gSystemPhaseHandler = nullptr;

SystemPhaseHandler::SystemPhaseHandler() { gSystemPhaseHandler = this; }

SystemPhaseHandler::~SystemPhaseHandler() {
  if (gSystemPhaseHandler == this) gSystemPhaseHandler = nullptr;
}

SystemPhaseHandler* ConstructSystemPhaseHandler(void* memory) { return new (memory) SystemPhaseHandler(); }

void CreateSystemPhaseHandler() { CreateHeapSingleton(gSystemPhaseHandler, &ConstructSystemPhaseHandler); }

void DestroySystemPhaseHandlerSingleton() {
  DestroyHeapSingleton(gSystemPhaseHandler, &DeleteFramePhaseHandler);
}
