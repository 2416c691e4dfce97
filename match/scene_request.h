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

// The between-frame step of the scene-request object. The scene work that
// serves a request comes with the motion services, which are not built yet:
// until then a raised flag stays raised (the request stays pending) and the
// first pending request seen is logged once. A null object is ignored.
void SceneRequestStep(SceneRequestObject* object);
