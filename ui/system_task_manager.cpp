/*
 * Keeps the single manager behind a global pointer, set by the create call and nulled after
 * deletion.
 */
#include "ui/system_task_manager.h"

#include "engine/heap_object.h"

SystemTaskManager* gSystemTaskManager = nullptr;

SystemTaskManager::~SystemTaskManager() = default;

void CreateSystemTaskManager() { gSystemTaskManager = NewHeapObject<SystemTaskManager>(); }

void DestroySystemTaskManager() {
  DeleteHeapObject(gSystemTaskManager, 1);
  gSystemTaskManager = nullptr;
}
