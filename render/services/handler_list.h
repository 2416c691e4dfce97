// Handler lists: containers of frame handlers (engine/core/handlers.h)
// whose run operation runs them only while the render settings enable it.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"

class FrameHandler;

namespace d3d {
class Texture;
}

// The render-side settings object: its first word enables the handler
// lists (0: no list runs); the shadow service publishes its warp, map size,
// light range and matrices, pass values and textures into it (written on
// the game thread and the job workers, read by the scene passes).
struct RenderSettings {
  uint32_t handlerListsEnabled = 0;
  uint32_t* threadCounters = nullptr;  // one counter word per render-state record
  Matrix4 shadowWarpMatrix{};
  float mapSize[2] = {};
  float passFloat = 0.0f;
  float lightNear = 0.0f;
  float lightFar = 0.0f;
  uint32_t shadowWarpFlag = 0;
  uint32_t threadCounterCount = 0;
  d3d::Texture* shadowTextureA = nullptr;
  d3d::Texture* shadowTextureB = nullptr;
  Matrix4 lightView{};
  Matrix4 lightViewProjection{};
  float threadPassValue = 0.0f;
};
// Every per-thread counter word 0 (nothing with a count of 0).
inline void ResetThreadRenderCounters(RenderSettings* settings) {
  if (settings == nullptr || settings->threadCounters == nullptr) return;
  for (uint32_t i = 0; i < settings->threadCounterCount; ++i) settings->threadCounters[i] = 0;
}
// Null while absent; no list runs without one.
extern std::atomic<RenderSettings*> gRenderSettings;

struct HandlerList {
  FrameHandler** handlers = nullptr;  // entries may be null
  int32_t count = 0;
  uint32_t enabled = 0;  // 0: the list does not run
};

// Runs each non-null handler (its Run), in order, while the settings and the
// list are enabled; the count is read again after every handler, so a
// handler may shorten or lengthen the list it runs in.
void RunHandlerList(HandlerList* list);
