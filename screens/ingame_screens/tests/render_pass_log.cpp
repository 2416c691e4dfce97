/*
 * Records blur filter passes by installing NoteBlurFilterPass as the pass's observer.
 * ClearRenderPassCalls must come first, since it both installs the observer and turns the logging
 * on; gPassLogLock then guards the list between the noting threads and the readers.
 */
#include "screens/ingame_screens/tests/render_pass_log.h"

#include <atomic>
#include <mutex>

#include "render/passes/screen_passes.h"

namespace {

std::atomic<bool> gPassLogOn{false};
std::mutex gPassLogLock;
std::vector<RenderPassCall> gPassLog;

void NoteBlurFilterPass(const TexturedMaterial* view, const Vector4 corners[4], const int32_t colour[4]) {
  if (gPassLogOn.load(std::memory_order_relaxed)) {
    RenderPassCall call{};
    call.view = view;
    for (int i = 0; i < 4; ++i) {
      call.corners[i] = corners[i];
      call.colour[i] = colour[i];
    }
    // The coordinates are copied now, so later changes to the view don't alter the entry; the
    // stored pointer serves RenderPassCallsOf as a key.
    call.firstUv[0] = view->firstUv[0];
    call.firstUv[1] = view->firstUv[1];
    call.secondUv[0] = view->secondUv[0];
    call.secondUv[1] = view->secondUv[1];
    std::lock_guard lock(gPassLogLock);
    gPassLog.push_back(call);
  }
}

}  // namespace

std::vector<RenderPassCall> RenderPassCalls() {
  std::lock_guard lock(gPassLogLock);
  // Returns a copy made under the lock, so callers can walk it while more passes are noted.
  return gPassLog;
}

void ClearRenderPassCalls() {
  std::lock_guard lock(gPassLogLock);
  gPassLog.clear();
  gPassLogOn.store(true, std::memory_order_relaxed);
  SetBlurFilterPassObserver(NoteBlurFilterPass);
}

std::vector<RenderPassCall> RenderPassCallsOf(const TexturedMaterial* view) {
  std::vector<RenderPassCall> out;
  for (const RenderPassCall& c : RenderPassCalls())
    if (c.view == view) out.push_back(c);
  return out;
}
