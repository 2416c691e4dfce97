// Renderer globals the passes read and that the renderer's services create
// (both may be absent, then the passes that need them draw in their
// one-stage form or bind nothing):
//   - the blur target: the shared intermediate target of the two-stage
//     blurs, its surface words (which the records of the blurs name by
//     address, so the target outlives the frames in flight) and its texture;
//   - the shared texture holder (the auxiliary target holder): the texture
//     the model passes bind at fetch slot 0 while the thread's render word C
//     is set.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

struct BlurTarget {
  int32_t width;
  int32_t height;
  d3d::Surface* surfaceA;  // the first surface word
  d3d::Surface* surfaceB;  // the second surface word
  HandleRef texture;       // a render item (texture object) of the render-item array
};
extern std::atomic<BlurTarget*> gBlurTarget;

struct SharedTextureHolder {
  d3d::Texture* texture;
};
extern std::atomic<SharedTextureHolder*> gSharedTextureHolder;
