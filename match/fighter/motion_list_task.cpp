/*
 * Creates a character's list root on demand; after a failed allocation, a later call tries again.
 */
#include "match/fighter/motion_list_task.h"

#include "engine/core/heap_object.h"
#include "match/fighter/character.h"

void CreateMotionListTask(Character* object) {
  if (object == nullptr || object->motionTaskList != nullptr) return;
  object->motionTaskList = NewHeapObject<TaskBase>(0u);
}
