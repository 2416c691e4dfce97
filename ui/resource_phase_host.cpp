/*
 * The host publishes itself in the global pointer when constructed and withdraws when destroyed,
 * so deletion by another route than the shutdown step also clears the pointer.
 */
#include "ui/resource_phase_host.h"

#include <new>

#include "engine/core/heap_object.h"

ResourcePhaseHost* gResourcePhaseHost = nullptr;

ResourcePhaseHost::ResourcePhaseHost() { gResourcePhaseHost = this; }

ResourcePhaseHost::~ResourcePhaseHost() {
  // A host that is no longer the published one must not clear its successor's pointer.
  if (gResourcePhaseHost == this) gResourcePhaseHost = nullptr;
}

ResourcePhaseHost* ConstructResourcePhaseHost(void* memory) { return new (memory) ResourcePhaseHost(); }

void CreateResourcePhaseHost() { CreateHeapSingleton(gResourcePhaseHost, &ConstructResourcePhaseHost); }

void DestroyResourcePhaseHostSingleton() {
  DestroyHeapSingleton(gResourcePhaseHost, &DeleteFramePhaseHandler);
}
