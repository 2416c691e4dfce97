#include "ui/services/system_task_manager.h"

#include "engine/core/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { CreateHeapSingleton(gSystemTaskManager); }

void DestroySystemTaskManager() {
  DestroyHeapSingleton(gSystemTaskManager, &DeleteHeapObject<SystemTaskManager>);
}
