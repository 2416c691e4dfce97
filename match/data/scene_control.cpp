/*
 * Follows two pointers to the count and answers 0 when either is null.
 */
#include "match/data/scene_control.h"

SceneControlObject* gSceneControlObject = nullptr;

int32_t GetSceneControlCount() {
  const SceneControlObject* object = gSceneControlObject;
  if (object == nullptr || object->record == nullptr) return 0;
  return object->record->count;
}
