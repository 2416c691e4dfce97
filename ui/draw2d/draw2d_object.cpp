/*
 * Turns a draw into a record: Draw2DObject builds the object on demand, puts its draw state back
 * to neutral and appends the arguments to one list shared by all callers. Draw2DObjectCalls copies
 * that list out and ClearDraw2DObjectCalls empties it, both under the same mutex.
 */
#include "ui/draw2d/draw2d_object.h"

#include <mutex>

#include "ui/draw2d/draw2d_data.h"

namespace {

std::mutex gCallLock;
std::vector<Draw2DCall> gCalls;

}  // namespace

void Draw2DObject(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer) {
  if (object == nullptr) return;
  Build2DObjectFromResource(object, 0, 0);
  // Still unbuilt when its scene or image list is not ready; such a call leaves no record.
  if (object->builtFlag == 0) return;
  using draw2d_data::kOriginConstant;
  using draw2d_data::kUnitConstant;
  object->accumulatedTranslation = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  object->accumulatedScale = Vector4{kUnitConstant, kUnitConstant, kUnitConstant, kUnitConstant};
  object->anchorSize = Vector4{kOriginConstant, kOriginConstant, kOriginConstant, kUnitConstant};
  object->textAlphaMode = 0;
  for (float& f : object->colourFactors) f = kUnitConstant;
  object->textAlphaFactor = kUnitConstant;
  std::lock_guard lock(gCallLock);
  gCalls.push_back(Draw2DCall{object, nodeIndex, advance, layer});
}

std::vector<Draw2DCall> Draw2DObjectCalls() {
  std::lock_guard lock(gCallLock);
  return gCalls;
}

void ClearDraw2DObjectCalls() {
  std::lock_guard lock(gCallLock);
  gCalls.clear();
}
