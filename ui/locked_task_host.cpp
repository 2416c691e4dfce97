/*
 * Keeps one frame handler that owns a mutex, reached through a global pointer that the handler's
 * own destructor clears.
 */
#include "ui/locked_task_host.h"

#include <new>

#include "engine/core/heap_object.h"
#include "ui/services/boot_services_data.h"

LockedTaskHost* gLockedTaskHost = nullptr;

LockedTaskHost::LockedTaskHost() : FrameHandler(kBootServiceFrameGroup) { MutexInit(&lock); }

LockedTaskHost::~LockedTaskHost() {
  MutexRelease(&lock);
  // Another instance's end leaves the global alone, since only the handler it names may clear it.
  if (gLockedTaskHost == this) gLockedTaskHost = nullptr;
}

LockedTaskHost* ConstructLockedTaskHost(void* memory) { return new (memory) LockedTaskHost(); }

void CreateLockedTaskHost() { CreateHeapSingleton(gLockedTaskHost, &ConstructLockedTaskHost); }

void DestroyLockedTaskHostSingleton() { DestroyHeapSingleton(gLockedTaskHost, &DeleteFrameHandler); }
