/*
 * Builds scene objects, swaps their image entries and steps their animation a frame at a time.
 */
#include "flow/screens/flow_scene_object.h"

#include "engine/core/heap_object.h"

FlowSceneObject* CreateFlowSceneObject(FlowScene* scene, int32_t id) {
  return NewHeapObject<FlowSceneObject>(scene, id);
}

namespace {
bool ImageIndexValid(int32_t index) { return index >= 0 && index < 4; }
}  // namespace

void GetSceneObjectImage(uint64_t* out, const FlowSceneObject* object, int32_t index) {
  *out = ImageIndexValid(index) ? object->images[index] : 0;
}

// Hands back the old entry before storing, so a caller can restore it later; index 4 yields 0 and
// stores nothing.
void SetSceneObjectImage(uint64_t* out, FlowSceneObject* object, int32_t index, uint64_t value) {
  GetSceneObjectImage(out, object, index);
  if (ImageIndexValid(index)) object->images[index] = value;
}

FlowScene* ConstructFlowScene(FlowScene* scene, const uint16_t*, const PachHandle* pack, uint32_t) {
  scene->sceneData = pack;
  return scene;
}

// Advances the same currentTime as the object's Update, so running both moves it two frames; with
// lengthFrames 3, the third step finishes it.
void UpdateDrawSceneObject(FlowSceneObject* object) {
  if (object == nullptr) return;
  ++object->evaluations;
  if (object->finished != 0) return;
  object->currentTime += 1.0f;
  if (object->currentTime >= static_cast<float>(object->lengthFrames)) object->finished = 1;
}
