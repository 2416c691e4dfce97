#include "ui/draw2d/tests/draw2d_call_log.h"

#include <atomic>
#include <mutex>

#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"

namespace {

std::atomic<bool> gCallLogOn{false};
std::mutex gCallLogLock;
std::vector<Draw2DCall> gCallLog;

// Told of each call that drew: the drawing builds the object on demand, and
// an object still unbuilt draws nothing.
void NoteDraw2DObjectCall(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer) {
  if (!gCallLogOn.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(gCallLogLock);
  gCallLog.push_back(Draw2DCall{object, nodeIndex, advance, layer});
}

}  // namespace

std::vector<Draw2DCall> Draw2DObjectCalls() {
  std::lock_guard lock(gCallLogLock);
  return gCallLog;
}

void ClearDraw2DObjectCalls() {
  std::lock_guard lock(gCallLogLock);
  gCallLog.clear();
  gCallLogOn.store(true, std::memory_order_relaxed);
  SetDraw2DObjectObserver(NoteDraw2DObjectCall);
}
