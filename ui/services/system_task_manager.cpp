#include "ui/services/system_task_manager.h"

#include "engine/core/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { CreateHeapSingleton(gSystemTaskManager); }

void DestroySystemTaskManager() {
  DestroyHeapSingleton(gSystemTaskManager, &DeleteHeapObject<SystemTaskManager>);
}

uint32_t GetSystemTaskWordA(const SystemTaskManager* manager) {
  return manager != nullptr ? manager->wordA : 0;
}

uint32_t CompareSystemTaskCounter(const SystemTaskManager* manager) {
  return manager != nullptr && manager->counter == manager->expectedCounter ? 1 : 0;
}
