#include "ui/locked_task_host.h"

#include <new>

#include "engine/core/heap_object.h"
#include "ui/services/boot_services_data.h"

LockedTaskHost* gLockedTaskHost = nullptr;

LockedTaskHost::LockedTaskHost() : FrameHandler(kBootServiceFrameGroup) { MutexInit(&lock); }

LockedTaskHost::~LockedTaskHost() {
  MutexRelease(&lock);
  if (gLockedTaskHost == this) gLockedTaskHost = nullptr;
}

LockedTaskHost* ConstructLockedTaskHost(void* memory) { return new (memory) LockedTaskHost(); }

void CreateLockedTaskHost() {
  void* memory = AllocHeapBlock(sizeof(LockedTaskHost), kAllocObject);
  gLockedTaskHost = memory != nullptr ? ConstructLockedTaskHost(memory) : nullptr;
}

void DestroyLockedTaskHostSingleton() {
  if (gLockedTaskHost != nullptr) DeleteFrameHandler(gLockedTaskHost, 1);
  gLockedTaskHost = nullptr;
}
