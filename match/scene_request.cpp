#include "match/scene_request.h"

#include <atomic>

#include "engine/core/log.h"

SceneRequestObject* gSceneRequestObject = nullptr;

namespace {
std::atomic<bool> gUnservedReported{false};
}  // namespace

void SceneRequestStep(SceneRequestObject* object) {
  if (object == nullptr) return;
  // Nothing serves a scene request yet, so none is marked served: whoever
  // raised a flag still sees it raised.
  if ((object->pendingA != 0 || object->pendingB != 0) && !gUnservedReported.exchange(true)) {
    EngineLog().warn("scene requests: no scene work serves them yet; the requests stay pending");
  }
}
