#include "ui/services/system_task_manager.h"

#include "engine/core/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { gSystemTaskManager = NewHeapObject<SystemTaskManager>(); }

void DestroySystemTaskManager() {
  DeleteHeapObject(gSystemTaskManager, 1);
  gSystemTaskManager = nullptr;
}
