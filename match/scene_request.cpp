#include "match/scene_request.h"

SceneRequestObject* gSceneRequestObject = nullptr;

void SceneRequestStep(SceneRequestObject* object) {
  if (object == nullptr) return;
  // The scene work behind each request arrives with the motion services;
  // until then serving a request is taking it off the object.
  if (object->pendingA != 0) object->pendingA = 0;
  if (object->pendingB != 0) object->pendingB = 0;
}
