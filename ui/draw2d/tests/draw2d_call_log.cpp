#include "ui/draw2d/tests/draw2d_call_log.h"

#include <atomic>
#include <mutex>

#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

// The linker routes calls of Draw2DObject(Object2D*, int32_t, int32_t,
// int32_t) to the wrapper and gives the real one the __real_ name (the
// library's link option names the symbol).
extern "C" void __real__Z12Draw2DObjectP8Object2Diii(Object2D* object, int32_t nodeIndex, int32_t advance,
                                                     int32_t layer);
extern "C" void __wrap__Z12Draw2DObjectP8Object2Diii(Object2D* object, int32_t nodeIndex, int32_t advance,
                                                     int32_t layer);

namespace {

std::atomic<bool> gCallLogOn{false};
std::mutex gCallLogLock;
std::vector<Draw2DCall> gCallLog;

}  // namespace

extern "C" void __wrap__Z12Draw2DObjectP8Object2Diii(Object2D* object, int32_t nodeIndex, int32_t advance,
                                                     int32_t layer) {
  __real__Z12Draw2DObjectP8Object2Diii(object, nodeIndex, advance, layer);
  // Only calls that drew are noted: the drawing builds the object on
  // demand, and an object still unbuilt draws nothing.
  if (object == nullptr || object->builtFlag == 0 || !gCallLogOn.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(gCallLogLock);
  gCallLog.push_back(Draw2DCall{object, nodeIndex, advance, layer});
}

std::vector<Draw2DCall> Draw2DObjectCalls() {
  std::lock_guard lock(gCallLogLock);
  return gCallLog;
}

void ClearDraw2DObjectCalls() {
  std::lock_guard lock(gCallLogLock);
  gCallLog.clear();
  gCallLogOn.store(true, std::memory_order_relaxed);
}
