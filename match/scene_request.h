// The motion services' scene-request object: two request flags that game
// code raises during a frame and that are served between frames.
#pragma once

#include <cstdint>

struct SceneRequestObject {
  uint32_t pendingA;  // non-zero: the first request waits
  uint32_t pendingB;  // non-zero: the second request waits
};

// Null while absent.
extern SceneRequestObject* gSceneRequestObject;

// The between-frame step: serves each pending request and clears its flag;
// a flag that is not set is left alone. A null object is ignored.
void SceneRequestStep(SceneRequestObject* object);
