#include "ui/services/system_task_manager.h"

#include "engine/core/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { CreateHeapSingleton(gSystemTaskManager); }

void DestroySystemTaskManager() {
  DestroyHeapSingleton(gSystemTaskManager, &DeleteHeapObject<SystemTaskManager>);
}

int32_t GetSystemTaskWordA() { return gSystemTaskManager != nullptr ? gSystemTaskManager->wordA : 0; }

uint32_t CompareSystemTaskCounter() {
  const uint32_t target = gSystemTaskManager != nullptr ? gSystemTaskManager->counterTarget : 1;
  return gSystemServiceCounter >= target ? 1 : 0;
}
