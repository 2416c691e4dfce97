/*
 * Adds the scene's fade and vibration tasks to the global list, and offers a float addition that
 * stops at zero.
 */
#include "match/motion/scene_setup.h"

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/events/task_cvib.h"
#include "match/events/task_fade.h"
#include "match/fighter/fighter_data.h"

void SceneSetupFadeTasks() {
  if (GlobalTaskListFirst() == nullptr) return;
  if (TaskFADE* fade = NewHeapObject<TaskFADE>()) GlobalTaskListAppend(fade);
  if (TaskCVIB* cvib = NewTaskCVIB()) GlobalTaskListAppend(cvib);
}

void AddNotBelowZero(float* address, float value) {
  if (address == nullptr) return;
  // For example, 2.0 plus -3.5 gives -1.5, so zero is stored.
  const float sum = *address + value;
  *address = sum < kFloatZero ? kFloatZero : sum;
}
